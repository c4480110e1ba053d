// The predefined-variables file written for --predef.
#include "output/predefined_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "language/predefined.h"
#include "output_file_fixture.h"
#include "program/options.h"

namespace {

// Every expected file below is this header followed by one name, tab, value line per definition.
// The header names the program and version that the fixture sets, then a column line.
const std::string FileHeader =
    "#\n# Eib-ETS3 Predefined Variables included in VantoComp v3.201 (Windows Win32 Version)\n#\n# Name \t Value\n";

class PredefinedFileTest : public OutputFileTest {
 protected:
  // Writes the lines and returns the file; the console text goes to `console`.
  std::string Write(const std::vector<std::string>& lines, std::string* console = nullptr) {
    // The capture starts before the write so that it collects the announcement that
    // WritePredefinedVariables prints. Its text is read only after the call returns.
    ConsoleCapture printed;
    EXPECT_TRUE(WritePredefinedVariables("pre.txt", lines));
    if (console != nullptr) *console = printed.Text();
    return FileText("pre.txt");
  }
};

struct SDefinitionCase {
  std::string line;
  std::string written;
};

// The name ends at the first '='. Further '=' signs right after it are skipped, so "A==1" gives A
// and 1. The value then stops at the next '=', so "A=B=C" gives A and B.
TEST_F(PredefinedFileTest, NameAndValueOfEachLine) {
  const SDefinitionCase cases[] = {
      {"A=1", "A\t1\n"},
      {"A=B=C", "A\tB\n"},
      {"A==1", "A\t1\n"},
      {"CLOCKDATE_STRING=convert(settime(),$$)+$ - $+convert(setdate(),$$)",
       "CLOCKDATE_STRING\tconvert(settime(),$$)+$ - $+convert(setdate(),$$)\n"},
  };
  for (const SDefinitionCase& test : cases) {
    SCOPED_TRACE(test.line);
    EXPECT_EQ(Write({test.line}), FileHeader + test.written);
  }
}

TEST_F(PredefinedFileTest, WholeListInOrderAndTheConsoleLine) {
  std::string console;
  { std::ofstream(directory_ / "pre.txt") << std::string(2000, 'x'); }
  EXPECT_EQ(Write({"PI=3.141592653590f32", "CR=tostring(0xd)", "VantoCompVersion=3.201f32"}, &console),
            FileHeader + "PI\t3.141592653590f32\nCR\ttostring(0xd)\nVantoCompVersion\t3.201f32\n");
  // Unlike the controller-file announcement, this console line ends without a line end.
  EXPECT_EQ(console, " Datei: \"pre.txt\" wurde geschrieben");
  // An empty list still writes the header.
  EXPECT_EQ(Write({}), FileHeader);
}

TEST_F(PredefinedFileTest, TheLanguagesListWritesWithoutError) {
  const std::string file = Write(PredefinedLines);
  // The language's own list must start with SHUTDOWN right after the header and must hold a
  // VantoCompVersion line somewhere after it.
  EXPECT_EQ(file.find(FileHeader + "SHUTDOWN\t0b01\n"), 0u);
  EXPECT_NE(file.find("\nVantoCompVersion\t"), std::string::npos);
}

TEST_F(PredefinedFileTest, LineWithoutNameOrValueIsInternalError122) {
  // Each bad line follows a good one. An empty value, empty name, missing '=', empty line or lone
  // '=' each ends the run with code 122.
  for (const std::string line : {"A=", "=A", "A", "", "="}) {
    SCOPED_TRACE(line);
    EXPECT_EXIT(Write({"OK=1", line}), ::testing::ExitedWithCode(122), "");
  }
}

// A file that cannot take the lines (a full disk) must not be announced as written.
TEST_F(PredefinedFileTest, AFileThatCannotTakeTheLinesIsError8) {
  // Every write to /dev/full fails for lack of space. Systems without that device skip the test.
  if (!std::ifstream("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  // The work directory is put in front of the file name, so the file written is /dev/full.
  Options.workDir = "/dev/";
  EXPECT_EXIT(
      {
        std::cout.rdbuf(std::cerr.rdbuf());
        WritePredefinedVariables("full", {"A=1"});
      },
      ::testing::ExitedWithCode(8), "^Datei: /dev/full konnte nicht angelegt werden\n\nEC:8\n");
}

TEST_F(PredefinedFileTest, FileNotCreatableNamesTheWholePath) {
  Options.workDir = (directory_ / "missing" / "").string();
  // The "missing" subdirectory is never created, so the open fails. The report names work
  // directory plus file name, and the dot is escaped because the pattern is a regular expression.
  const std::string report = "^Datei: " + Options.workDir + "pre\\.txt konnte nicht angelegt werden\n\nEC:8\n";
  EXPECT_EXIT(
      {
        std::cout.rdbuf(std::cerr.rdbuf());
        WritePredefinedVariables("pre.txt", {"A=1"});
      },
      ::testing::ExitedWithCode(8), report);
}

}  // namespace
