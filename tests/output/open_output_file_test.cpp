// Opening the controller file and the editor tables: header, truncation, console line.
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "output/writers.h"
#include "output_file_fixture.h"
#include "program/options.h"

namespace {

class OpenOutputFileTest : public OutputFileTest {
 protected:
  // Opens name in the mode over an older, longer file and closes it; returns the file
  // and the console text. Until it is closed, the old file stays as it was.
  std::string OpenOverOldFile(const std::string& name, int mode, std::string* console) {
    const std::string old(500, 'x');
    { std::ofstream(directory_ / name) << old; }
    ConsoleCapture printed;
    std::ofstream stream;
    OpenOutputFile(name, stream, mode);
    *console = printed.Text();
    EXPECT_EQ(FileText(name), old);
    CloseOutputFile(name, stream);
    EXPECT_EQ(FileNames(), std::vector<std::string>{name}) << "a temporary file was left";
    const std::string text = FileText(name);
    std::filesystem::remove(directory_ / name);
    return text;
  }
};

TEST_F(OpenOutputFileTest, HeaderOnlyInMode0AndTheConsoleNamesTheFile) {
  std::string console;
  EXPECT_EQ(OpenOverOldFile("out.txt", 0, &console),
            "#\n# Eib-Configuration by VantoComp v3.201 (Windows Win32 Version)\n#\n");
  EXPECT_EQ(console, " Datei: \"out.txt\" wurde geschrieben\n");
  EXPECT_EQ(OpenOverOldFile("log.txt", 1, &console), "");
  EXPECT_EQ(console, " Datei: \"log.txt\" wurde geschrieben\n");
}

TEST_F(OpenOutputFileTest, FileNotCreatableNamesTheWholePath) {
  Options.workDir = (directory_ / "missing" / "").string();
  const std::string report =
      "^Datei: " + Options.workDir + "out\\.txt konnte nicht angelegt werden\n\nEC:8\n VantoComp";
  EXPECT_EXIT(
      {
        std::cout.rdbuf(std::cerr.rdbuf());
        std::ofstream stream;
        OpenOutputFile("out.txt", stream, 0);
      },
      ::testing::ExitedWithCode(8), report);
}

}  // namespace
