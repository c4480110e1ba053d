// The semantic actions of the web statement grammar and the shared helpers of the
// argument actions.
//
// An action receives the text its grammar piece matched as the half-open range
// [first, last) of the statement text and returns nothing; it works on the web
// compile state (web_state.h). Faults of the program text are thrown as
// NMeldungen::CSyntaxError; a text too long for the controller ends the run with
// application error 52; an inconsistency ends it with an internal error.
//
// The actions are listed once, in web_actions.def.
//
// The grammar calls every action through RunWebAction and WebActionTable, so a
// test can put recorders in place of the real actions.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "diagnostics/data_types.h"

// The emitter of one of the twenty fixed-size element kinds (button, pbutton,
// mbutton, mpbutton, shifter, pshifter, mshifter, mpshifter, slider, pslider,
// eslider, peslider, chart, pchart, webinput, webpinput, link, plink, frame,
// dframe); kind is the lower-case keyword. The list binds one entry per kind.
void EmitWebElement(const std::string& kind, const char* first, const char* last);

// Every other action, declared from the list.
#define WEB_ACTION(Function, MatchEnd) void Function(const char* first, const char* last);
#define WEB_ELEMENT_ACTION(Keyword, word)
#include "web/web_actions.def"
#undef WEB_ACTION
#undef WEB_ELEMENT_ACTION

// --- The table the grammar calls through ----------------------------------------

using WebAction = void (*)(const char* first, const char* last);

// One entry per line of the list.
enum EWebAction {
#define WEB_ACTION(Function, MatchEnd) Act##Function,
#define WEB_ELEMENT_ACTION(Keyword, word) ActEmit##Keyword,
#include "web/web_actions.def"
#undef WEB_ACTION
#undef WEB_ELEMENT_ACTION
  WebActionCount
};

// Whether the caller moves the match end (WebState.text.matchEnd) before the
// action runs.
enum EMatchEnd : bool { KeepsMatchEnd = false, MovesMatchEnd = true };

// Runs one action the way the grammar does: moves the match end to last when the
// list says so, then calls the entry of WebActionTable.
void RunWebAction(EWebAction action, const char* first, const char* last);

// The function each entry calls; starts out as DefaultWebActions. Tests put
// recorders in here.
extern WebAction WebActionTable[WebActionCount];
// The real actions, entry by entry.
extern const WebAction DefaultWebActions[WebActionCount];
// The name of each entry: the action's name; "EmitWebElement:" and the keyword
// for the members of the emitter family.
extern const char* const WebActionNames[WebActionCount];
// What each entry does to the match end.
extern const EMatchEnd WebActionMatchEnds[WebActionCount];
// Puts the real actions back into WebActionTable.
void RestoreWebActions();

// --- Shared helpers of the argument actions -------------------------------------

// Length of a web text as written into its record: the size of the text once
// converted from Latin-1 to UTF-8, every byte from 0x80 up counting 2. The whole
// string counts, zero bytes included.
int WebTextLength(const std::string& text);

// The limit of a text kind in WebTextLimits; 0 for a kind without a row.
int WebTextLimit(const std::string& kind);

// The top string of the code stack, which the keyword action of the statement pushed.
std::string& TopCodeString();

// The text without its first and last character (its delimiters); empty when
// it has fewer than two.
std::string WithoutEnds(const std::string& text);

// value in lower-case hexadecimal, zero-filled to at least `digits` digits.
std::string LowerHex(unsigned value, int digits);

// The items of a list text: the pieces between commas, empty pieces dropped;
// blanks stay in their piece.
std::vector<std::string> ListItems(const std::string& list);

// A typed argument value as the text of a record field. text is trimmed in place
// and, when it names a variable of the code section defined with a constant of a
// fitting type, replaced by the constant's text. Integers (u, s) come out as
// lower-case hexadecimal zero-filled to width digits, reals (f) as %g writes
// them, any other type as the empty text. The value must lie in the bounds of
// rangeKind in WebValueRanges (a kind without a row is not checked). Throws
// CSyntaxError 62 otherwise.
std::string ResolveWebValue(std::string& text, const std::string& rangeKind, NEibHelfer::ECalcType calcType,
                            NEibHelfer::EBitLen bitLen, int width);

// ResolveWebValue with the messages quoting quotedText instead of the argument.
std::string ResolveQuotedWebValue(std::string& text, const std::string& quotedText, const std::string& rangeKind,
                                  NEibHelfer::ECalcType calcType, NEibHelfer::EBitLen bitLen, int width);

// Reads a whole unsigned decimal number of at most 32 bits: an optional "+" and
// digits, nothing else (no blanks).
bool ReadUnsignedDecimal(const std::string& text, unsigned long& value);

// Appends ":" and the code of a code word of `codes` (compared in lower case), or
// of a number 0..59 (literal or constant variable) given instead. Throws
// CSyntaxError 54 for anything else.
void AppendCodedArgument(const std::string& text, const std::map<std::string, int>& codes);

// ResolveWebValue of a copy of text in the range 0..59, u08, two digits.
std::string ResolveWebNumber(const std::string& text);

// An icon (or input kind) item of a list: a name of `codes` (trimmed, in lower
// case) or a decimal number 0..255. Throws CSyntaxError 54 otherwise.
int ResolveIconCode(std::string item, const std::map<std::string, int>& codes);
