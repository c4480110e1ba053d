/*
 * Checks the lookup tables the web compiler reads: element spans in rows and columns per size
 * name, the size-code maps and the conversion of numeric text to a size name, icon and argument
 * word codes, text limits and value ranges, the keyword constants, and the start-up form of the
 * compile state. Each table is read through its accessor function and compared entry by entry or
 * by size.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "driver/compile_state.h"
#include "web/web_state.h"
#include "web/web_tables.h"

namespace {

// Expected span of one element kind at one size name.
struct SSpanCase {
  const char* kind;
  const char* size;
  int rows;
  int columns;
};

// In the weboutput "NxM" names the first number is the columns and the second the rows: "6X2"
// spans 2 rows and 6 columns.
TEST(WebTablesTest, ElementSizesGiveRowsAndColumns) {
  const SSpanCase cases[] = {
      {"frame", "DEFAULT", 4, 4},       {"dframe", "DEFAULT", 8, 4},   {"button", "DEFAULT", 1, 1},
      {"none", "DEFAULT", 1, 1},        {"webpinput", "DEFAULT", 1, 2}, {"peslider", "DEFAULT", 1, 2},
      {"weboutput", "LONG", 6, 2},      {"weboutput", "6X2", 2, 6},     {"weboutput", "1X2", 2, 1},
      {"weboutput", "QUAD", 4, 2},      {"weboutput", "4X2", 2, 4},     {"picture", "HALF", 2, 1},
      {"mchart", "DOUBLE", 4, 2},       {"mtimechart", "TRIPLE", 3, 2}, {"mtimechart", "EXTLONG", 4, 4},
  };
  for (const SSpanCase& test : cases) {
    SCOPED_TRACE(std::string(test.kind) + " " + test.size);
    // ASSERT stops the test before at() would throw std::out_of_range on a missing kind.
    ASSERT_EQ(ElementSizes().count(test.kind), 1u);
    const SElementSpans& spans = ElementSizes().at(test.kind);
    EXPECT_EQ(spans.rowsBySize.at(test.size), test.rows);
    EXPECT_EQ(spans.columnsBySize.at(test.size), test.columns);
  }
  EXPECT_EQ(ElementSizes().size(), 25u);
  // mpchart is placed as mchart; the page-level keywords have no size.
  for (const char* kind : {"mpchart", "webpoutput", "line", "header", "page"})
    EXPECT_EQ(ElementSizes().count(kind), 0u);
  // Size names are upper case and keys compare case-sensitively.
  EXPECT_EQ(ElementSizes().at("button").rowsBySize.count("default"), 0u);
  EXPECT_EQ(ElementSizes().at("weboutput").rowsBySize.count("NXM"), 0u);
  EXPECT_EQ(ElementSizes().at("mtimechart").rowsBySize.count("SINGLE"), 0u);
}

struct SSizeNameCase {
  const char* text;
  const std::map<std::string, int>* codes;
  const char* name;
};

// Text of decimal digits, with an optional leading '+', becomes the first name in the table
// carrying that number as its code; text whose number no name carries, or that is not plain
// digits, comes back unchanged: "8" for time charts, "-2", " 2", "2x", "", "+" and the
// eleven-digit number all stay as given.
TEST(WebTablesTest, NumbersBecomeTheFirstSizeNameWithTheirCode) {
  const SSizeNameCase cases[] = {
      {"0", &OutputSizeCodes(), "2x1"},        {"3", &OutputSizeCodes(), "6x2"},
      {"10", &OutputSizeCodes(), "nxm"},       {"2", &TimeChartSizeCodes(), "triple"},
      {"8", &TimeChartSizeCodes(), "8"},       {"0", &TimeChartSizeCodes(), "0"},
      {"2", &ChartSizeCodes(), "half"},        {"+2", &ChartSizeCodes(), "half"},
      {"-2", &ChartSizeCodes(), "-2"},         {" 2", &ChartSizeCodes(), " 2"},
      {"2 ", &ChartSizeCodes(), "2 "},         {"2x", &ChartSizeCodes(), "2x"},
      {"", &ChartSizeCodes(), ""},             {"+", &ChartSizeCodes(), "+"},
      {"99999999999", &ChartSizeCodes(), "99999999999"},
      {"DEFAULT", &FrameSizeCodes(), "DEFAULT"}, {"4", &FrameSizeCodes(), "DEFAULT"},
      {"1", &InputKindCodes(), "password"},
  };
  for (const SSizeNameCase& test : cases) {
    SCOPED_TRACE(test.text);
    EXPECT_EQ(SizeNameOfText(test.text, *test.codes), test.name);
  }
}

// The same word is lower case in the default table and upper case in the frame tables; each table
// answers only to its own case.
TEST(WebTablesTest, SizeCodeTablesKeepTheirOwnLetterCase) {
  EXPECT_EQ(DefaultSizeCodes().at("default"), 0);
  EXPECT_EQ(FrameSizeCodes().at("DEFAULT"), 4);
  EXPECT_EQ(DFrameSizeCodes().at("DEFAULT"), 8);
  EXPECT_EQ(FrameSizeCodes().count("default"), 0u);
  EXPECT_EQ(OutputSizeCodes().size(), 18u);
  EXPECT_EQ(TimeChartSizeCodes().count("single"), 0u);
}

// The code is the word's position in the list from 0, so the 79 words take codes 0 to 78, and the
// icon range's maximum is 78.
TEST(WebTablesTest, IconCodesAreThePositionInTheList) {
  const std::pair<const char*, int> cases[] = {
      {"info", 0},    {"switch", 1},  {"left", 31},     {"right", 32},
      {"person", 65}, {"phone", 66},  {"reciever", 70}, {"update", 78},
  };
  for (const auto& test : cases) EXPECT_EQ(WebIconCodes().at(test.first), test.second) << test.first;
  EXPECT_EQ(WebIconCodes().size(), 79u);
  EXPECT_EQ(WebIconCodes().count("receiver"), 0u);
  EXPECT_EQ(WebValueRanges().at("icon").max, "78");
}

// Each word table is a separate map; the design and on/off tables hold text values rather than
// numbers.
TEST(WebTablesTest, ArgumentWordTables) {
  EXPECT_EQ(GraphStyleCodes().at("xy"), 8);
  EXPECT_EQ(GraphStyleCodes().at("sxy"), 9);
  EXPECT_EQ(GraphStyleCodes().size(), 5u);
  EXPECT_EQ(GraphTypeCodes().at("linedots"), 2);
  EXPECT_EQ(ScaleCodes().at("noscale"), 3);
  EXPECT_EQ(AxisSideCodes().at("stack"), 2);
  EXPECT_EQ(IconModeCodes().at("nocolor"), 2);
  EXPECT_EQ(InputKindCodes().at("timepick"), 4);
  EXPECT_EQ(DesignCodes().at("blue"), "0x1");
  EXPECT_EQ(DesignCodes().at("black"), "0x2");
  EXPECT_EQ(DesignCodes().count("grey"), 0u);
  EXPECT_EQ(OnOffWords().at("ein"), "1");
  EXPECT_EQ(OnOffWords().at("on"), "1");
  EXPECT_EQ(OnOffWords().at("aus"), "0");
  EXPECT_EQ(OnOffWords().at("off"), "0");
}

// Range bounds are kept as text, as the f32 bounds in exponent form show.
TEST(WebTablesTest, TextLimitsAndValueRanges) {
  const std::map<std::string, int> limits = {{"http", 2047},      {"label", 127},       {"timechartlabel", 31},
                                             {"sliderlabel", 3},  {"esliderlabel", 3},  {"labelline", 255},
                                             {"mpchart", 127}};
  EXPECT_EQ(WebTextLimits(), limits);
  EXPECT_EQ(WebValueRanges().size(), 9u);
  EXPECT_EQ(WebValueRanges().count("f16"), 0u);  // f16 values get no range check
  EXPECT_EQ(WebValueRanges().at("f32").min, "-1e39");
  EXPECT_EQ(WebValueRanges().at("f32").max, "1e39");
  EXPECT_EQ(WebValueRanges().at("zoom").min, "1");
  EXPECT_EQ(WebValueRanges().at("page").max, "99");
  EXPECT_EQ(WebValueRanges().at("len").min, "32");
  EXPECT_EQ(WebValueRanges().at("web40").max, "59");
}

// The keyword table holds pointers to strings; gathering their texts in a set and finding 50 shows
// no two constants share a text.
TEST(WebTablesTest, FiftyDistinctKeywordConstants) {
  std::set<std::string> texts;
  for (int i = 0; i < WebKeywordCount; ++i) texts.insert(*WebKeywords[i]);
  EXPECT_EQ(WebKeywordCount, 50);
  EXPECT_EQ(texts.size(), 50u);
  for (const char* text : {"-Frei", "o", "|", "-", ":CS00:RS00", "DEFAULT", "webpoutput", "timechartlabel"})
    EXPECT_EQ(texts.count(text), 1u) << text;
}

// No fixture here, so the test calls the reset itself; a grid's outer size is checked with ASSERT
// before its rows are walked.
TEST(WebTablesTest, StartUpFormOfTheCompileState) {
  ResetCompileState();
  EXPECT_EQ(WebState.run.headerFooterDeclared, (std::map<std::string, int>{{"footer", 0}, {"header", 0}}));
  EXPECT_EQ(WebState.line.elementBudget.size(), 13u);
  EXPECT_EQ(WebState.line.elementBudget.count("none"), 0u);
  EXPECT_EQ(WebState.line.elementBudget.at("weboutput"), 60);
  ASSERT_EQ(WebState.page.cells.size(), 100u);
  ASSERT_EQ(WebState.run.annotations.size(), 100u);
  for (const auto& row : WebState.page.cells) ASSERT_EQ(row.size(), 100u);
  for (const auto& row : WebState.run.annotations) ASSERT_EQ(row.size(), 100u);
  EXPECT_EQ(WebState.page.rowStrings.size(), 100u);
  EXPECT_TRUE(WebState.run.elementUsage.empty());
  EXPECT_TRUE(WebState.run.userPasswords.empty());
  EXPECT_TRUE(WebState.run.lastPageGroup.empty());
}

}  // namespace
