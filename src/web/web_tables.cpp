// Keyword constants, tables and the start-up form of the web compile state.
//
// Everything the web module builds before the program entry lives in this one
// file: the tables use the keyword constants as keys and the start-up rows go
// into containers of the compile state, and only within one file is the order of
// construction the order of definition.
#include "web/web_tables.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "web/web_state.h"

namespace NWebKeyword {
const std::string Http = "http";
const std::string Label = "label";
const std::string SliderLabel = "sliderlabel";
const std::string LabelLine = "labelline";
const std::string ESliderLabel = "esliderlabel";
const std::string TimeChartLabel = "timechartlabel";
const std::string Button = "button";
const std::string WebInput = "webinput";
const std::string WebPInput = "webpinput";
const std::string WebOutput = "weboutput";
const std::string WebPOutput = "webpoutput";
const std::string Chart = "chart";
const std::string MTimeChart = "mtimechart";
const std::string TimeChartColor = "timechartcolor";
const std::string None = "none";
const std::string Header = "header";
const std::string Line = "line";
const std::string Shifter = "shifter";
const std::string MShifter = "mshifter";
const std::string Slider = "slider";
const std::string ESlider = "eslider";
const std::string MButton = "mbutton";
const std::string PButton = "pbutton";
const std::string PChart = "pchart";
const std::string PShifter = "pshifter";
const std::string MPShifter = "mpshifter";
const std::string PSlider = "pslider";
const std::string PESlider = "peslider";
const std::string MPButton = "mpbutton";
const std::string Footer = "footer";
const std::string Frame = "frame";
const std::string DFrame = "dframe";
const std::string Page = "page";
const std::string Link = "link";
const std::string PLink = "plink";
const std::string MChart = "mchart";
const std::string MPChart = "mpchart";
const std::string Picture = "picture";
const std::string Design = "design";
const std::string MobileZoom = "mobilezoom";
const std::string Compact = "compact";
const std::string Empty = "empty";
const std::string User = "user";
const std::string FastInit = "fastinit";
const std::string MarkLowerRow = "-Frei";
const std::string MarkFree = "o";
const std::string MarkCovered = "|";
const std::string MarkTopRow = "-";
const std::string SpanPlaceholder = ":CS00:RS00";
const std::string DefaultSize = "DEFAULT";
}  // namespace NWebKeyword

namespace K = NWebKeyword;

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

const std::string* const BudgetedElementKinds[] = {
    &K::Button,  &K::WebInput, &K::MTimeChart, &K::Line,    &K::Chart, &K::MChart,  &K::Shifter,
    &K::MShifter, &K::Slider,  &K::ESlider,    &K::Frame,   &K::MButton, &K::WebOutput,
};
const int BudgetedElementKindCount = sizeof(BudgetedElementKinds) / sizeof(BudgetedElementKinds[0]);

// --- The compile state in its start-up form -----------------------------------

std::vector<std::string> CodeStack;
const char* WebMatchEnd = nullptr;
unsigned WebElementCounter = 0;
unsigned WebRow = 0;
unsigned WebColumn = 0;
unsigned PlacementColumn = 0;
unsigned WebColumnCount = 0;
unsigned WebRowCount = 0;
bool CompactMode = false;
bool LineHasElement = false;
bool WebStatementFlag = true;
int SoleStatementFlag = 0;
int ItemIndexCounter = 0;
std::map<std::string, int> ElementBudget;
std::map<std::string, int> ElementUsage;
std::map<std::string, int> HeaderFooterDeclared;
std::string PageNumberText;
std::string PageGroupText;
std::vector<std::vector<std::string>> PageGrid;
std::vector<std::vector<std::string>> GridAnnotations;
std::vector<std::string> RowStrings;
std::map<unsigned, int> RowSpans;
std::map<unsigned, int> ColumnSpans;
std::string ElementValueText;
std::vector<std::vector<unsigned char>> CellStates;
int ElementRecordSlot = -1;
const char* WebStatementStart = nullptr;
std::string LastPageGroup;
std::map<std::string, std::string> UserPasswords;
std::string CurrentWebUser;

// --- Tables -------------------------------------------------------------------

std::map<std::string, int> WebTextLimits;
std::map<std::string, SValueRange> WebValueRanges;
std::map<std::string, SElementSpans> ElementSizes;
std::map<std::string, int> ChartSizeCodes;
std::map<std::string, int> TimeChartSizeCodes;
std::map<std::string, int> OutputSizeCodes;
std::map<std::string, int> DefaultSizeCodes;
std::map<std::string, int> FrameSizeCodes;
std::map<std::string, int> DFrameSizeCodes;
std::map<std::string, int> WebIconCodes;
std::map<std::string, int> GraphStyleCodes;
std::map<std::string, int> GraphTypeCodes;
std::map<std::string, int> ScaleCodes;
std::map<std::string, int> AxisSideCodes;
std::map<std::string, int> IconModeCodes;
std::map<std::string, int> InputKindCodes;
std::map<std::string, std::string> DesignCodes;
std::map<std::string, std::string> OnOffWords;

namespace {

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

void AddSizes(const std::string& kind, const SSizeRow* first, const SSizeRow* last) {
  SElementSpans& spans = ElementSizes[kind];
  for (const SSizeRow* row = first; row != last; ++row) {
    spans.rowsBySize[row->size] = row->rows;
    spans.columnsBySize[row->size] = row->columns;
  }
}

void AddDefaultSize(const std::string& kind, int rows, int columns) {
  const SSizeRow row{K::DefaultSize.c_str(), rows, columns};
  AddSizes(kind, &row, &row + 1);
}

template <std::size_t N>
void AddSizes(const std::string& kind, const SSizeRow (&rows)[N]) {
  AddSizes(kind, rows, rows + N);
}

void BuildElementSizes() {
  for (const std::string* kind : {&K::Button, &K::PButton, &K::MButton, &K::MPButton, &K::Link, &K::PLink, &K::None})
    AddDefaultSize(*kind, 1, 1);
  for (const std::string* kind : {&K::WebInput, &K::WebPInput, &K::Shifter, &K::PShifter, &K::MShifter, &K::MPShifter,
                                  &K::Chart, &K::PChart, &K::Slider, &K::PSlider, &K::ESlider, &K::PESlider})
    AddDefaultSize(*kind, 1, 2);
  AddDefaultSize(K::Frame, 4, 4);
  AddDefaultSize(K::DFrame, 8, 4);
  AddSizes(K::Picture, ChartSizes);
  AddSizes(K::MChart, ChartSizes);
  AddSizes(K::MTimeChart, TimeChartSizes);
  AddSizes(K::WebOutput, OutputSizes);
}

void BuildSizeCodes() {
  ChartSizeCodes = {{"single", 0}, {"double", 1}, {"half", 2}, {"long", 3}};
  TimeChartSizeCodes = {{"double", 1}, {"triple", 2}, {"quad", 3},   {"long", 4},
                        {"extdouble", 5}, {"exttriple", 6}, {"extlong", 7}};
  OutputSizeCodes = {{"single", 0}, {"double", 1}, {"quad", 2}, {"long", 3}, {"quadquad", 4}, {"quadlong", 5},
                     {"longlong", 6}, {"2x1", 0},  {"2x2", 1},  {"4x2", 2},  {"6x2", 3},      {"4x4", 4},
                     {"6x4", 5},    {"6x6", 6},    {"2x3", 7},  {"2x4", 8},  {"1x1", 9},      {"nxm", 10}};
  DefaultSizeCodes = {{"default", 0}};
  FrameSizeCodes = {{K::DefaultSize, 4}};
  DFrameSizeCodes = {{K::DefaultSize, 8}};
}

void BuildArgumentCodes() {
  int code = 0;
  for (const char* name : IconNames) WebIconCodes[name] = code++;
  GraphStyleCodes = {{"leftgraf", 0}, {"centergraf", 1}, {"zoomgraf", 2}, {"xy", 8}, {"sxy", 9}};
  GraphTypeCodes = {{"line", 0}, {"dots", 1}, {"linedots", 2}, {"column", 3}};
  ScaleCodes = {{"scaleleft", 0}, {"scaleright", 1}, {"scale", 2}, {"noscale", 3}};
  AxisSideCodes = {{"left", 0}, {"right", 1}, {"stack", 2}};
  IconModeCodes = {{"noicon", 0}, {"icon", 1}, {"nocolor", 2}};
  InputKindCodes = {{"normal", 0}, {"password", 1}, {"colorpick", 2}, {"datepick", 3}, {"timepick", 4}};
  DesignCodes = {{"blue", "0x1"}, {"black", "0x2"}};
  OnOffWords = {{"on", "1"}, {"off", "0"}, {"ein", "1"}, {"aus", "0"}};
}

}  // namespace

void BuildWebTables() {
  // f16 has no row: its values get no range check.
  WebValueRanges = {
      {"web40", {"0", "59"}}, {"web", {"0", "59"}},     {"len", {"32", "256"}},
      {"bit8", {"0", "255"}}, {K::Page, {"1", "99"}},   {"icon", {"0", "78"}},
      {"zoom", {"1", "255"}}, {"f32", {"-1e39", "1e39"}}, {K::WebInput, {"0", "4"}},
  };
  WebTextLimits = {
      {K::Http, 2047},       {K::Label, 127},     {K::TimeChartLabel, 31}, {K::SliderLabel, 3},
      {K::ESliderLabel, 3},  {K::LabelLine, 255}, {K::MPChart, 127},
  };
  for (const std::string* kind : BudgetedElementKinds) ElementBudget[*kind] = ElementBudgetPerLine;
  HeaderFooterDeclared[K::Header] = 0;
  HeaderFooterDeclared[K::Footer] = 0;
  BuildElementSizes();
  BuildSizeCodes();
  BuildArgumentCodes();
}

int InitWebCompilerGlobals() {
  PageGrid.assign(PageGridRows, std::vector<std::string>(PageGridColumns));
  GridAnnotations.assign(PageGridRows, std::vector<std::string>(PageGridColumns));
  RowStrings.assign(PageGridRows, std::string());
  CellStates.assign(PageGridRows, std::vector<unsigned char>(PageGridColumns, CellFree));
  BuildWebTables();
  return 1;
}

namespace {
const int WebGlobalsBuilt = InitWebCompilerGlobals();
}  // namespace

bool ReadWholeInt(const std::string& text, int& value) {
  const std::size_t pos = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
  if (pos == text.size()) return false;
  for (std::size_t i = pos; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  errno = 0;
  const long number = std::strtol(text.c_str(), nullptr, 10);
  if (errno == ERANGE || number < INT_MIN || number > INT_MAX) return false;
  value = static_cast<int>(number);
  return true;
}

std::string SizeNameOfText(const std::string& sizeText, const std::map<std::string, int>& sizeCodes) {
  int number = 0;
  if (!ReadWholeInt(sizeText, number)) return sizeText;
  for (const auto& row : sizeCodes) {
    if (row.second == number) return row.first;
  }
  return sizeText;
}
