// The order of the address table and the file WriteAddressTable writes.
#include "output/address_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "codegen/object_table.h"
#include "language/language_tables.h"
#include "output_file_fixture.h"
#include "program/options.h"

namespace {

using NEibHelfer::EBitLen;
using NEibHelfer::ECalcType;

// One imported address as the ESF columns give it. bitLen and calcType are plain numbers here;
// Import casts them to the enums.
struct SAddress {
  std::string mainGroup;
  std::string middleGroup;
  std::string address;
  std::string name;
  int bitLen;
  int calcType;
};

class AddressTableTest : public OutputFileTest {
 protected:
  // Options is shared by every test, so the sort keys are cleared before and after each test. A
  // key left over would change the order of every later sort and table.
  void SetUp() override {
    OutputFileTest::SetUp();
    Options.sortKeys.clear();
  }
  void TearDown() override {
    Options.sortKeys.clear();
    OutputFileTest::TearDown();
  }

  // Imports the addresses in the given order, as the ESF import would.
  void Import(const std::vector<SAddress>& addresses) {
    // The attributes are keyed by the column names EsfColumns returns, so a sort key that reads a
    // column finds these values.
    const std::vector<std::string>& columns = EsfColumns();
    for (const SAddress& entry : addresses) {
      SOpObject* object = NewObject();
      object->kind = KindGroupAddress;
      object->bitLen = EBitLen(entry.bitLen);
      object->calcType = ECalcType(entry.calcType);
      // The object name is the quoted "name-address", so equal ESF names still give different
      // object names. Sorted strips the quotes again.
      object->name = "\"" + entry.name + "-" + entry.address + "\"";
      object->esfAttributes = {{columns[EsfMainGroup], entry.mainGroup},
                               {columns[EsfMiddleGroup], entry.middleGroup},
                               {columns[EsfAddress], entry.address},
                               {columns[EsfName], entry.name},
                               {columns[EsfType], ""},
                               {columns[EsfPriority], "Low"}};
      // The position is taken before Append, so indexes_ lists the imported objects in import
      // order, as WriteAddressTable is given them.
      indexes_.push_back(static_cast<int>(objects_.size()));
      objects_.Append(object);
    }
  }

  // The names ("name-address") in the order the keys give.
  std::vector<std::string> Sorted(const std::vector<int>& keys) {
    // A copy of the pointers is sorted, so objects_ keeps import order and every case starts from
    // it.
    std::vector<const SOpObject*> addresses(objects_.begin(), objects_.end());
    SortAddressObjects(addresses, keys);
    std::vector<std::string> names;
    // substr(1, size - 2) drops the first and last characters, the quotes: "\"Bad-1/0/5\"" is 11
    // characters and gives the 9 of Bad-1/0/5.
    for (const SOpObject* object : addresses) names.push_back(object->name.substr(1, object->name.size() - 2));
    return names;
  }

  ObjectTable objects_;
  std::vector<int> indexes_;
};

using Names = std::vector<std::string>;

struct SSortCase {
  const char* what;
  std::vector<int> keys;
  Names order;
};

// Keys are applied in turn, and ties keep the order they had, so the last key in the list decides
// first. For {4, 6} the names order the list, and main groups only separate equal names. A
// positive key sorts ascending and a negative one sorts descending on the same column: 1 is the
// object name, 2 the bit length, 3 the calculation type, 4 the main group, 5 the middle group, 6
// the name, and 7 to 9 the three numbers of the address.
TEST_F(AddressTableTest, SortKeysInTurnLastKeyDecides) {
  Import({{"Keller", "Licht", "1/0/5", "Bad", 1, 1},
          {"Dach", "Licht", "0/0/2", "Flur", 5, 4},
          {"Dach", "Heizung", "1/0/0", "Bad", 1, 1},
          {"Keller", "Heizung", "0/0/1", "Flur", 4, 2},
          {"Dach", "Licht", "2/7/0", "Bad", 7, 3}});
  // For 8 then 7 the main numbers are 1, 0, 1, 0, 2. The two with main 0 both have middle 0, so
  // import order keeps 0/0/2 before 0/0/1.
  const SSortCase cases[] = {
      {"no keys: import order", {}, {"Bad-1/0/5", "Flur-0/0/2", "Bad-1/0/0", "Flur-0/0/1", "Bad-2/7/0"}},
      {"4 then 6: by name, ties by main group, then import order",
       {4, 6},
       {"Bad-1/0/0", "Bad-2/7/0", "Bad-1/0/5", "Flur-0/0/2", "Flur-0/0/1"}},
      {"-1: object names descending", {-1}, {"Flur-0/0/2", "Flur-0/0/1", "Bad-2/7/0", "Bad-1/0/5", "Bad-1/0/0"}},
      {"2: bit length", {2}, {"Bad-1/0/5", "Bad-1/0/0", "Flur-0/0/1", "Flur-0/0/2", "Bad-2/7/0"}},
      {"-3: calculation type descending", {-3}, {"Flur-0/0/2", "Bad-2/7/0", "Flur-0/0/1", "Bad-1/0/5", "Bad-1/0/0"}},
      {"5: middle group name", {5}, {"Bad-1/0/0", "Flur-0/0/1", "Bad-1/0/5", "Flur-0/0/2", "Bad-2/7/0"}},
      {"8 then 7: main group number, ties by middle group number",
       {8, 7},
       {"Flur-0/0/2", "Flur-0/0/1", "Bad-1/0/5", "Bad-1/0/0", "Bad-2/7/0"}},
      {"9: subgroup number", {9}, {"Bad-1/0/0", "Bad-2/7/0", "Flur-0/0/1", "Flur-0/0/2", "Bad-1/0/5"}},
  };
  // All cases run in one test, so SCOPED_TRACE puts the case's text into any failure message.
  for (const SSortCase& test : cases) {
    SCOPED_TRACE(test.what);
    EXPECT_EQ(Sorted(test.keys), test.order);
  }
}

TEST_F(AddressTableTest, DescendingSortKeepsEqualNamesInImportOrder) {
  Import({{"A", "B", "0/0/1", "Same", 1, 1}, {"A", "B", "0/0/3", "Other", 1, 1}, {"A", "B", "0/0/2", "Same", 1, 1}});
  // For -6, "Same" comes before "Other", and the two "Same" entries keep import order, 0/0/1
  // before 0/0/2. Descending reverses the key, not the ties.
  EXPECT_EQ(Sorted({-6}), (Names{"Same-0/0/1", "Same-0/0/2", "Other-0/0/3"}));
}

TEST_F(AddressTableTest, NumericColumnsCompareNumbersNotTexts) {
  Import({{"", "", "0/0/1", "a", 1, 1}, {"", "", "1/0/0", "b", 1, 1}, {"", "", "0/0/2", "c", 1, 1}});
  // As numbers the main groups are 0, 1 and 0, which gives a, c, b. For -9 the subgroups 1, 0 and
  // 2 order as c, a, b.
  EXPECT_EQ(Sorted({7}), (Names{"a-0/0/1", "c-0/0/2", "b-1/0/0"}));
  EXPECT_EQ(Sorted({-9}), (Names{"c-0/0/2", "a-0/0/1", "b-1/0/0"}));
  // 10 sorts after 9 as a number.
  Import({{"", "", "0/0/10", "d", 1, 1}, {"", "", "0/0/9", "e", 1, 1}});
  // Compared as text, "10" would sort before "9". As numbers, the subgroups of the five objects
  // are 1, 0, 2, 10 and 9, and 10 ends the list.
  EXPECT_EQ(Sorted({9}).back(), "d-0/0/10");
}

TEST_F(AddressTableTest, SortKeyWithoutColumnIsInternalError123) {
  Import({{"A", "B", "0/0/1", "x", 1, 1}});
  // Keys 0 and 10 name no column in either sign, and the sort ends the run with exit code 123.
  EXPECT_EXIT(Sorted({0}), ::testing::ExitedWithCode(123), "");
  EXPECT_EXIT(Sorted({10}), ::testing::ExitedWithCode(123), "");
}

const std::string TableHeader =
    "#\n# Eib-ETS3 Adresses imported by VantoComp v3.201 (Windows Win32 Version)\n#\n"
    "# Name \t BitLen \t Datatype \t MainGroup\t MiddleGroup\t Name \tAdress-Main \tAdress-Middle \tAdress-Under \n";

TEST_F(AddressTableTest, WritesHeaderAndSortedLinesAndKeepsTheKeys) {
  Import({{"Zentral", "Licht", "1/0/0", "Licht Flur", 1, 1}, {"Zentral", "Heizung", "2/1/10", "Temperatur", 5, 4}});
  { std::ofstream(directory_ / "adressen.txt") << "left by an earlier run, longer than the new table will be\n"; }
  // -7 sorts by main group number, descending, so 2/1/10 comes before 1/0/0.
  Options.sortKeys = {-7};
  {
    ConsoleCapture console;
    EXPECT_TRUE(WriteAddressTable(indexes_, objects_, "adressen.txt"));
    EXPECT_EQ(console.Text(), " Datei: \"adressen.txt\" wurde geschrieben\n");
  }
  // In the expected lines, bit length 5 is written as 16 and bit length 1 as 01. Calculation type
  // 4 is written as f and type 1 as b. The address is split into three tab-separated numbers after
  // an empty column.
  const std::string sorted = TableHeader +
                             "\"Temperatur-2/1/10\"\t16\tf\tZentral\tHeizung\tTemperatur\t\t2\t1\t10\n"
                             "\"Licht Flur-1/0/0\"\t01\tb\tZentral\tLicht\tLicht Flur\t\t1\t0\t0\n";
  EXPECT_EQ(FileText("adressen.txt"), sorted);
  // The table written again after the passes replaces this one and keeps its order.
  EXPECT_EQ(Options.sortKeys, std::vector<int>{-7});
  {
    ConsoleCapture quiet;
    WriteAddressTable(indexes_, objects_, "adressen.txt");
  }
  EXPECT_EQ(FileText("adressen.txt"), sorted);
}

TEST_F(AddressTableTest, NoAddressesGiveTheHeaderAlone) {
  {
    ConsoleCapture quiet;
    WriteAddressTable({}, objects_, "leer.txt");
  }
  EXPECT_EQ(FileText("leer.txt"), TableHeader);
}

TEST_F(AddressTableTest, ErrorsWhileWriting) {
  Import({{"A", "B", "1/0/0", "x", 1, 1}, {"A", "B", "1/0/0", "y", 1, 1}});
  // Two imported objects with the same address 1/0/0 end the run with 103. A folder that does not
  // exist ends it with 8, and the two-part address 1/2 ends it with 9.
  EXPECT_EXIT(WriteAddressTable(indexes_, objects_, "doppelt.txt"), ::testing::ExitedWithCode(103), "");
  EXPECT_EXIT(WriteAddressTable({0}, objects_, "fehlt/a.txt"), ::testing::ExitedWithCode(8), "");
  Import({{"A", "B", "1/2", "kurz", 1, 1}});
  EXPECT_EXIT(WriteAddressTable({2}, objects_, "kurz.txt"), ::testing::ExitedWithCode(9), "");
}

// A file that cannot take the lines (a full disk) must not be announced as written.
TEST_F(AddressTableTest, AFileThatCannotTakeTheLinesIsError8) {
  // The device opens, but writing to it fails for lack of space, so the table is created and its
  // lines cannot be stored.
  if (!std::ifstream("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  Import({{"A", "B", "1/0/0", "x", 1, 1}});
  // workDir is put in front of the file name, so "full" becomes /dev/full, the name the report
  // shows.
  Options.workDir = "/dev/";
  // In the child the console is pointed at the error stream, which EXPECT_EXIT matches. The ^
  // anchors the report at the start, so no announcement of a written file came first.
  EXPECT_EXIT(
      {
        std::cout.rdbuf(std::cerr.rdbuf());
        WriteAddressTable(indexes_, objects_, "full");
      },
      ::testing::ExitedWithCode(8), "^Datei: /dev/full konnte nicht angelegt werden\n\nEC:8\n");
}

// The report goes to the console; the death test reads it on the error stream.
TEST_F(AddressTableTest, FileNotCreatableNamesTheFileWithoutWorkingDirectory) {
  // The report names the file as it was passed, without the working directory. The regex escapes
  // the dot and goes on into the closing line.
  EXPECT_EXIT(
      {
        std::cout.rdbuf(std::cerr.rdbuf());
        WriteAddressTable({}, objects_, "fehlt/a.txt");
      },
      ::testing::ExitedWithCode(8), "^Datei: fehlt/a\\.txt konnte nicht angelegt werden\n\nEC:8\n VantoComp wurde");
}

}  // namespace
