// The compile state of the [WebServer] page compiler: the one record WebState,
// through which the block compiler, the grammar actions and the page grid talk
// to each other while a block is compiled.
//
// Its parts are set back at three points:
// - line: before each line is parsed (ResetWebLineState, run by the grammar's
//   start hook); the block compiler sets the text pointers around each line;
// - page: at the start of each page block (ResetWebPageState);
// - run: never while a run lasts; ResetWebCompileState brings the whole record
//   back to its start-up form for a new compile in the same process.
// The grid cursor belongs to all three: its column starts again with each line,
// its row and the page extent with each page block.
#pragma once

#include <map>
#include <string>
#include <vector>

// Grid size of a page.
constexpr unsigned PageGridRows = 100;
constexpr unsigned PageGridColumns = 100;

// What a cell of the page grid holds, told apart by state rather than by its
// text (a record may contain any text).
enum ECellState : unsigned char { CellFree, CellTopLeft, CellTopRow, CellLowerRow };

// Where the current line places its elements, and how far the elements placed
// in the page block reach. Only its moves change it.
class CGridCursor {
 public:
  // Grid row of the current line's elements; moved by the block compiler only.
  unsigned Row() const { return row_; }
  // Next grid column of the current line.
  unsigned Column() const { return column_; }
  // Column at which the last element was actually placed.
  unsigned PlacedColumn() const { return placedColumn_; }
  // Largest bottom edge and largest right edge of the placed elements.
  unsigned UsedRows() const { return usedRows_; }
  unsigned UsedColumns() const { return usedColumns_; }

  // A line starts at column 0 of its row.
  void StartLine() { column_ = 0; }
  // A page block starts in row 0; its pages are at least two columns wide.
  void StartPage();
  // An element of rows x columns placed at column start of the current row
  // (start is the next column, or in compact mode a later one): the line goes
  // on behind it.
  void Place(unsigned start, unsigned rows, unsigned columns);
  // After a line: in compact mode the next row when the line placed an
  // element, otherwise the row below everything placed so far.
  void EndLine(bool compact, bool lineHasElement);
  // After the page block: the row below everything placed.
  void EndPage() { row_ = usedRows_; }

 private:
  unsigned row_ = 0;
  unsigned column_ = 0;
  unsigned placedColumn_ = 0;
  unsigned usedRows_ = 0;
  unsigned usedColumns_ = 0;
};

// The text of the line being compiled; set by the block compiler.
struct SWebLineText {
  // Start of the statement text; null between lines.
  const char* start = nullptr;
  // End of the text matched by the last action that moves it; a syntax-error
  // report shows the line from here.
  const char* matchEnd = nullptr;
};

// Set back before each line.
struct SWebLineState {
  SWebLineState();

  // Code strings of the line: keyword actions push, argument actions append to
  // the top (last) string.
  std::vector<std::string> codeStack;
  // Selects the key of the span maps; cleared by the emitters of the paged kinds.
  bool statementFlag = true;
  // The line holds a header, footer or line statement, which must stand alone.
  bool soleStatement = false;
  // At least one grid element was completed on the line.
  bool hasElement = false;
  // Position in codeStack of the record that the current element statement's
  // emitter pushed; -1 when it pushed none. The end of the element takes only
  // this string, so page-level records of the same line stay for the flush.
  int elementRecordSlot = -1;
  // Element kind -> elements of that kind the line may still add.
  std::map<std::string, int> elementBudget;
};

// Set back at the start of each page block.
struct SWebPageState {
  SWebPageState();

  // Elements and line records numbered so far in the page block.
  unsigned elementCounter = 0;
  // Elements of a line are fitted into the free cells of the next row.
  bool compactMode = false;
  // The page grid: row-major cells, and what each cell holds.
  std::vector<std::vector<std::string>> cells;
  std::vector<std::vector<unsigned char>> cellStates;
  // Records of the line statements filed for each grid row.
  std::vector<std::string> rowStrings;
  // Element key -> row span and column span.
  std::map<unsigned, int> rowSpans;
  std::map<unsigned, int> columnSpans;
};

// Kept from page block to page block and block to block.
struct SWebRunState {
  SWebRunState();

  // Element kind -> elements compiled in the run; "page" counts the pages.
  std::map<std::string, int> elementUsage;
  // "header" / "footer" -> 1 once such a statement has been compiled.
  std::map<std::string, int> headerFooterDeclared;
  // Number (two hexadecimal digits) and group text of the current page.
  std::string pageNumberText;
  std::string pageGroupText;
  // The display text of each cell of the page grid. A page block writes the
  // cells it uses; the others keep what an earlier page block wrote.
  std::vector<std::vector<std::string>> annotations;
  // Hexadecimal text of the element value last resolved.
  std::string elementValueText;
  // State labels matched so far in the current element statement; set back
  // after each element.
  int itemIndexCounter = 0;
  // Group of the last page-group record produced.
  std::string lastPageGroup;
  // User name -> password; a user keeps the first password given.
  std::map<std::string, std::string> userPasswords;
  // User named by the most recent user statement.
  std::string currentUser;
};

// The whole compile state; a default-made record is its start-up form.
struct SWebState {
  SWebLineText text;
  SWebLineState line;
  SWebPageState page;
  CGridCursor cursor;
  SWebRunState run;
};

extern SWebState WebState;

// Element kind -> web elements compiled in the whole run; "page" counts the pages.
// Filled while the [WebServer] blocks are compiled; the usage report shows it.
std::map<std::string, int>* GetWebElementUsage();

// Per-line reset (see above); the grammar's start hook runs it before each line.
void ResetWebLineState();
// Per-page-block reset (see above).
void ResetWebPageState();
// Brings the whole web compile state back to its start-up form, per-run state
// included, for a new compile in the same process.
void ResetWebCompileState();
