// The vocabulary of the [WebServer] page compiler: keyword constants, text limits,
// value ranges, element sizes and the argument code tables. Built once by the web
// module's static initialisation and read-only afterwards.
#pragma once

#include <map>
#include <string>

#include "diagnostics/value_range.h"

// Keyword constants. Tables and the grammar use them as keys and element kinds.
namespace NWebKeyword {
// Text kinds (keys of WebTextLimits).
extern const std::string Http;
extern const std::string Label;
extern const std::string SliderLabel;
extern const std::string LabelLine;
extern const std::string ESliderLabel;
extern const std::string TimeChartLabel;
// Statement and element keywords.
extern const std::string Button;
extern const std::string WebInput;
extern const std::string WebPInput;
extern const std::string WebOutput;
extern const std::string WebPOutput;
extern const std::string Chart;
extern const std::string MTimeChart;
extern const std::string TimeChartColor;
extern const std::string None;
extern const std::string Header;
extern const std::string Line;
extern const std::string Shifter;
extern const std::string MShifter;
extern const std::string Slider;
extern const std::string ESlider;
extern const std::string MButton;
extern const std::string PButton;
extern const std::string PChart;
extern const std::string PShifter;
extern const std::string MPShifter;
extern const std::string PSlider;
extern const std::string PESlider;
extern const std::string MPButton;
extern const std::string Footer;
extern const std::string Frame;
extern const std::string DFrame;
extern const std::string Page;
extern const std::string Link;
extern const std::string PLink;
extern const std::string MChart;
extern const std::string MPChart;
extern const std::string Picture;
extern const std::string Design;
extern const std::string MobileZoom;
extern const std::string Compact;
extern const std::string Empty;
extern const std::string User;
extern const std::string FastInit;
// Marks of the page grid: a lower row of an element, a free cell after the grid
// is finished, a lower-row cell after it is finished, a further top-row cell.
extern const std::string MarkLowerRow;
extern const std::string MarkFree;
extern const std::string MarkCovered;
extern const std::string MarkTopRow;
// Span field of an element record before its size is known.
extern const std::string SpanPlaceholder;
// Size name of the elements of fixed size.
extern const std::string DefaultSize;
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

// Text kind -> longest admissible text in bytes.
extern std::map<std::string, int> WebTextLimits;
// Range kind -> inclusive decimal bounds of a typed argument value.
extern std::map<std::string, SValueRange> WebValueRanges;
// Element kind -> the spans of each size it accepts.
extern std::map<std::string, SElementSpans> ElementSizes;

// Size name -> size code.
extern std::map<std::string, int> ChartSizeCodes;
extern std::map<std::string, int> TimeChartSizeCodes;
extern std::map<std::string, int> OutputSizeCodes;
extern std::map<std::string, int> DefaultSizeCodes;
extern std::map<std::string, int> FrameSizeCodes;
extern std::map<std::string, int> DFrameSizeCodes;

// Argument word -> code.
extern std::map<std::string, int> WebIconCodes;
extern std::map<std::string, int> GraphStyleCodes;
extern std::map<std::string, int> GraphTypeCodes;
extern std::map<std::string, int> ScaleCodes;
extern std::map<std::string, int> AxisSideCodes;
extern std::map<std::string, int> IconModeCodes;
extern std::map<std::string, int> InputKindCodes;
// Argument word -> code text.
extern std::map<std::string, std::string> DesignCodes;
extern std::map<std::string, std::string> OnOffWords;

// Static initialisation of the web module: constructs the compile state and
// calls BuildWebTables. Runs once, before the program entry.
int InitWebCompilerGlobals();
// Fills every table above (and the start-up rows of ElementBudget and
// HeaderFooterDeclared) with its fixed rows.
void BuildWebTables();

// Reads a text that is, as a whole, an optionally signed decimal integer fitting
// an int (nothing else, not even a blank).
bool ReadWholeInt(const std::string& text, int& value);

// The size name that a size text stands for in a size-code table: a text that
// is, as a whole, a decimal integer fitting an int becomes the first name (in key
// order) whose code equals it; any other text, and a number without a name,
// stays as written.
std::string SizeNameOfText(const std::string& sizeText, const std::map<std::string, int>& sizeCodes);
