// The compile state of the [WebServer] page compiler: the module-level variables
// through which the block compiler, the grammar actions and the page grid talk to
// each other while a block is compiled, and their three resets.
//
// Per line (ResetWebLineState, run by the grammar's start hook before each line):
// WebStatementFlag, WebColumn, CodeStack, SoleStatementFlag, LineHasElement,
// ElementBudget. The block compiler also sets WebMatchEnd before each line.
// Per page block (ResetWebPageState): WebElementCounter, WebRow, WebColumnCount,
// WebRowCount, CompactMode and the grids (ResetPageGrids).
// Per run: nothing; ElementUsage, HeaderFooterDeclared, PageNumberText,
// PageGroupText, PlacementColumn, LastPageGroup, UserPasswords and CurrentWebUser
// carry over from page to page and block to block.
#pragma once

#include <map>
#include <string>
#include <vector>

// Grid size of a page.
constexpr unsigned PageGridRows = 100;
constexpr unsigned PageGridColumns = 100;

// Code strings of the line being compiled: keyword actions push, argument actions
// append to the top (last) string.
extern std::vector<std::string> CodeStack;
// End of the text matched by the last action that set it; a syntax-error report
// shows the line from here.
extern const char* WebMatchEnd;
// Elements and line records numbered so far in the page block.
extern unsigned WebElementCounter;
// Grid row of the current line's elements; moved by the block compiler only.
extern unsigned WebRow;
// Next grid column of the current line.
extern unsigned WebColumn;
// Column at which the last element was actually placed.
extern unsigned PlacementColumn;
// Largest right edge and largest bottom edge of the placed elements.
extern unsigned WebColumnCount;
extern unsigned WebRowCount;
// Elements of a line are fitted into the free cells of the next row.
extern bool CompactMode;
// At least one grid element was completed on the current line.
extern bool LineHasElement;
// Selects the key of the span maps; cleared by the emitters of the paged kinds.
extern bool WebStatementFlag;
// 1 once the line holds a header, footer or line statement.
extern int SoleStatementFlag;
// State labels matched so far in the current element statement.
extern int ItemIndexCounter;
// Element kind -> elements of that kind the current line may still add.
extern std::map<std::string, int> ElementBudget;
// Element kind -> elements compiled in the whole run; "page" counts the pages.
extern std::map<std::string, int> ElementUsage;
// "header" / "footer" -> 1 once such a statement has been compiled in the run.
extern std::map<std::string, int> HeaderFooterDeclared;
// Number (two hexadecimal digits) and group text of the current page.
extern std::string PageNumberText;
extern std::string PageGroupText;

// The page grid: row-major cells, and the display text of each cell.
extern std::vector<std::vector<std::string>> PageGrid;
extern std::vector<std::vector<std::string>> GridAnnotations;
// Records of the line statements filed for each grid row.
extern std::vector<std::string> RowStrings;
// Element key -> row span and column span.
extern std::map<unsigned, int> RowSpans;
extern std::map<unsigned, int> ColumnSpans;
// Hexadecimal text of the element value last resolved.
extern std::string ElementValueText;
// What each cell of PageGrid holds, told apart by state rather than by its text
// (a record may contain any text).
enum ECellState : unsigned char { CellFree, CellTopLeft, CellTopRow, CellLowerRow };
extern std::vector<std::vector<unsigned char>> CellStates;
// Position in CodeStack of the record that the current element statement's
// emitter pushed; -1 when it pushed none. The end of the element takes only this
// string, so page-level records of the same line stay for the flush.
extern int ElementRecordSlot;
// Start of the statement text of the line being compiled.
extern const char* WebStatementStart;

// Group of the last page-group record produced in the run.
extern std::string LastPageGroup;
// User name -> password; a user keeps the first password given for the whole run.
extern std::map<std::string, std::string> UserPasswords;
// User named by the most recent user statement.
extern std::string CurrentWebUser;

// Per-line reset (see above); the grammar's start hook runs it before each line.
void ResetWebLineState();
// Per-page-block reset (see above).
void ResetWebPageState();
// Empties every cell of PageGrid, every row string and both span maps.
void ResetPageGrids();
// Brings the whole web compile state back to its start-up form, per-run state
// included, for a new compile in the same process.
void ResetWebCompileState();
