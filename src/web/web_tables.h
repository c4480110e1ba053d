// The vocabulary of the [WebServer] page compiler: keyword constants, text limits,
// value ranges, element sizes and the argument code tables.
//
// The keyword constants are inline, so they are constructed before any static
// object of a file that includes this header. Every table is built once, on
// first use, and is read-only afterwards, so no reader depends on the order in
// which the static initialisers of the files run.
#pragma once

#include <map>
#include <string>

#include "diagnostics/value_range.h"

// Keyword constants. Tables and the grammar use them as keys and element kinds.
namespace NWebKeyword {
// Text kinds (keys of WebTextLimits).
inline const std::string Http = "http";
inline const std::string Label = "label";
inline const std::string SliderLabel = "sliderlabel";
inline const std::string LabelLine = "labelline";
inline const std::string ESliderLabel = "esliderlabel";
inline const std::string TimeChartLabel = "timechartlabel";
// Statement and element keywords.
inline const std::string Button = "button";
inline const std::string WebInput = "webinput";
inline const std::string WebPInput = "webpinput";
inline const std::string WebOutput = "weboutput";
inline const std::string WebPOutput = "webpoutput";
inline const std::string Chart = "chart";
inline const std::string MTimeChart = "mtimechart";
inline const std::string TimeChartColor = "timechartcolor";
inline const std::string None = "none";
inline const std::string Header = "header";
inline const std::string Line = "line";
inline const std::string Shifter = "shifter";
inline const std::string MShifter = "mshifter";
inline const std::string Slider = "slider";
inline const std::string ESlider = "eslider";
inline const std::string MButton = "mbutton";
inline const std::string PButton = "pbutton";
inline const std::string PChart = "pchart";
inline const std::string PShifter = "pshifter";
inline const std::string MPShifter = "mpshifter";
inline const std::string PSlider = "pslider";
inline const std::string PESlider = "peslider";
inline const std::string MPButton = "mpbutton";
inline const std::string Footer = "footer";
inline const std::string Frame = "frame";
inline const std::string DFrame = "dframe";
inline const std::string Page = "page";
inline const std::string Link = "link";
inline const std::string PLink = "plink";
inline const std::string MChart = "mchart";
inline const std::string MPChart = "mpchart";
inline const std::string Picture = "picture";
inline const std::string Design = "design";
inline const std::string MobileZoom = "mobilezoom";
inline const std::string Compact = "compact";
inline const std::string Empty = "empty";
inline const std::string User = "user";
inline const std::string FastInit = "fastinit";
// Marks of the page grid: a lower row of an element, a free cell after the grid
// is finished, a lower-row cell after it is finished, a further top-row cell.
inline const std::string MarkLowerRow = "-Frei";
inline const std::string MarkFree = "o";
inline const std::string MarkCovered = "|";
inline const std::string MarkTopRow = "-";
// Span field of an element record before its size is known.
inline const std::string SpanPlaceholder = ":CS00:RS00";
// Size name of the elements of fixed size.
inline const std::string DefaultSize = "DEFAULT";
}  // namespace NWebKeyword

// All keyword constants above, in their order of declaration.
extern const std::string* const WebKeywords[];
extern const int WebKeywordCount;

// Element kinds that a line may hold at most ElementBudgetPerLine of.
extern const std::string* const BudgetedElementKinds[];
extern const int BudgetedElementKindCount;
constexpr int ElementBudgetPerLine = 60;
// Fillers a line may hold.
constexpr int NoneBudgetPerLine = 255;

// Size name -> rows and size name -> columns of one element kind; names upper case.
struct SElementSpans {
  std::map<std::string, int> rowsBySize;
  std::map<std::string, int> columnsBySize;
};

// A table of size names, or of argument words, and their codes.
using CodeTable = std::map<std::string, int>;

// Text kind -> longest admissible text in bytes.
const std::map<std::string, int>& WebTextLimits();
// Range kind -> inclusive decimal bounds of a typed argument value.
const std::map<std::string, SValueRange>& WebValueRanges();
// Element kind -> the spans of each size it accepts.
const std::map<std::string, SElementSpans>& ElementSizes();

// Size name -> size code.
const CodeTable& ChartSizeCodes();
const CodeTable& TimeChartSizeCodes();
const CodeTable& OutputSizeCodes();
const CodeTable& DefaultSizeCodes();
const CodeTable& FrameSizeCodes();
const CodeTable& DFrameSizeCodes();

// Argument word -> code.
const CodeTable& WebIconCodes();
const CodeTable& GraphStyleCodes();
const CodeTable& GraphTypeCodes();
const CodeTable& ScaleCodes();
const CodeTable& AxisSideCodes();
const CodeTable& IconModeCodes();
const CodeTable& InputKindCodes();
// Argument word -> code text.
const std::map<std::string, std::string>& DesignCodes();
const std::map<std::string, std::string>& OnOffWords();

// Reads a text that is, as a whole, an optionally signed decimal integer fitting
// an int (nothing else, not even a blank).
bool ReadWholeInt(const std::string& text, int& value);

// The size name that a size text stands for in a size-code table: a text that
// is, as a whole, a decimal integer fitting an int becomes the first name (in key
// order) whose code equals it; any other text, and a number without a name,
// stays as written.
std::string SizeNameOfText(const std::string& sizeText, const CodeTable& sizeCodes);
