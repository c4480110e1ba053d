// Opening the controller file and the editor tables: header, truncation, console line.
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <string>

#include "driver/settings.h"
#include "output/writers.h"
#include "output_file_fixture.h"

namespace {

class OpenOutputFileTest : public OutputFileTest {
 protected:
  // Opens name in the mode over an older, longer file; returns the file and the console text.
  std::string OpenOverOldFile(const std::string& name, int mode, std::string* console) {
    { std::ofstream(directory_ / name) << std::string(500, 'x'); }
    {
      ConsoleCapture printed;
      std::ofstream stream;
      OpenOutputFile(name, stream, mode);
      *console = printed.Text();
    }
    return FileText(name);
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
  Settings.workDir = (directory_ / "missing" / "").string();
  const std::string report =
      "^Datei: " + Settings.workDir + "out\\.txt konnte nicht angelegt werden\n\nEC:8\n VantoComp";
  EXPECT_EXIT(
      {
        std::cout.rdbuf(std::cerr.rdbuf());
        std::ofstream stream;
        OpenOutputFile("out.txt", stream, 0);
      },
      ::testing::ExitedWithCode(8), report);
}

}  // namespace
