// The predefined definition lines: exact order (their order is the order of the
// compiled objects and of the predefined-variables file), the sorted groups, the
// older list for --oldtable, and the lines of the ESF import.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "driver/compile_state.h"
#include "language/predefined.h"
#include "table_fingerprint.h"

namespace {

const char CurrentVersionLine[] = "VantoCompVersion=3.201f32";
const char OldVersionLine[] = "VantoCompVersion=3.006f32";

// Tests that change the module put it back into its start-up state.
class PredefinedModule : public ::testing::Test {
 protected:
  void SetUp() override { ResetCompileState(); }
  void TearDown() override { ResetCompileState(); }
};

// 1-based position as the published list counts.
const std::string& At(std::size_t position) { return PredefinedLines.at(position - 1); }

// Takes 1-based positions, both ends included: begin + (first - 1) to begin + last covers
// positions first through last, so SortedRange(46, 47) compares just the two lines at 46 and 47,
// using std::string's byte-wise operator<.
bool SortedRange(std::size_t first, std::size_t last) {
  return std::is_sorted(PredefinedLines.begin() + (first - 1), PredefinedLines.begin() + last);
}

// Start-up state: the current 177-line list ending in the version line, "WIN32" as the only
// defined symbol, and no imported lines.
TEST_F(PredefinedModule, StartUpStateHoldsCurrentListAndWin32) {
  ASSERT_EQ(PredefinedLines.size(), 177u);
  EXPECT_EQ(PredefinedLines.back(), CurrentVersionLine);
  EXPECT_EQ(DefineList, std::vector<std::string>{"WIN32"});
  EXPECT_TRUE(ImportedPredefinedLines.empty());
}

TEST_F(PredefinedModule, CurrentListPositions) {
  ASSERT_EQ(PredefinedLines.size(), 177u);
  // Spot checks at group edges and at lines whose values or spelling differ between lists; At()
  // throws through .at() if the list is shorter than a position.
  const std::pair<std::size_t, const char*> cases[] = {
      {1, "SHUTDOWN=0b01"},
      {2, "SHUTDOWN_READY=0b01"},
      {3, "PI=3.141592653590f32"},
      {22, "CRLF=tostring(0xd,0xa)"},
      {23, "CR=tostring(0xd)"},
      {24, "LF=tostring(0xa)"},
      {46, "BLINKBLUE=3"},
      {47, "ABSENT=21"},
      {88, "PERSON=66"},
      {90, "PHONE=65"},
      {125, "WINDOW=18"},
      {126, "TinmarAT=32"},
      {134, "TinmarSUNCLOUDS=4"},
      {135, "ACTIVE=2"},
      {144, "STATE8=8"},
      {145, "AUTOSCALE=2"},
      {171, "ZOOMGRAF=2"},
      {172, "READ=0"},
      {173, "WRITE=1"},
      {174, "CLOCKDATE_STRING=convert(settime(),$$)+$ - $+convert(setdate(),$$)"},
      {175, "CLOCK_STRING=convert(settime(),$$)"},
      {176, "DATE_STRING=convert(setdate(),$$)"},
      {177, CurrentVersionLine},
  };
  for (const auto& c : cases) EXPECT_EQ(At(c.first), c.second) << "position " << c.first;
}

// Every line and its position: the order is the order of the compiled objects
// and of the predefined-variables file.
TEST_F(PredefinedModule, WholeCurrentListMatchesThePublishedList) {
  ASSERT_EQ(PredefinedLines.size(), 177u);
  // Any changed, added, removed or reordered line changes the list, so the fixed fingerprint pins
  // the whole list, not just the sampled positions.
  EXPECT_TRUE(RowsMatchFingerprint(PredefinedLines, 0x35ee7fcac204bb64ull));
}

TEST_F(PredefinedModule, GroupsSortedWithinThemselvesOnly) {
  EXPECT_FALSE(SortedRange(1, 46));  // group 1 keeps its written order
  const std::pair<std::size_t, std::size_t> sortedGroups[] = {
      {47, 125}, {126, 134}, {135, 144}, {145, 171}, {172, 173}, {174, 176}};
  for (const auto& group : sortedGroups) EXPECT_TRUE(SortedRange(group.first, group.second)) << group.first;
  // The sort never crosses a group boundary.
  EXPECT_FALSE(SortedRange(46, 47));
  // Same check at the next boundary: "TinmarSUNCLOUDS=4" at 134 sorts after "ACTIVE=2" at 135
  // because 'T' is greater than 'A'.
  EXPECT_FALSE(SortedRange(134, 135));
}

TEST_F(PredefinedModule, ByteOrderOfSortedLines) {
  // Pairs whose order depends on raw byte values: "AUTOSCALE=2" precedes "AUTOSCALELEFT=0" because
  // '=' (0x3D) is less than 'L' (0x4C), and "CLOCKDATE_STRING" precedes "CLOCK_STRING" because 'D'
  // (0x44) is less than '_' (0x5F).
  const std::pair<const char*, const char*> before[] = {
      {"AUTOSCALE=2", "AUTOSCALELEFT=0"}, {"HEXA=3", "HEXAHEXA=6"},   {"TinmarSUN=1", "TinmarSUNCLOUDS=4"},
      {"WIND=17", "WINDOW=18"},           {"LINE=0", "LINEDOTS=2"},   {"UP=2", "UPDATE=78"},
      {"HEATINGPUMP=42", "HEATINGUNIT=41"}, {"INACTIVE=1", "STATE4=4"},
      {"CLOCKDATE_STRING=convert(settime(),$$)+$ - $+convert(setdate(),$$)", "CLOCK_STRING=convert(settime(),$$)"},
  };
  for (const auto& pair : before) {
    const auto first = std::find(PredefinedLines.begin(), PredefinedLines.end(), pair.first);
    const auto second = std::find(PredefinedLines.begin(), PredefinedLines.end(), pair.second);
    ASSERT_NE(first, PredefinedLines.end()) << pair.first;
    ASSERT_NE(second, PredefinedLines.end()) << pair.second;
    // Comparing the iterators checks the first line's position in the list, not its text.
    EXPECT_LT(first, second) << pair.first;
  }
}

// Every line splits at its single "=" into a non-empty name and value, and no
// name is defined twice (a second definition would stop the compile).
void ExpectWellFormedUniqueLines(const std::vector<std::string>& lines) {
  std::set<std::string> names;
  for (const std::string& line : lines) {
    // ASSERT leaves the function at the first line without exactly one '=', so the checks below
    // always split at that single sign.
    ASSERT_EQ(std::count(line.begin(), line.end(), '='), 1) << line;
    const std::size_t equals = line.find('=');
    EXPECT_GT(equals, 0u) << line;
    EXPECT_LT(equals + 1, line.size()) << line;
    // std::set::insert returns false in .second when the name is already present, which flags the
    // duplicate.
    EXPECT_TRUE(names.insert(line.substr(0, equals)).second) << "defined twice: " << line;
    // The only blanks allowed are those inside the "$ - $" literal of the CLOCKDATE_STRING value;
    // a blank anywhere else fails here.
    if (line.find(' ') != std::string::npos) {
      EXPECT_NE(line.find("$ - $"), std::string::npos) << line;
    }
  }
}

TEST_F(PredefinedModule, LinesAreWellFormedAndUnique) { ExpectWellFormedUniqueLines(PredefinedLines); }

TEST_F(PredefinedModule, OldTableReplacesCurrentList) {
  // The older list replaces the current one in place: 160 lines, the version line last.
  LoadOldPredefinedTable();
  ASSERT_EQ(PredefinedLines.size(), 160u);
  const std::pair<std::size_t, const char*> cases[] = {
      {1, "SHUTDOWN=0b01"},     {21, "EOS=65535u16"},       {22, "MONTAG=1"},  {43, "BLINKBLUE=3"},
      {44, "ABSENT=21"},        {85, "PERSON=65"},          {87, "PHONE=66"},  {122, "WINDOW=18"},
      {123, "TinmarAT=32"},     {131, "TinmarSUNCLOUDS=4"}, {132, "ACTIVE=2"}, {141, "STATE8=8"},
      {142, "AUTOSCALE=2"},     {159, "ZOOMGRAF=2"},        {160, OldVersionLine},
  };
  for (const auto& c : cases) EXPECT_EQ(At(c.first), c.second) << "position " << c.first;
  // The older list has the same group structure, with each group shifted by the lines it lacks;
  // its first group is not checked.
  const std::pair<std::size_t, std::size_t> sortedGroups[] = {{44, 122}, {123, 131}, {132, 141}, {142, 159}};
  for (const auto& group : sortedGroups) EXPECT_TRUE(SortedRange(group.first, group.second)) << group.first;
  ExpectWellFormedUniqueLines(PredefinedLines);
  EXPECT_TRUE(RowsMatchFingerprint(PredefinedLines, 0x8f822563a681d4beull));
  // Loading the older list leaves the defined symbols untouched.
  EXPECT_EQ(DefineList, std::vector<std::string>{"WIN32"});
}

TEST_F(PredefinedModule, OldTableLacksTheNewerLinesAndValues) {
  // Copied first, because LoadOldPredefinedTable overwrites PredefinedLines.
  const std::vector<std::string> current = PredefinedLines;
  LoadOldPredefinedTable();
  const std::set<std::string> old(PredefinedLines.begin(), PredefinedLines.end());
  std::set<std::string> onlyCurrent;
  for (const std::string& line : current) {
    // Collects lines present in the current list and absent from the older one, so a name with a
    // different value appears by its current line.
    if (!old.count(line)) onlyCurrent.insert(line);
  }
  const std::set<std::string> expected = {
      "CRLF=tostring(0xd,0xa)", "CR=tostring(0xd)", "LF=tostring(0xa)", "COLORPICK=2", "DATEPICK=3", "HEXA=3",
      "HEXAHEXA=6", "NORMAL=0", "PASSWORD=1", "QUADHEXA=5", "QUADQUAD=4", "TIMEPICK=4", "READ=0", "WRITE=1",
      "CLOCKDATE_STRING=convert(settime(),$$)+$ - $+convert(setdate(),$$)",
      "CLOCK_STRING=convert(settime(),$$)", "DATE_STRING=convert(setdate(),$$)",
      // the names with other values in the older list
      "PERSON=66", "PHONE=65", CurrentVersionLine};
  EXPECT_EQ(onlyCurrent, expected);
}

// A second load gives the same list, not a list derived from the first load.
TEST_F(PredefinedModule, OldTableLoadedTwiceStaysTheOlderList) {
  LoadOldPredefinedTable();
  const std::vector<std::string> once = PredefinedLines;
  LoadOldPredefinedTable();
  EXPECT_EQ(PredefinedLines, once);
  EXPECT_EQ(DefineList, std::vector<std::string>{"WIN32"});
}

// A symbol added before the load survives it, in the same order.
TEST_F(PredefinedModule, OldTableKeepsSymbolsDefinedMeanwhile) {
  DefineList.push_back("DEBUG");
  LoadOldPredefinedTable();
  EXPECT_EQ(DefineList, (std::vector<std::string>{"WIN32", "DEBUG"}));
}

TEST_F(PredefinedModule, InitRestoresStartUpState) {
  LoadOldPredefinedTable();
  AddIndexedPredefine("'x'", 1);
  DefineList.push_back("DEBUG");
  // InitPredefinedModule undoes all three changes: the older list, the import line and the added
  // symbol.
  InitPredefinedModule();
  EXPECT_EQ(PredefinedLines.size(), 177u);
  EXPECT_EQ(PredefinedLines.back(), CurrentVersionLine);
  EXPECT_TRUE(ImportedPredefinedLines.empty());
  EXPECT_EQ(DefineList, std::vector<std::string>{"WIN32"});
}

TEST_F(PredefinedModule, AddIndexedPredefineAppendsImportLines) {
  AddIndexedPredefine("'Licht Küche'", 4);
  AddIndexedPredefine("'Licht Bad'", 4);
  AddIndexedPredefine("'Dimmer'", 12);
  // Lines are appended in call order as "$x_" + index + "=" + text; the same index may repeat, a
  // negative index keeps its sign, and the predefined list stays unchanged.
  AddIndexedPredefine("'Neg'", -1);
  const std::vector<std::string> expected = {"$x_4='Licht Küche'", "$x_4='Licht Bad'", "$x_12='Dimmer'",
                                             "$x_-1='Neg'"};
  EXPECT_EQ(ImportedPredefinedLines, expected);
  EXPECT_EQ(PredefinedLines.size(), 177u);
}

}  // namespace
