// The keyword lists and the tables of the web compiler.
#include "web/web_tables.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace K = NWebKeyword;

// Each entry points at an inline keyword constant instead of copying it, and WebKeywordCount
// follows the array length, so adding an entry needs no other change.
const std::string* const WebKeywords[] = {
    &K::Http,         &K::Label,       &K::SliderLabel,    &K::LabelLine,   &K::ESliderLabel,
    &K::TimeChartLabel, &K::Button,    &K::WebInput,       &K::WebPInput,   &K::WebOutput,
    &K::WebPOutput,   &K::Chart,       &K::MTimeChart,     &K::TimeChartColor, &K::None,
    &K::Header,       &K::Line,        &K::Shifter,        &K::MShifter,    &K::Slider,
    &K::ESlider,      &K::MButton,     &K::PButton,        &K::PChart,      &K::PShifter,
    &K::MPShifter,    &K::PSlider,     &K::PESlider,       &K::MPButton,    &K::Footer,
    &K::Frame,        &K::DFrame,      &K::Page,           &K::Link,        &K::PLink,
    &K::MChart,       &K::MPChart,     &K::Picture,        &K::Design,      &K::MobileZoom,
    &K::Compact,      &K::Empty,       &K::User,           &K::FastInit,    &K::MarkLowerRow,
    &K::MarkFree,     &K::MarkCovered, &K::MarkTopRow,     &K::SpanPlaceholder, &K::DefaultSize,
};
const int WebKeywordCount = sizeof(WebKeywords) / sizeof(WebKeywords[0]);

// The kinds that FillElementBudget gives a per-line budget. None is not listed, because the line
// reset sets its budget separately.
const std::string* const BudgetedElementKinds[] = {
    &K::Button,  &K::WebInput, &K::MTimeChart, &K::Line,    &K::Chart, &K::MChart,  &K::Shifter,
    &K::MShifter, &K::Slider,  &K::ESlider,    &K::Frame,   &K::MButton, &K::WebOutput,
};
const int BudgetedElementKindCount = sizeof(BudgetedElementKinds) / sizeof(BudgetedElementKinds[0]);

namespace {

// One size name with the row span and column span it gives an element.
struct SSizeRow {
  const char* size;
  int rows;
  int columns;
};

// Sizes of the elements whose size is an argument.
const SSizeRow ChartSizes[] = {{"SINGLE", 2, 2}, {"DOUBLE", 4, 2}, {"HALF", 2, 1}, {"LONG", 4, 4}};
const SSizeRow TimeChartSizes[] = {
    {"DOUBLE", 2, 2}, {"TRIPLE", 3, 2},    {"QUAD", 4, 2},      {"LONG", 4, 4},
    {"EXTDOUBLE", 2, 2}, {"EXTTRIPLE", 3, 2}, {"EXTLONG", 4, 4},
};
// Number-X-number names give columns first: 6X2 is six columns by two rows.
const SSizeRow OutputSizes[] = {
    {"SINGLE", 1, 2}, {"DOUBLE", 2, 2}, {"QUAD", 4, 2}, {"QUADQUAD", 4, 4}, {"LONG", 6, 2},
    {"QUADLONG", 6, 4}, {"LONGLONG", 6, 6}, {"1X1", 1, 1}, {"1X2", 2, 1},  {"2X1", 1, 2},
    {"2X2", 2, 2},    {"2X3", 3, 2},    {"2X4", 4, 2},  {"4X2", 2, 4},     {"4X4", 4, 4},
    {"6X2", 2, 6},    {"6X4", 4, 6},    {"6X6", 6, 6},
};

// The icon code is the position in this list.
const char* const IconNames[] = {
    "info",        "switch",      "up",           "down",        "plus",        "minus",
    "light",       "temperature", "blind",        "stop",        "mail",        "scenes",
    "monitor",     "weather",     "ice",          "night",       "clock",       "wind",
    "window",      "date",        "present",      "absent",      "rewind",      "play",
    "pause",       "forward",     "record",       "halt",        "eject",       "next",
    "previous",    "left",        "right",        "crosscircle", "okcircle",    "stateswitch",
    "plug",        "meter",       "pvsolar",      "thermsolar",  "pump",        "heatingunit",
    "heatingpump", "floorheating", "wallheating", "cooler",      "micro",       "speaker",
    "rgb",         "lux",         "rain",         "key",         "waste",       "ask",
    "warn",        "near",        "camera",       "signal",      "door",        "garage",
    "curtain",     "angle",       "roller",       "email",       "pets",        "person",
    "phone",       "tv",          "beamer",       "radio",       "reciever",    "media",
    "stove",       "fridge",      "washer",       "dishwasher",  "holiday",     "sleep",
    "update",
};

// Every table in one record, built once by Tables(). The accessors below return references into
// it, which stay valid for the rest of the program.
struct STables {
  STables();

  // Keyword -> longest text its argument may have.
  std::map<std::string, int> textLimits;
  // Value kind -> lower and upper bound, both kept as text.
  std::map<std::string, SValueRange> valueRanges;
  // Element kind -> row and column span for each size name.
  std::map<std::string, SElementSpans> elementSizes;
  CodeTable chartSizeCodes;
  CodeTable timeChartSizeCodes;
  CodeTable outputSizeCodes;
  CodeTable defaultSizeCodes;
  CodeTable frameSizeCodes;
  CodeTable dFrameSizeCodes;
  CodeTable iconCodes;
  CodeTable graphStyleCodes;
  CodeTable graphTypeCodes;
  CodeTable scaleCodes;
  CodeTable axisSideCodes;
  CodeTable iconModeCodes;
  CodeTable inputKindCodes;
  std::map<std::string, std::string> designCodes;
  std::map<std::string, std::string> onOffWords;
};

// Writes both spans of each row under its size name. A later row with the same name overwrites an
// earlier one.
void AddSizes(SElementSpans& spans, const SSizeRow* first, const SSizeRow* last) {
  for (const SSizeRow* row = first; row != last; ++row) {
    spans.rowsBySize[row->size] = row->rows;
    spans.columnsBySize[row->size] = row->columns;
  }
}

// Deduces N from the array, so callers pass the table itself and cannot get its length wrong.
template <std::size_t N>
void AddSizes(SElementSpans& spans, const SSizeRow (&rows)[N]) {
  AddSizes(spans, rows, rows + N);
}

// Builds a one-row table on the stack, so the default size goes through the same path and is filed
// under the name K::DefaultSize.
void AddDefaultSize(SElementSpans& spans, int rows, int columns) {
  const SSizeRow row{K::DefaultSize.c_str(), rows, columns};
  AddSizes(spans, &row, &row + 1);
}

STables::STables() {
  // f16 has no row: its values get no range check.
  valueRanges = {
      {"web40", {"0", "59"}}, {"web", {"0", "59"}},     {"len", {"32", "256"}},
      {"bit8", {"0", "255"}}, {K::Page, {"1", "99"}},   {"icon", {"0", "78"}},
      {"zoom", {"1", "255"}}, {"f32", {"-1e39", "1e39"}}, {K::WebInput, {"0", "4"}},
  };
  textLimits = {
      {K::Http, 2047},       {K::Label, 127},     {K::TimeChartLabel, 31}, {K::SliderLabel, 3},
      {K::ESliderLabel, 3},  {K::LabelLine, 255}, {K::MPChart, 127},
  };

  // Single-cell elements: one row by one column.
  for (const std::string* kind : {&K::Button, &K::PButton, &K::MButton, &K::MPButton, &K::Link, &K::PLink, &K::None})
    AddDefaultSize(elementSizes[*kind], 1, 1);
  // Elements one row high and two columns wide.
  for (const std::string* kind : {&K::WebInput, &K::WebPInput, &K::Shifter, &K::PShifter, &K::MShifter, &K::MPShifter,
                                  &K::Chart, &K::PChart, &K::Slider, &K::PSlider, &K::ESlider, &K::PESlider})
    AddDefaultSize(elementSizes[*kind], 1, 2);
  // The frames' row spans, 4 and 8, are the same numbers that frameSizeCodes and dFrameSizeCodes
  // give under K::DefaultSize.
  AddDefaultSize(elementSizes[K::Frame], 4, 4);
  AddDefaultSize(elementSizes[K::DFrame], 8, 4);
  // Picture and MChart share the chart sizes, so "DOUBLE" gives either of them 4 rows by 2
  // columns.
  AddSizes(elementSizes[K::Picture], ChartSizes);
  AddSizes(elementSizes[K::MChart], ChartSizes);
  AddSizes(elementSizes[K::MTimeChart], TimeChartSizes);
  // Example: "6X2" gives WebOutput 2 rows and 6 columns.
  AddSizes(elementSizes[K::WebOutput], OutputSizes);

  chartSizeCodes = {{"single", 0}, {"double", 1}, {"half", 2}, {"long", 3}};
  // Codes start at 1; no size here has code 0.
  timeChartSizeCodes = {{"double", 1}, {"triple", 2}, {"quad", 3},   {"long", 4},
                        {"extdouble", 5}, {"exttriple", 6}, {"extlong", 7}};
  // Several names share a code when their spans agree, for example "single" and "2x1" are both 0
  // and both 1 row by 2 columns. "nxm" has no row in OutputSizes.
  outputSizeCodes = {{"single", 0}, {"double", 1}, {"quad", 2}, {"long", 3}, {"quadquad", 4}, {"quadlong", 5},
                     {"longlong", 6}, {"2x1", 0},  {"2x2", 1},  {"4x2", 2},  {"6x2", 3},      {"4x4", 4},
                     {"6x4", 5},    {"6x6", 6},    {"2x3", 7},  {"2x4", 8},  {"1x1", 9},      {"nxm", 10}};
  defaultSizeCodes = {{"default", 0}};
  frameSizeCodes = {{K::DefaultSize, 4}};
  dFrameSizeCodes = {{K::DefaultSize, 8}};

  // The code is the list position: "info" is 0 and the last name, "update", is 78, the top of the
  // "icon" value range.
  int code = 0;
  for (const char* name : IconNames) iconCodes[name] = code++;
  graphStyleCodes = {{"leftgraf", 0}, {"centergraf", 1}, {"zoomgraf", 2}, {"xy", 8}, {"sxy", 9}};
  graphTypeCodes = {{"line", 0}, {"dots", 1}, {"linedots", 2}, {"column", 3}};
  scaleCodes = {{"scaleleft", 0}, {"scaleright", 1}, {"scale", 2}, {"noscale", 3}};
  axisSideCodes = {{"left", 0}, {"right", 1}, {"stack", 2}};
  iconModeCodes = {{"noicon", 0}, {"icon", 1}, {"nocolor", 2}};
  inputKindCodes = {{"normal", 0}, {"password", 1}, {"colorpick", 2}, {"datepick", 3}, {"timepick", 4}};
  designCodes = {{"blue", "0x1"}, {"black", "0x2"}};
  // Both the English and the German words map to the digit text "1" or "0".
  onOffWords = {{"on", "1"}, {"off", "0"}, {"ein", "1"}, {"aus", "0"}};
}

// A function-local static is built on the first accessor call, so the keyword constants are read
// only then, not while other statics start up.
const STables& Tables() {
  static const STables tables;
  return tables;
}

}  // namespace

const std::map<std::string, int>& WebTextLimits() { return Tables().textLimits; }
const std::map<std::string, SValueRange>& WebValueRanges() { return Tables().valueRanges; }
const std::map<std::string, SElementSpans>& ElementSizes() { return Tables().elementSizes; }
const CodeTable& ChartSizeCodes() { return Tables().chartSizeCodes; }
const CodeTable& TimeChartSizeCodes() { return Tables().timeChartSizeCodes; }
const CodeTable& OutputSizeCodes() { return Tables().outputSizeCodes; }
const CodeTable& DefaultSizeCodes() { return Tables().defaultSizeCodes; }
const CodeTable& FrameSizeCodes() { return Tables().frameSizeCodes; }
const CodeTable& DFrameSizeCodes() { return Tables().dFrameSizeCodes; }
const CodeTable& WebIconCodes() { return Tables().iconCodes; }
const CodeTable& GraphStyleCodes() { return Tables().graphStyleCodes; }
const CodeTable& GraphTypeCodes() { return Tables().graphTypeCodes; }
const CodeTable& ScaleCodes() { return Tables().scaleCodes; }
const CodeTable& AxisSideCodes() { return Tables().axisSideCodes; }
const CodeTable& IconModeCodes() { return Tables().iconModeCodes; }
const CodeTable& InputKindCodes() { return Tables().inputKindCodes; }
const std::map<std::string, std::string>& DesignCodes() { return Tables().designCodes; }
const std::map<std::string, std::string>& OnOffWords() { return Tables().onOffWords; }

// Accepts one optional sign followed by digits only. It rejects empty text, a lone sign, spaces
// and trailing letters, and leaves value unchanged whenever it returns false. Example: "+07" gives
// 7, while "7 " fails.
bool ReadWholeInt(const std::string& text, int& value) {
  const std::size_t pos = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
  if (pos == text.size()) return false;
  for (std::size_t i = pos; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  // Cleared first, so an ERANGE left over from an earlier call does not reject a valid number.
  errno = 0;
  const long number = std::strtol(text.c_str(), nullptr, 10);
  // Numbers outside the range of long set ERANGE, and those that fit long but not int fail the
  // bounds check; both return false.
  if (errno == ERANGE || number < INT_MIN || number > INT_MAX) return false;
  value = static_cast<int>(number);
  return true;
}

// Turns a numeric size text back into a size name. It returns the first key in map order whose
// code matches. Example: "0" with OutputSizeCodes gives "2x1", because "2x1" sorts before
// "single". Text that is not a number, or a number without a code, comes back unchanged.
std::string SizeNameOfText(const std::string& sizeText, const CodeTable& sizeCodes) {
  int number = 0;
  if (!ReadWholeInt(sizeText, number)) return sizeText;
  for (const auto& row : sizeCodes) {
    if (row.second == number) return row.first;
  }
  return sizeText;
}
