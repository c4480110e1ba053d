/*
 * Checks the three scopes of the web compile state: FillEveryPiece moves every field of the line,
 * page, cursor and run state off its start value, then a reset is applied and the Expect helpers
 * confirm which scope was cleared and which were kept. The per-line reset must touch only line
 * state and the cursor column, the per-page reset only page state and the cursor's row and
 * extents, and the run reset everything. Further tests trace the grid cursor through lines and
 * pages and check that the usage report reads the run's element usage.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "output/usage_statistics.h"
#include "driver/compile_state.h"
#include "web/web_state.h"

namespace {

// Gives the text pointers distinct non-null addresses that the resets must keep or set to nullptr.
const char StatementText[] = "xy";

// Every piece of the compile state away from its start-up value.
void FillEveryPiece() {
  WebState.text.start = StatementText;
  WebState.text.matchEnd = StatementText + 1;

  SWebLineState& line = WebState.line;
  line.codeStack = {"PGE:0x", "W00"};
  line.statementFlag = false;
  line.soleStatement = true;
  line.hasElement = true;
  // The start value is -1, as ExpectLineStartsAfresh checks.
  line.elementRecordSlot = 1;
  line.elementBudget = {{"button", 1}};

  SWebPageState& page = WebState.page;
  page.elementCounter = 7;
  page.compactMode = true;
  page.cells[1][2] = "button";
  page.cellStates[1][2] = CellTopLeft;
  page.rowStrings[3] = "W80:CS00:RS00:L";
  page.rowSpans = {{0, 1}};
  page.columnSpans = {{0, 2}};

  // Row 3, column 6, placed at 5, eight rows and six columns used.
  CGridCursor& cursor = WebState.cursor;
  // Place(column, rows, columns): three rows high at column 0; EndLine(false, true) moves the row
  // below it to 3; the placement at column 5, five rows high, leaves column 6, used rows 3 + 5 = 8
  // and used columns 6.
  cursor.Place(0, 3, 2);
  cursor.EndLine(false, true);
  cursor.Place(5, 5, 1);

  SWebRunState& run = WebState.run;
  run.elementUsage = {{"button", 2}, {"page", 1}};
  run.headerFooterDeclared = {{"footer", 1}, {"header", 1}};
  run.pageNumberText = "05";
  run.pageGroupText = "Heizung";
  run.annotations[1][2] = "button (1)";
  run.elementValueText = "0a";
  run.itemIndexCounter = 9;
  run.lastPageGroup = "Heizung";
  run.userPasswords = {{"anna", "geheim"}};
  run.currentUser = "anna";
}

void ExpectLineStateKept() {
  const SWebLineState& line = WebState.line;
  EXPECT_EQ(line.codeStack.size(), 2u);
  EXPECT_FALSE(line.statementFlag);
  EXPECT_TRUE(line.soleStatement);
  EXPECT_TRUE(line.hasElement);
  EXPECT_EQ(line.elementRecordSlot, 1);
  EXPECT_EQ(line.elementBudget, (std::map<std::string, int>{{"button", 1}}));
  // The cursor column is line state: kept by the per-page reset, set to 0 by the per-line reset.
  EXPECT_EQ(WebState.cursor.Column(), 6u);
}

void ExpectPageStateKept() {
  const SWebPageState& page = WebState.page;
  EXPECT_EQ(page.elementCounter, 7u);
  EXPECT_TRUE(page.compactMode);
  EXPECT_EQ(page.cells[1][2], "button");
  EXPECT_EQ(page.cellStates[1][2], CellTopLeft);
  EXPECT_EQ(page.rowStrings[3], "W80:CS00:RS00:L");
  EXPECT_EQ(page.rowSpans.size(), 1u);
  EXPECT_EQ(page.columnSpans.size(), 1u);
  // Row and used extents are page state and survive the per-line reset.
  EXPECT_EQ(WebState.cursor.Row(), 3u);
  EXPECT_EQ(WebState.cursor.UsedRows(), 8u);
  EXPECT_EQ(WebState.cursor.UsedColumns(), 6u);
}

void ExpectRunStateKept() {
  EXPECT_EQ(WebState.text.start, StatementText);
  EXPECT_EQ(WebState.text.matchEnd, StatementText + 1);
  // The placed column survives both the per-line and the per-page reset.
  EXPECT_EQ(WebState.cursor.PlacedColumn(), 5u);
  const SWebRunState& run = WebState.run;
  EXPECT_EQ(run.elementUsage, (std::map<std::string, int>{{"button", 2}, {"page", 1}}));
  EXPECT_EQ(run.headerFooterDeclared, (std::map<std::string, int>{{"footer", 1}, {"header", 1}}));
  EXPECT_EQ(run.pageNumberText, "05");
  EXPECT_EQ(run.pageGroupText, "Heizung");
  EXPECT_EQ(run.annotations[1][2], "button (1)");
  EXPECT_EQ(run.elementValueText, "0a");
  EXPECT_EQ(run.itemIndexCounter, 9);
  EXPECT_EQ(run.lastPageGroup, "Heizung");
  EXPECT_EQ(run.userPasswords, (std::map<std::string, std::string>{{"anna", "geheim"}}));
  EXPECT_EQ(run.currentUser, "anna");
}

// The line state as a line starts, its budget aside.
void ExpectLineStartsAfresh() {
  const SWebLineState& line = WebState.line;
  EXPECT_TRUE(line.codeStack.empty());
  EXPECT_TRUE(line.statementFlag);
  EXPECT_FALSE(line.soleStatement);
  EXPECT_FALSE(line.hasElement);
  EXPECT_EQ(line.elementRecordSlot, -1);
}

// ASSERT ends the helper at the first wrong size or cell, so a bad grid reports one failure, not
// up to ten thousand; each cell must equal a value-initialised T.
template <typename T>
void ExpectEmptyGrid(const std::vector<std::vector<T>>& grid) {
  ASSERT_EQ(grid.size(), 100u);
  for (const std::vector<T>& row : grid) {
    ASSERT_EQ(row.size(), 100u);
    for (const T& cell : row) ASSERT_EQ(cell, T());
  }
}

// The page grid of a new page block: its size kept, its contents gone.
void ExpectEmptyPageGrid() {
  const SWebPageState& page = WebState.page;
  ExpectEmptyGrid(page.cells);
  ExpectEmptyGrid(page.cellStates);
  EXPECT_EQ(page.rowStrings, std::vector<std::string>(100));
  EXPECT_TRUE(page.rowSpans.empty());
  EXPECT_TRUE(page.columnSpans.empty());
}

class WebStateTest : public ::testing::Test {
 protected:
  void TearDown() override { ResetCompileState(); }
};

// The per-line reset fills the budget with fourteen entries, the run reset's thirteen plus "none"
// at 255, and sets the cursor column to 0 while the row and placed column stay.
TEST_F(WebStateTest, PerLineResetSetsOnlyTheLineState) {
  FillEveryPiece();
  ResetWebLineState();
  ExpectLineStartsAfresh();
  const std::map<std::string, int> budget = {
      {"button", 60}, {"chart", 60},  {"eslider", 60}, {"frame", 60},  {"line", 60},
      {"mbutton", 60}, {"mchart", 60}, {"mshifter", 60}, {"mtimechart", 60}, {"none", 255},
      {"shifter", 60}, {"slider", 60}, {"webinput", 60}, {"weboutput", 60},
  };
  EXPECT_EQ(WebState.line.elementBudget, budget);
  EXPECT_EQ(WebState.cursor.Column(), 0u);
  ExpectPageStateKept();
  ExpectRunStateKept();
}

// After the page reset the used columns read 2, not 0, the two-column minimum CursorMoves shows;
// the cursor column, 6, stays as line state.
TEST_F(WebStateTest, PerPageResetSetsOnlyThePageState) {
  FillEveryPiece();
  ResetWebPageState();
  EXPECT_EQ(WebState.page.elementCounter, 0u);
  EXPECT_FALSE(WebState.page.compactMode);
  ExpectEmptyPageGrid();
  EXPECT_EQ(WebState.cursor.Row(), 0u);
  EXPECT_EQ(WebState.cursor.UsedRows(), 0u);
  EXPECT_EQ(WebState.cursor.UsedColumns(), 2u);
  ExpectLineStateKept();
  ExpectRunStateKept();
}

// The first reset makes the fill start from start-up values; the second must return every field,
// including the cursor and both header and footer entries at 0.
TEST_F(WebStateTest, RunResetLeavesNothingBehind) {
  ResetWebCompileState();
  FillEveryPiece();
  ResetWebCompileState();

  EXPECT_EQ(WebState.text.start, nullptr);
  EXPECT_EQ(WebState.text.matchEnd, nullptr);

  ExpectLineStartsAfresh();
  const SWebLineState& line = WebState.line;
  // The start-up rows of the budget: the fillers get theirs with the first line.
  EXPECT_EQ(line.elementBudget.size(), 13u);
  EXPECT_EQ(line.elementBudget.count("none"), 0u);
  EXPECT_EQ(line.elementBudget.at("button"), 60);

  EXPECT_EQ(WebState.page.elementCounter, 0u);
  EXPECT_FALSE(WebState.page.compactMode);
  ExpectEmptyPageGrid();

  const CGridCursor& cursor = WebState.cursor;
  EXPECT_EQ(cursor.Row(), 0u);
  EXPECT_EQ(cursor.Column(), 0u);
  EXPECT_EQ(cursor.PlacedColumn(), 0u);
  EXPECT_EQ(cursor.UsedRows(), 0u);
  EXPECT_EQ(cursor.UsedColumns(), 0u);

  const SWebRunState& run = WebState.run;
  EXPECT_TRUE(run.elementUsage.empty());
  EXPECT_EQ(run.headerFooterDeclared, (std::map<std::string, int>{{"footer", 0}, {"header", 0}}));
  EXPECT_TRUE(run.pageNumberText.empty());
  EXPECT_TRUE(run.pageGroupText.empty());
  ExpectEmptyGrid(run.annotations);
  EXPECT_TRUE(run.elementValueText.empty());
  EXPECT_EQ(run.itemIndexCounter, 0);
  EXPECT_TRUE(run.lastPageGroup.empty());
  EXPECT_TRUE(run.userPasswords.empty());
  EXPECT_TRUE(run.currentUser.empty());
}

// The cursor as a page block moves it: elements along a line, the next line
// below everything placed, or in compact mode one row down.
TEST_F(WebStateTest, CursorMoves) {
  // The first EndLine flag picks the compact rule and the second says whether the line placed
  // anything. Trace: Place(0,2,1) and Place(1,1,2) leave column 1 + 2 = 3; EndLine(false, true)
  // moves the row to 2, below the two-row element; Place(4,1,1) then gives column 5 and used rows
  // 2 + 1 = 3.
  CGridCursor cursor;
  cursor.StartPage();
  cursor.StartLine();
  cursor.Place(0, 2, 1);  // two rows high
  cursor.Place(1, 1, 2);
  EXPECT_EQ(cursor.Column(), 3u);
  EXPECT_EQ(cursor.PlacedColumn(), 1u);
  EXPECT_EQ(cursor.UsedRows(), 2u);
  EXPECT_EQ(cursor.UsedColumns(), 3u);
  cursor.EndLine(false, true);
  cursor.StartLine();
  EXPECT_EQ(cursor.Row(), 2u);
  EXPECT_EQ(cursor.Column(), 0u);
  // A compact line that places an element goes one row down, one that places
  // none stays.
  cursor.Place(4, 1, 1);  // a compact placement further right
  EXPECT_EQ(cursor.Column(), 5u);
  EXPECT_EQ(cursor.UsedColumns(), 5u);
  EXPECT_EQ(cursor.UsedRows(), 3u);
  cursor.EndLine(true, true);
  EXPECT_EQ(cursor.Row(), 3u);
  cursor.EndLine(true, false);
  EXPECT_EQ(cursor.Row(), 3u);
  // A page narrower than two columns still counts two.
  cursor.StartPage();
  cursor.StartLine();
  cursor.Place(0, 1, 1);
  EXPECT_EQ(cursor.UsedColumns(), 2u);
  // Without any element placed, a line leaves the row where it is.
  cursor.StartPage();
  cursor.EndLine(false, false);
  EXPECT_EQ(cursor.Row(), 0u);
  // A four-row element at row 0 leaves the row at 4 after EndPage.
  cursor.Place(0, 4, 1);
  cursor.EndPage();
  EXPECT_EQ(cursor.Row(), 4u);
}

TEST_F(WebStateTest, UsageStatisticsReadTheElementUsage) {
  WebState.run.elementUsage = {{"button", 3}, {"page", 2}};
  // The accessor returns the run map itself, so the report built next reads the counts just set.
  EXPECT_EQ(GetWebElementUsage(), &WebState.run.elementUsage);
  const std::string report = BuildUsageStatistics();
  EXPECT_NE(report.find("button"), std::string::npos);
}

}  // namespace
