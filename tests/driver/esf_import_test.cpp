/*
 * Checks the reading of an ESF export. SplitEsfLine cuts one line into fields. ImportEsf turns
 * accepted lines into address objects appended to a table, records their positions, and fills
 * ImportedAddressMap and ImportedPredefinedLines. A duplicate or short line ends the run. The
 * fixture clears the shared compile state and its own table before and after each test, because
 * the import leaves its results in globals. Death tests run the import in a child process and
 * check only its exit code and stderr.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "codegen/compile_driver.h"
#include "codegen/object_table.h"
#include "driver/compile_state.h"
#include "driver/esf_import.h"
#include "language/compile_context.h"
#include "language/predefined.h"
#include "support/test_support.h"

namespace {

using Lines = std::vector<std::string>;

// The position comes before the first tab, followed by the name, type and priority columns. The
// address 1/0/0 is the source of the names and numbers expected below.
const std::string LightLine = "Zentral.Licht.1/0/0\tLicht Flur\tEIS 1 'Schalten' (1 Bit)\tLow";

class EsfImportTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }

  void Reset() {
    ResetCompileState();
    objects.clear();
    indexes.clear();
  }

  ObjectTable objects;
  // Receives the table positions of the imported objects only, not of objects already there.
  std::vector<int> indexes;
};

struct SSplitCase {
  const char* what;
  std::string line;
  Lines fields;
};

TEST(EsfLineSplitTest, SplitsPositionAtDotsAndColumnsAtTabs) {
  // Dots split only the text before the first tab, and at most three pieces are kept. With a
  // dotted group name, 1/0/3 is lost and every column moves up one place. Double quotes become ^,
  // and carriage returns and empty columns vanish.
  const SSplitCase cases[] = {
      {"regular line", LightLine, {"Zentral", "Licht", "1/0/0", "Licht Flur", "EIS 1 'Schalten' (1 Bit)", "Low"}},
      {"carriage returns dropped", "Z.L.1/0/0\tName\r\tEIS 5 (2 Byte)\tLow\r",
       {"Z", "L", "1/0/0", "Name", "EIS 5 (2 Byte)", "Low"}},
      {"double quotes in the columns", "Z.L.1/0/1\tSay \"hi\"\tEIS \"1\"\t\"Low\"",
       {"Z", "L", "1/0/1", "Say ^hi^", "EIS ^1^", "^Low^"}},
      {"dots in a column stay", "Z.L.1/0/2\tv1.2\tEIS 1 (1 Bit)\tLow",
       {"Z", "L", "1/0/2", "v1.2", "EIS 1 (1 Bit)", "Low"}},
      {"dot in a group name shifts the fields", "Z.L.x.1/0/3\tN\tT\tP", {"Z", "L", "x", "N", "T", "P"}},
      {"empty column dropped", "Z.L.1/0/4\tN\t\tP", {"Z", "L", "1/0/4", "N", "P"}},
      {"more columns than six", "Z.L.1/0/5\tN\tT\tP\tExtra", {"Z", "L", "1/0/5", "N", "T", "P", "Extra"}},
      {"only the dotted position", "Z.L.1/0/6", {"Z", "L", "1/0/6"}},
      // The whole line is taken once as a position piece and once as a column.
      {"project line without tabs", "Projekt Haus", {"Projekt Haus", "Projekt Haus"}},
      {"project line with a dot", "Haus.EG", {"Haus", "EG", "Haus.EG"}},
      {"empty line", "", {}},
      {"line of carriage returns", "\r\r", {}},
  };
  for (const SSplitCase& test : cases) {
    SCOPED_TRACE(test.what);
    EXPECT_EQ(SplitEsfLine(test.line), test.fields);
  }
}

TEST_F(EsfImportTest, ImportedAddressCarriesItsColumns) {
  objects.Append(NewObject());  // something compiled before the import
  // The project line, the blank line and the trailing carriage return add nothing, so one object
  // follows the existing one.
  ImportEsf({"Projekt", "", LightLine + "\r"}, objects, indexes);

  ASSERT_EQ(objects.size(), 2u);
  // The new object's position is 1, because the object appended before the import occupies 0.
  EXPECT_EQ(indexes, std::vector<int>{1});
  const SOpObject* address = objects[1];
  EXPECT_EQ(address->kind, 51);
  // The name quotes the Name column and the address joined by a hyphen. The expression text joins
  // both group columns and the name with dots.
  EXPECT_EQ(address->name, "\"Licht Flur-1/0/0\"");
  EXPECT_EQ(address->exprText, "Zentral.Licht.Licht Flur");
  EXPECT_EQ(address->bitLen, NEibHelfer::BitLen1Bit);
  EXPECT_EQ(address->calcType, NEibHelfer::CalcBit);
  EXPECT_TRUE(address->bitLenFixed);
  EXPECT_TRUE(address->calcTypeFixed);
  EXPECT_FALSE(address->notImported);
  EXPECT_FALSE(address->initialRead);
  EXPECT_TRUE(address->inputs.empty());
  const std::map<std::string, std::string> attributes = {
      {"Hauptgruppe", "Zentral"}, {"Mittelgruppe", "Licht"}, {"Adresse", "1/0/0"},
      {"Name", "Licht Flur"},     {"Typ", "EIS 1 'Schalten' (1 Bit)"}, {"Prio", "Low"}};
  EXPECT_EQ(address->esfAttributes, attributes);
  EXPECT_EQ(ImportedAddressMap.at("\"Licht Flur-1/0/0\""), address);
  // The $x_ suffix matches the EIS number of the Typ column whenever the size is readable.
  EXPECT_EQ(ImportedPredefinedLines, Lines{"$x_1=\"Licht Flur-1/0/0\""});
  // Main group 1 times 2048, plus middle group 0 times 256, plus 0 gives 2048.
  EXPECT_EQ(GroupAddressNumber(address), 2048);
}

TEST_F(EsfImportTest, AddressesAreListedInFileOrderWithTheirDefinitionLines) {
  // The same address under two names is no duplicate, because the quoted names differ, so all
  // three lines stay in file order.
  ImportEsf({"A.B.1/2/3\tWert\tEIS 5 'Wert' (2 Byte)\tLow", "A.B.1/2/3\tOther\tEIS 1 (1 Bit)\tLow",
             "A.B.1/2/4\tWert\tEIS 5 'Wert' (2 Byte)\tLow"},
            objects, indexes);
  EXPECT_EQ(indexes, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(ImportedPredefinedLines,
            (Lines{"$x_5=\"Wert-1/2/3\"", "$x_1=\"Other-1/2/3\"", "$x_5=\"Wert-1/2/4\""}));
  EXPECT_EQ(ImportedAddressMap.size(), 3u);
}

TEST_F(EsfImportTest, UnknownSizeWarnsAndKeepsTheAddress) {
  ConsoleCapture console;
  ImportEsf({"A.B.1/0/0\tOdd\tEIS 1 (3 Kilo)\tLow", "A.B.1/0/1\tNext\tEIS 1 (1 Bit)\tLow"}, objects, indexes);
  // The address with an unreadable size is still imported, with no bit length marked fixed and
  // $x_0 in its definition line.
  EXPECT_EQ(console.Text(), "\n Warnung: Import einer Adresse nicht möglich :>\"Odd-1/0/0\"<\n");
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_EQ(objects[0]->bitLen, NEibHelfer::BitLenNone);
  EXPECT_TRUE(objects[0]->bitLenFixed);
  EXPECT_EQ(ImportedPredefinedLines.front(), "$x_0=\"Odd-1/0/0\"");
}

TEST_F(EsfImportTest, UnknownEisTypeLeavesTheCalculationTypeOpen) {
  // A DPT type still takes its bit length from the parenthesised size, but the calculation type
  // stays open rather than fixed.
  ImportEsf({"A.B.1/0/0\tN\tDPT 1 (1 Bit)\tLow"}, objects, indexes);
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_EQ(objects[0]->bitLen, NEibHelfer::BitLen1Bit);
  EXPECT_EQ(objects[0]->calcType, NEibHelfer::CalcNone);
  EXPECT_FALSE(objects[0]->calcTypeFixed);
  EXPECT_TRUE(objects[0]->bitLenFixed);
}

struct SColumnsCase {
  const char* what;
  std::string line;
};

// Whatever the columns of an accepted line hold, the definition lines the import
// generates are compiled as the compiler's own, so they must compile.
TEST_F(EsfImportTest, DefinitionLinesCompileWhateverTheColumnsHold) {
  using namespace std::string_literals;
  const SColumnsCase cases[] = {
      {"double quotes in the name", "Z.L.1/0/1\tSay \"hi\"\tEIS 1 (1 Bit)\tLow"},
      {"name of a double quote alone", "Z.L.1/0/1\t\"\tEIS 1 (1 Bit)\tLow"},
      {"double quotes in the groups, type and priority", "Z\"a.L\"b.1/0/1\tN\tEIS \"1\" (1 Bit)\t\"Low\""},
      {"NUL bytes beside a double quote", "Z.L.1/0/1\0\tN\0\"\0\tEIS 1 (1 Bit)\tLow"s},
      {"comment marks and a backslash", "Z.L.1/0/1\tN // a /* b \\\tEIS 1 (1 Bit)\tLow"},
      {"unknown size", "Z.L.1/0/1\tN\tEIS 1 (3 Kilo)\tLow"},
  };
  for (const SColumnsCase& test : cases) {
    SCOPED_TRACE(test.what);
    // Console output is moved to stderr. Reaching exit(0) shows that neither the import nor the
    // compile of its lines under the import phase ended the run.
    EXPECT_EXIT(
        {
          std::cout.rdbuf(std::cerr.rdbuf());
          CompileContext.phase = PhaseImport;
          ImportEsf({test.line}, objects, indexes);
          CompileInternalLines(ImportedPredefinedLines, objects);
          std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
  }
}

// The second copy yields the same quoted name, which ends the run with code 3.
TEST_F(EsfImportTest, DuplicateAddressEndsTheRunWith3) {
  EXPECT_EXIT(
      {
        std::cout.rdbuf(std::cerr.rdbuf());
        ImportEsf({LightLine, LightLine}, objects, indexes);
      },
      ::testing::ExitedWithCode(3),
      ::testing::HasSubstr("Doppelte Eib-Variablendefinition von >\"Licht Flur-1/0/0\"<\nID:3\n"));
}

TEST_F(EsfImportTest, MissingColumnIsAnInternalError) {
  // The empty Typ column is dropped by the split, leaving five fields, and the run ends with code
  // 101.
  EXPECT_EXIT(ImportEsf({"A.B.1/0/0\tN\t\tLow"}, objects, indexes), ::testing::ExitedWithCode(101), "");
}

}  // namespace
