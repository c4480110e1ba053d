// The semantic actions of the web statement grammar and the shared helpers of the
// argument actions.
//
// An action receives the text its grammar piece matched as the half-open range
// [first, last) of the statement text and returns nothing; it works on the web
// compile state (web_state.h). Faults of the program text are thrown as
// NMeldungen::CSyntaxError; a text too long for the controller ends the run with
// application error 52; an inconsistency ends it with an internal error.
//
// The grammar calls every action through WebActionTable, so a test can put
// recorders in place of the real actions.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "diagnostics/data_types.h"

// --- Keyword actions of the element statements ---------------------------------

// The emitter of one of the twenty fixed-size element kinds (button, pbutton,
// mbutton, mpbutton, shifter, pshifter, mshifter, mpshifter, slider, pslider,
// eslider, peslider, chart, pchart, webinput, webpinput, link, plink, frame,
// dframe); kind is the lower-case keyword.
void EmitWebElement(const std::string& kind, const char* first, const char* last);
void EmitNone(const char* first, const char* last);

// --- Page-level records ---------------------------------------------------------
void EmitHeader(const char* first, const char* last);
void EmitFooter(const char* first, const char* last);
void EmitDesign(const char* first, const char* last);
void EmitPageGroup(const char* first, const char* last);
void EmitPageName(const char* first, const char* last);

// --- Elements sized by an argument, and the line element ------------------------
void EmitLine(const char* first, const char* last);
void EmitPictureChart(const char* first, const char* last);
void EmitMchart(const char* first, const char* last);
void EmitMtimechart(const char* first, const char* last);
void EmitWeboutput(const char* first, const char* last);
void ApplyPictureSize(const char* first, const char* last);
void ApplyMchartSize(const char* first, const char* last);
void ApplyOutputSize(const char* first, const char* last);
void ApplyTimeChartSize(const char* first, const char* last);

// --- Text arguments (text_actions.cpp) ------------------------------------------
void AppendLabelText(const char* first, const char* last);
void AppendButtonText(const char* first, const char* last);
void AppendSliderLabel(const char* first, const char* last);
void AppendSliderUnit(const char* first, const char* last);
void AppendLineText(const char* first, const char* last);
void AppendStateLabel(const char* first, const char* last);
void AppendTimeChartLabel(const char* first, const char* last);
void AppendLongText(const char* first, const char* last);
void AppendDesign(const char* first, const char* last);
void AppendUserPassword(const char* first, const char* last);

// --- Label lists and graph labels (label_actions.cpp) ---------------------------
void AppendChartLabels(const char* first, const char* last);
void AppendGraphLabel(const char* first, const char* last);

// --- Typed values (value_actions.cpp) -------------------------------------------
void AppendElementValue(const char* first, const char* last);
void AppendPageNumber(const char* first, const char* last);
void AppendLinkPage(const char* first, const char* last);
void AppendByteValue(const char* first, const char* last);
void AppendLengthValue(const char* first, const char* last);
void AppendF16Value(const char* first, const char* last);
void AppendF32Value(const char* first, const char* last);
void AppendScaleCode(const char* first, const char* last);
void AppendAxisSideCode(const char* first, const char* last);
void AppendIconModeCode(const char* first, const char* last);
void PushMobileZoom(const char* first, const char* last);

// --- Chart and statement arguments (chart_actions.cpp) --------------------------
void AppendParenValue(const char* first, const char* last);
void SetCompactMode(const char* first, const char* last);
void AppendGraphType(const char* first, const char* last);
void AppendGraphPosition(const char* first, const char* last);

// --- Icon lists (icon_actions.cpp) ----------------------------------------------
void AppendIconList(const char* first, const char* last);
void AppendShifterIcons(const char* first, const char* last);
void AppendInputIcon(const char* first, const char* last);

// --- End of a grid element ------------------------------------------------------
void PlaceWebElement(const char* first, const char* last);

// --- Other page-level statement actions -----------------------------------------
void NoteKeywordEnd(const char* first, const char* last);
void StoreLineRecord(const char* first, const char* last);
void EmitPage(const char* first, const char* last);
void EmitTimeChartColour(const char* first, const char* last);
void AppendColourGraph(const char* first, const char* last);
void CheckColourCode(const char* first, const char* last);
void EmitUser(const char* first, const char* last);
void InsertItemCount(const char* first, const char* last);

// --- The table the grammar calls through ----------------------------------------

using WebAction = void (*)(const char* first, const char* last);

// One entry per action the grammar binds; each element emitter of the
// EmitWebElement family has an entry of its own.
enum EWebAction {
  ActEmitButton,
  ActEmitPButton,
  ActEmitMButton,
  ActEmitMPButton,
  ActEmitShifter,
  ActEmitPShifter,
  ActEmitMShifter,
  ActEmitMPShifter,
  ActEmitSlider,
  ActEmitPSlider,
  ActEmitESlider,
  ActEmitPESlider,
  ActEmitChart,
  ActEmitPChart,
  ActEmitWebInput,
  ActEmitWebPInput,
  ActEmitLink,
  ActEmitPLink,
  ActEmitFrame,
  ActEmitDFrame,
  ActEmitNone,
  ActEmitHeader,
  ActEmitFooter,
  ActEmitDesign,
  ActEmitPageGroup,
  ActEmitPageName,
  ActEmitLine,
  ActEmitPictureChart,
  ActEmitMchart,
  ActEmitMtimechart,
  ActEmitWeboutput,
  ActApplyPictureSize,
  ActApplyMchartSize,
  ActApplyOutputSize,
  ActApplyTimeChartSize,
  ActAppendLabelText,
  ActAppendButtonText,
  ActAppendSliderLabel,
  ActAppendSliderUnit,
  ActAppendLineText,
  ActAppendStateLabel,
  ActAppendTimeChartLabel,
  ActAppendLongText,
  ActAppendDesign,
  ActAppendUserPassword,
  ActAppendChartLabels,
  ActAppendGraphLabel,
  ActAppendElementValue,
  ActAppendPageNumber,
  ActAppendLinkPage,
  ActAppendByteValue,
  ActAppendLengthValue,
  ActAppendF16Value,
  ActAppendF32Value,
  ActAppendScaleCode,
  ActAppendAxisSideCode,
  ActAppendIconModeCode,
  ActPushMobileZoom,
  ActAppendParenValue,
  ActSetCompactMode,
  ActAppendGraphType,
  ActAppendGraphPosition,
  ActAppendIconList,
  ActAppendShifterIcons,
  ActAppendInputIcon,
  ActPlaceWebElement,
  ActNoteKeywordEnd,
  ActStoreLineRecord,
  ActEmitPage,
  ActEmitTimeChartColour,
  ActAppendColourGraph,
  ActCheckColourCode,
  ActEmitUser,
  ActInsertItemCount,
  WebActionCount
};

// The function each entry calls; starts out as DefaultWebActions.
extern WebAction WebActionTable[WebActionCount];
// The real actions, entry by entry.
extern const WebAction DefaultWebActions[WebActionCount];
// The name of each entry: the action's name; "EmitWebElement:" and the keyword
// for the members of the emitter family.
extern const char* const WebActionNames[WebActionCount];
// Puts the real actions back into WebActionTable.
void RestoreWebActions();

// --- Shared helpers of the argument actions -------------------------------------

// Length of a web text as written into its record: the size of the text once
// converted from Latin-1 to UTF-8, every byte from 0x80 up counting 2. The whole
// string counts, zero bytes included.
int WebTextLength(const std::string& text);

// The limit of a text kind in WebTextLimits; 0 for a kind without a row.
int WebTextLimit(const std::string& kind);

// The top string of CodeStack, which the keyword action of the statement pushed.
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
