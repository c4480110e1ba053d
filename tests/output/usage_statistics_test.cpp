// Counting objects into the usage categories and the console table built from the counts.
#include "output/usage_statistics.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "codegen/object_table.h"
#include "diagnostics/message_catalog.h"
#include "driver/compile_state.h"

namespace {

// Every test starts and ends with a reset compile state. The message catalog is rebuilt afterwards
// because one test switches the language.
class UsageStatisticsTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetCompileState(); }
  void TearDown() override {
    ResetCompileState();
    Catalog = CMessageCatalog();
  }

  // Each counted object stays owned by objects_ until the fixture ends, since CountObjectUsage
  // receives only a raw pointer.
  void Count(int kind, int calcType, int times = 1) {
    for (int i = 0; i < times; ++i) {
      objects_.push_back(std::make_unique<SOpObject>());
      objects_.back()->kind = kind;
      objects_.back()->calcType = NEibHelfer::ECalcType(calcType);
      CountObjectUsage(objects_.back().get());
    }
  }

  std::vector<std::unique_ptr<SOpObject>> objects_;
};

// A rule is one blank and 38 signs, the 39 characters of each row of the object table.
const std::string Dashes = " --------------------------------------";
const std::string Equals = " ======================================";

// The left table with the given counts of the twelve categories and the processing objects.
std::vector<std::string> ObjectRows(const std::vector<std::string>& counts, const std::string& processing,
                                    const std::string& sum) {
  // Each name is padded to 30 characters, so a row is 1 + 30 + "| " + a 6-character count = 39
  // characters.
  const char* names[] = {"Schaltuhr                     ", "Timer                         ",
                         "Timebuffer                    ", "String Operationen            ",
                         "TCP/IP/UDP Operationen        ", "Stringsuche                   ",
                         "Flash                         ", "Fliesskommaoperationen        ",
                         "if/else                       ", "Gruppenaddressen              ",
                         "KNX Busoperationen            ", "Stringvariablen               "};
  std::vector<std::string> rows = {Dashes, " Objektnutzung                 | Anzahl", Equals};
  // Counts are matched to names by position. A shorter counts vector yields fewer category rows.
  for (std::size_t i = 0; i < counts.size(); ++i) rows.push_back(" " + std::string(names[i]) + "| " + counts[i]);
  rows.push_back(" Verarbeitungsobjekte          | " + processing);
  rows.push_back(Dashes);
  // The sum is right-aligned under the count column and covers the category counts and the
  // processing objects together.
  rows.push_back("                         Summe | " + sum);
  return rows;
}

std::string Joined(const std::vector<std::string>& rows) {
  std::string text;
  for (const std::string& row : rows) text += row + "\n";
  return text;
}

// All twelve categories are zero, right-aligned in six characters.
const std::vector<std::string> NoCounts(12, "     0");

TEST_F(UsageStatisticsTest, EachObjectCountsOnceInTheFirstCategoryThatTakesIt) {
  Count(79, 0, 2);                             // delay
  Count(0xfff9, 0);                            // afterc
  Count(KindAdd, NEibHelfer::CalcText);        // text result: a string operation
  Count(KindAdd, NEibHelfer::CalcCharacter);
  Count(KindAdd, NEibHelfer::CalcFloat);       // real result: a float operation
  Count(KindAdd, NEibHelfer::CalcUnsigned);    // integer result: no category
  Count(142, NEibHelfer::CalcBit);             // ping
  Count(KindIfThen, 0);
  Count(KindIfElse, 0);
  Count(KindInput, NEibHelfer::CalcBit);
  Count(KindVariable, NEibHelfer::CalcText);   // comobject
  Count(KindGroupAddress, NEibHelfer::CalcBit);
  Count(KindMessageOutput, 0);
  Count(164, 0);                               // timebufferconfig
  Count(126, 0);                               // writeflash
  Count(75, 0);                                // find
  Count(9, 0);                                 // wtime
  // The expected counts are worked from the calls above. Timer is 3 from two delays and one
  // afterc, String Operationen is 2 from text and character results, and if/else is 2. The twelve
  // categories hold 16 objects. The unsigned add and one further object fall through to
  // processing, giving 2. Summe is 16 + 2 = 18, one for each counted object.
  std::vector<std::string> counts = {"     1", "     3", "     1", "     2", "     1", "     1",
                                     "     1", "     1", "     2", "     1", "     1", "     1"};
  EXPECT_EQ(BuildUsageStatistics({}), Joined(ObjectRows(counts, "     2", "    18")));
}

// A kind below zero or at 0x10000 and above lands in no category, even when its low bits equal a
// categorised kind. All four objects go to processing, so the sum is 4.
TEST_F(UsageStatisticsTest, KindsOutsideTheNumberSpaceAreProcessingObjects) {
  Count(-1, 0);
  Count(0x10000, 0);
  Count(0x10000 + 79, 0);  // delay's kind plus 0x10000
  Count(KindUnset, 0);
  EXPECT_EQ(BuildUsageStatistics({}), Joined(ObjectRows(NoCounts, "     4", "     4")));
}

TEST_F(UsageStatisticsTest, WithoutWebElementsEighteenRowsOf39Characters) {
  // Seven "after" objects all go into the second category, Timer.
  Count(136, 0, 7);  // after
  std::vector<std::string> counts = NoCounts;
  counts[1] = "     7";
  const std::string text = BuildUsageStatistics({});
  EXPECT_EQ(text, Joined(ObjectRows(counts, "     0", "     7")));
  std::size_t rows = 0;
  // The loop counts only newline-terminated rows and checks that each is 39 characters long. That
  // makes 3 heading rows, 12 categories, processing, a rule and the sum: 18.
  for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1, ++rows)
    EXPECT_EQ(end - start, 39u);
  EXPECT_EQ(rows, 18u);
}

TEST_F(UsageStatisticsTest, WebElementsStandBesideTheObjectCounts) {
  // "page" gets no row of its own. Its value gives the page count in the sum row, and the sum 4
  // adds only button 3 and pbutton 1.
  const std::map<std::string, int> elements = {{"pbutton", 1}, {"page", 2}, {"button", 3}};
  std::vector<std::string> rows = ObjectRows(NoCounts, "     0", "     0");
  const std::vector<std::string> web = {Dashes,
                                        " Webserverobjekte              | Anzahl",
                                        Equals,
                                        " button                        |      3",
                                        " pbutton                       |      1",
                                        Dashes,
                                        "           Summe (2 Webseiten) |      4"};
  // The seven web rows are joined five blanks to the right of the first seven object rows, in name
  // order.
  for (std::size_t i = 0; i < web.size(); ++i) rows[i] += "     " + web[i];
  EXPECT_EQ(BuildUsageStatistics(elements), Joined(rows));
}

TEST_F(UsageStatisticsTest, WebRowsBelowTheObjectTableStartIn44Blanks) {
  std::map<std::string, int> elements;
  // Sixteen elements make 3 + 16 + 2 = 21 web rows, three more than the 18 object rows.
  for (char c = 'a'; c < 'a' + 16; ++c) elements[std::string("element_") + c] = 1;
  const std::string text = BuildUsageStatistics(elements);
  // Web rows past the object table start with 39 + 5 = 44 blanks, the width of the object row plus
  // the gap. Without a "page" entry the sum row shows 0 pages.
  const std::string lastRows = "\n" + std::string(44, ' ') + Dashes + "\n" + std::string(44, ' ') +
                               "           Summe (0 Webseiten) |     16\n";
  ASSERT_GE(text.size(), lastRows.size());
  EXPECT_EQ(text.substr(text.size() - lastRows.size()), lastRows);
  // element_p is the sixteenth element, so its row falls below the object table.
  EXPECT_NE(text.find("\n" + std::string(44, ' ') + " element_p                     |      1\n"), std::string::npos);
}

TEST_F(UsageStatisticsTest, LabelsFollowTheSelectedLanguage) {
  // Selecting "usa" switches every label to English. The page count still comes from "page", and
  // the sum counts only "text".
  SelectLanguage("usa");
  const std::string text = BuildUsageStatistics({{"page", 1}, {"text", 2}});
  EXPECT_NE(text.find(" Object usage                  | Number     "), std::string::npos);
  EXPECT_NE(text.find(" Time Switch                   |      0"), std::string::npos);
  EXPECT_NE(text.find("                           Sum |      0"), std::string::npos);
  EXPECT_NE(text.find("            Sum (1 webpages) |      2\n"), std::string::npos);
}

TEST(PadTextTest, PadsOnEitherSideAndRefusesATextLongerThanItsField) {
  // true pads on the right and false on the left. A text exactly as wide as its field comes back
  // unchanged.
  EXPECT_EQ(PadText("abc", 6, true), "abc   ");
  EXPECT_EQ(PadText("abc", 6, false), "   abc");
  EXPECT_EQ(PadText("123456", 6, false), "123456");
  // A text one character wider than its field ends the process with exit code 145.
  EXPECT_EXIT(PadText("123456", 5, true), ::testing::ExitedWithCode(145), "");
}

TEST(AddTableCellTest, PadsAnExistingRowOrAppendsANewOne) {
  std::vector<std::string> rows = {"ab"};
  // Row 0 is padded to 4 characters before the cell is added: "ab" becomes "ab  x".
  AddTableCell(rows, 0, "x", 4);
  // An index past the end appends one new row at the end, not at index 5, padded from empty to 3
  // characters: "   y".
  AddTableCell(rows, 5, "y", 3);
  EXPECT_EQ(rows, (std::vector<std::string>{"ab  x", "   y"}));
}

}  // namespace
