#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "output/usage_statistics.h"
#include "driver/compile_state.h"
#include "web/web_state.h"

namespace {

const char MatchEnd[] = "x";

// Every variable of the compile state away from its reset value.
void DirtyEveryVariable() {
  CodeStack = {"PGE:0x", "W00"};
  WebMatchEnd = MatchEnd;
  WebElementCounter = 7;
  WebRow = 3;
  WebColumn = 4;
  PlacementColumn = 5;
  WebColumnCount = 6;
  WebRowCount = 8;
  CompactMode = true;
  LineHasElement = true;
  WebStatementFlag = false;
  SoleStatementFlag = 1;
  ItemIndexCounter = 9;
  ElementBudget = {{"button", 1}};
  ElementUsage = {{"button", 2}, {"page", 1}};
  HeaderFooterDeclared = {{"footer", 1}, {"header", 1}};
  PageNumberText = "05";
  PageGroupText = "Heizung";
  PageGrid[1][2] = "button";
  CellStates[1][2] = CellTopLeft;
  ElementRecordSlot = 1;
  GridAnnotations[1][2] = "button (1)";
  RowStrings[3] = "W80:CS00:RS00:L";
  RowSpans = {{0, 1}};
  ColumnSpans = {{0, 2}};
  ElementValueText = "0a";
  LastPageGroup = "Heizung";
  UserPasswords = {{"anna", "geheim"}};
  CurrentWebUser = "anna";
}

void ExpectPerRunStateKept() {
  EXPECT_EQ(WebMatchEnd, MatchEnd);
  EXPECT_EQ(PlacementColumn, 5u);
  EXPECT_EQ(ItemIndexCounter, 9);
  EXPECT_EQ(ElementUsage, (std::map<std::string, int>{{"button", 2}, {"page", 1}}));
  EXPECT_EQ(HeaderFooterDeclared, (std::map<std::string, int>{{"footer", 1}, {"header", 1}}));
  EXPECT_EQ(PageNumberText, "05");
  EXPECT_EQ(PageGroupText, "Heizung");
  EXPECT_EQ(GridAnnotations[1][2], "button (1)");
  EXPECT_EQ(ElementValueText, "0a");
  EXPECT_EQ(LastPageGroup, "Heizung");
  EXPECT_EQ(UserPasswords, (std::map<std::string, std::string>{{"anna", "geheim"}}));
  EXPECT_EQ(CurrentWebUser, "anna");
}

class WebStateTest : public ::testing::Test {
 protected:
  void TearDown() override { ResetCompileState(); }
};

TEST_F(WebStateTest, PerLineResetSetsOnlyTheLineState) {
  DirtyEveryVariable();
  ResetWebLineState();
  EXPECT_TRUE(WebStatementFlag);
  EXPECT_EQ(WebColumn, 0u);
  EXPECT_TRUE(CodeStack.empty());
  EXPECT_EQ(SoleStatementFlag, 0);
  EXPECT_FALSE(LineHasElement);
  EXPECT_EQ(ElementRecordSlot, -1);
  const std::map<std::string, int> budget = {
      {"button", 60}, {"chart", 60},  {"eslider", 60}, {"frame", 60},  {"line", 60},
      {"mbutton", 60}, {"mchart", 60}, {"mshifter", 60}, {"mtimechart", 60}, {"none", 255},
      {"shifter", 60}, {"slider", 60}, {"webinput", 60}, {"weboutput", 60},
  };
  EXPECT_EQ(ElementBudget, budget);
  // Page state untouched.
  EXPECT_EQ(WebElementCounter, 7u);
  EXPECT_EQ(WebRow, 3u);
  EXPECT_EQ(WebColumnCount, 6u);
  EXPECT_EQ(WebRowCount, 8u);
  EXPECT_TRUE(CompactMode);
  EXPECT_EQ(PageGrid[1][2], "button");
  EXPECT_EQ(CellStates[1][2], CellTopLeft);
  EXPECT_EQ(RowStrings[3], "W80:CS00:RS00:L");
  EXPECT_EQ(RowSpans.size(), 1u);
  ExpectPerRunStateKept();
}

TEST_F(WebStateTest, PerPageResetSetsOnlyThePageState) {
  DirtyEveryVariable();
  ResetWebPageState();
  EXPECT_EQ(WebElementCounter, 0u);
  EXPECT_EQ(WebRow, 0u);
  EXPECT_EQ(WebColumnCount, 2u);
  EXPECT_EQ(WebRowCount, 0u);
  EXPECT_FALSE(CompactMode);
  for (const auto& row : PageGrid) {
    for (const std::string& cell : row) ASSERT_TRUE(cell.empty());
  }
  for (const std::string& row : RowStrings) ASSERT_TRUE(row.empty());
  for (const auto& row : CellStates) {
    for (const unsigned char state : row) ASSERT_EQ(state, CellFree);
  }
  EXPECT_TRUE(RowSpans.empty());
  EXPECT_TRUE(ColumnSpans.empty());
  EXPECT_EQ(PageGrid.size(), 100u);
  EXPECT_EQ(RowStrings.size(), 100u);
  // Line state untouched.
  EXPECT_EQ(CodeStack.size(), 2u);
  EXPECT_EQ(WebColumn, 4u);
  EXPECT_FALSE(WebStatementFlag);
  EXPECT_EQ(SoleStatementFlag, 1);
  EXPECT_TRUE(LineHasElement);
  EXPECT_EQ(ElementRecordSlot, 1);
  EXPECT_EQ(ElementBudget, (std::map<std::string, int>{{"button", 1}}));
  ExpectPerRunStateKept();
}

TEST_F(WebStateTest, UsageStatisticsReadTheElementUsage) {
  ElementUsage = {{"button", 3}, {"page", 2}};
  EXPECT_EQ(GetWebElementUsage(), &ElementUsage);
  const std::string report = BuildUsageStatistics();
  EXPECT_NE(report.find("button"), std::string::npos);
}

}  // namespace
