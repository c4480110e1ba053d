// The keyword actions of the element statements: each numbers its element,
// counts it, places it in the page grid (at once with the default size, or in
// the size action of its size argument) and pushes the head of its record.
#include "diagnostics/data_types.h"
#include "diagnostics/error_exits.h"
#include "diagnostics/error_numbers.h"
#include "diagnostics/exceptions.h"
#include "diagnostics/message_catalog.h"
#include "diagnostics/text_helpers.h"
#include "web/page_grid.h"
#include "web/web_actions.h"
#include "web/web_state.h"
#include "web/web_tables.h"

namespace {

namespace K = NWebKeyword;

// Budgeted kinds spend the line budget and count usage, Paged kinds count usage and clear the
// line's statement flag, NotCounted kinds do neither, and UsageOnly kinds only count usage.
enum ECounting { Budgeted, Paged, NotCounted, UsageOnly };

struct SElementKind {
  const std::string& keyword;
  const char* tag;
  ECounting counting;
  // This is a getter, so the size table is fetched each time the element is placed rather than
  // when this array is built.
  const CodeTable& (*sizeCodes)();  // the table, looked up when the element is placed
};

// The Frame and DFrame tags have no trailing colon, unlike the other tags.
const SElementKind FixedSizeKinds[] = {
    {K::Button, ":S:", Budgeted, DefaultSizeCodes},     {K::PButton, ":S:", Paged, DefaultSizeCodes},
    {K::MButton, ":T:", Budgeted, DefaultSizeCodes},    {K::MPButton, ":T:", Paged, DefaultSizeCodes},
    {K::Shifter, ":DX:", Budgeted, DefaultSizeCodes},   {K::PShifter, ":DX:", Paged, DefaultSizeCodes},
    {K::MShifter, ":EX:", Budgeted, DefaultSizeCodes},  {K::MPShifter, ":EX:", Paged, DefaultSizeCodes},
    {K::Slider, ":R:", Budgeted, DefaultSizeCodes},     {K::PSlider, ":R:", Paged, DefaultSizeCodes},
    {K::ESlider, ":RE:", Budgeted, DefaultSizeCodes},   {K::PESlider, ":RE:", Paged, DefaultSizeCodes},
    {K::Chart, ":C:", Budgeted, DefaultSizeCodes},      {K::PChart, ":C:", Paged, DefaultSizeCodes},
    {K::WebInput, ":I:", Budgeted, InputKindCodes},     {K::WebPInput, ":I:", Paged, InputKindCodes},
    {K::Link, ":X2:", Paged, DefaultSizeCodes},         {K::PLink, ":X1:", Paged, DefaultSizeCodes},
    {K::Frame, ":F1", NotCounted, FrameSizeCodes},      {K::DFrame, ":F2", UsageOnly, DFrameSizeCodes},
};

const SElementKind* FindFixedSizeKind(const std::string& kind) {
  for (const SElementKind& entry : FixedSizeKinds) {
    if (entry.keyword == kind) return &entry;
  }
  return nullptr;
}

// Takes the next element number of the page block, in two hexadecimal digits
// plus `offset`.
std::string TakeElementNumber(unsigned offset) {
  // The counter advances by one whatever the offset: with counter 5 and offset 128 the number is
  // "85" and the counter becomes 6.
  const unsigned number = WebState.page.elementCounter + offset;
  ++WebState.page.elementCounter;
  return LowerHex(number, 2);
}

// One element of a kind with a per-line limit: counted for the statistics,
// error 53 once the line holds more than the limit.
void SpendBudget(const std::string& kind, bool countUsage) {
  // The budget is decremented before the check, so a kind with 2 left allows two more elements and
  // the third reaches -1 and throws. A kind with no entry starts at 0 through map insertion and
  // fails on its first element. Usage is counted even when the check throws.
  const int left = --WebState.line.elementBudget[kind];
  if (countUsage) ++WebState.run.elementUsage[kind];
  if (left < 0)
    throw NMeldungen::CSyntaxError(
        TranslateWeb("Maximalanzahl Elemente bei Nutzung des eingebauten WebInterfaces überschritten für ") + kind,
        TooManyElementsError);
}

void PushElementRecord(const std::string& record) {
  SWebLineState& line = WebState.line;
  line.codeStack.push_back(record);
  // Remembers where this record lies on the stack, because later pushes can cover it.
  line.elementRecordSlot = static_cast<int>(line.codeStack.size()) - 1;
}

// The record head of an element placed by its size action.
void PushSizedElement(const std::string& number, const char* tag) {
  // The span placeholder stays in the head until the size action's ReplaceSpanPlaceholder puts the
  // grid spans there.
  PushElementRecord("W" + number + K::SpanPlaceholder + tag);
}

void EmitBudgetedSizedElement(const std::string& kind, const char* tag) {
  const std::string number = TakeElementNumber(0);
  SpendBudget(kind, true);
  PushSizedElement(number, tag);
}

void ReplaceSpanPlaceholder() {
  const std::string spans = ElementSpanCode();
  std::string& top = TopCodeString();
  const std::size_t at = top.find(K::SpanPlaceholder);
  // This is reached when the record on top of the stack was not pushed with the placeholder.
  if (at == std::string::npos) InternalError(PlaceholderMissingError);
  top.replace(at, K::SpanPlaceholder.size(), spans);
}

void ApplyChartSize(const char* first, const char* last, const std::string& kind) {
  std::string size(first, last);
  Trim(size);
  size = ToLowerAscii(size);
  int code = 0;
  const CodeTable& codes = ChartSizeCodes();
  const auto named = codes.find(size);
  if (named != codes.end()) {
    code = named->second;
  } else {
    const NMeldungen::CSyntaxError invalid(
        TranslateWeb("Das Chart-Argument ist nicht vorhanden oder ungültig.") + " => >" + size + "<", WebArgumentError);
    int number = 0;
    // A size that is not a table word must contain a digit, read as a whole integer and equal the
    // code of some row; anything else throws the same argument error.
    if (size.find_first_of("0123456789") == std::string::npos || !ReadWholeInt(size, number)) throw invalid;
    bool known = false;
    for (const auto& row : codes) known = known || row.second == number;
    if (!known) throw invalid;
    code = number;
  }
  // Placement gets the size upper-cased, while the code was looked up from the lower-cased text.
  PlaceInGrid(kind, ToUpperAscii(size), codes);
  ReplaceSpanPlaceholder();
  // The code follows the filled-in spans as one hexadecimal digit.
  TopCodeString() += ":" + LowerHex(static_cast<unsigned>(code), 1);
}

}  // namespace

void EmitWebElement(const std::string& kind, const char* /*first*/, const char* /*last*/) {
  const SElementKind* entry = FindFixedSizeKind(kind);
  if (entry == nullptr) InternalError(PlaceKindUnknownError);
  // Paged usage is counted before the number is taken and budgeted spending happens after it, so
  // an element over its budget has already used up an element number when the error is thrown.
  if (entry->counting == Paged) ++WebState.run.elementUsage[kind];
  const std::string number = TakeElementNumber(0);
  if (entry->counting == Budgeted) SpendBudget(kind, true);
  if (entry->counting == UsageOnly) ++WebState.run.elementUsage[kind];
  if (entry->counting == Paged) WebState.line.statementFlag = false;
  // Default-sized elements are placed at once, so their record gets the span code directly instead
  // of a placeholder.
  PlaceInGrid(kind, K::DefaultSize, entry->sizeCodes());
  PushElementRecord("W" + number + ElementSpanCode() + entry->tag);
}

void EmitNone(const char* /*first*/, const char* /*last*/) {
  // Uses the counter plus 128 without advancing it, so the next element still receives the current
  // counter value.
  const std::string number = LowerHex(WebState.page.elementCounter + 128, 2);
  PlaceInGrid(K::None, K::DefaultSize, DefaultSizeCodes());
  PushElementRecord("W" + number + ":CS01:RS01:N1");
}

void EmitPictureChart(const char* /*first*/, const char* /*last*/) {
  ++WebState.run.elementUsage[K::MPChart];
  const std::string number = TakeElementNumber(0);
  WebState.line.statementFlag = false;
  PushSizedElement(number, ":M:");
}

void EmitMchart(const char* /*first*/, const char* /*last*/) { EmitBudgetedSizedElement(K::MChart, ":M:"); }

void EmitMtimechart(const char* /*first*/, const char* /*last*/) { EmitBudgetedSizedElement(K::MTimeChart, ":A:"); }

void EmitWeboutput(const char* /*first*/, const char* /*last*/) { EmitBudgetedSizedElement(K::WebOutput, ":O:"); }

void EmitLine(const char* /*first*/, const char* /*last*/) {
  WebState.line.soleStatement = true;
  const std::string number = TakeElementNumber(128);
  WebState.line.statementFlag = false;
  SpendBudget(K::Line, false);
  // Not an element of the grid: its record is filed under its row, not placed.
  WebState.line.codeStack.push_back("W" + number + K::SpanPlaceholder + ":L");
  // The record is pushed before this column check and without updating elementRecordSlot; the line
  // budget is spent without counting usage.
  if (WebState.cursor.Column() != 0)
    throw NMeldungen::CSyntaxError(TranslateWeb("Anweisung nur am Anfang der Zeile"), LineNotFirstError);
}

void ApplyPictureSize(const char* first, const char* last) { ApplyChartSize(first, last, K::Picture); }

void ApplyMchartSize(const char* first, const char* last) { ApplyChartSize(first, last, K::MChart); }

void ApplyOutputSize(const char* first, const char* last) {
  const std::string size(first, last);
  // The size is used as written, neither trimmed nor lower-cased.
  PlaceInGrid(K::WebOutput, size, OutputSizeCodes());
  ReplaceSpanPlaceholder();
}

void ApplyTimeChartSize(const char* first, const char* last) {
  const std::string size(first, last);
  // The coded size argument is appended before the element is placed and its spans replace the
  // placeholder.
  AppendCodedArgument(size, TimeChartSizeCodes());
  PlaceInGrid(K::MTimeChart, size, TimeChartSizeCodes());
  ReplaceSpanPlaceholder();
}
