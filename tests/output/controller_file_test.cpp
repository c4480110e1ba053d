// The controller file: web block, configuration lines from the settings, object
// records, the console report, and the checks that end the run while it is written.
#include "output/controller_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "codegen/object_table.h"
#include "diagnostics/console.h"
#include "output/usage_statistics.h"
#include "output/writers.h"
#include "output_file_fixture.h"
#include "program/configuration.h"
#include "program/options.h"

namespace {

// The lines of the default settings between "MOS:" and the end of the configuration.
const std::string DefaultTail = "# \nIFT:0x00\nLNG:11.07\nLAT:49.68\nTTO:150\n";
// DefaultHead followed by DefaultTail is the whole configuration that the default settings give,
// and the cases below build their lines from these two parts.
const std::string DefaultHead =
    "LOG:1\nBRK:20\nRFM:250\nRFR:15\nPRR:60000\nXWS:1\nUPR:4806\nUPT:4807\nTCS:4809\nMOS:502\n";

class ControllerFileTest : public OutputFileTest {
 protected:
  // The writers read the global Options, Configuration and Console. They are reset before the base
  // SetUp and again after the base TearDown, so no test sees another test's settings or console
  // state.
  void SetUp() override {
    Options = SCompilerOptions();
    Configuration = SProgramConfiguration();
    Console = SConsole();
    OutputFileTest::SetUp();
  }
  void TearDown() override {
    OutputFileTest::TearDown();
    Options = SCompilerOptions();
    Configuration = SProgramConfiguration();
    Console = SConsole();
  }

  SOpObject* AddConstant(const std::string& name, const std::string& valueText) {
    // owned_ keeps the object alive for the whole test, and objects_ gets the raw pointer.
    // tableIndex is its position, which the expected OBJ numbers count up from 0.
    owned_.push_back(std::make_unique<SOpObject>());
    SOpObject* object = owned_.back().get();
    object->kind = KindConstant;
    object->bitLen = NEibHelfer::BitLen8Bit;
    object->calcType = NEibHelfer::CalcUnsigned;
    object->name = name;
    object->valueText = valueText;
    object->tableIndex = static_cast<int>(objects_.size());
    objects_.Append(object);
    return object;
  }

  // Writes the file and returns it; the console text goes to *console.
  std::string Write(std::string* console = nullptr, const std::vector<std::string>& webRecords = {}) {
    {
      // The capture and the stream both end at the closing brace. So the console is read while it
      // is still captured, and the file is flushed and closed before FileText reads it.
      ConsoleCapture printed;
      std::ofstream stream(directory_ / "out.txt");
      // The web records go into the same stream first, so in the file they stand before the
      // configuration lines.
      WriteWebServerLines(webRecords, stream);
      WriteControllerFile(objects_, stream);
      if (console) *console = printed.Text();
    }
    return FileText("out.txt");
  }

  std::string ConsolePath() const { return (directory_ / "console.txt").string(); }

  ObjectTable objects_;
  std::vector<std::unique_ptr<SOpObject>> owned_;
};

TEST_F(ControllerFileTest, DefaultSettingsWithoutObjects) {
  std::string console;
  // Without objects the file is just the default configuration and one closing newline. The
  // console opens with the four ports and closes with a sum of 0 and a share of 0 %.
  EXPECT_EQ(Write(&console), DefaultHead + DefaultTail + "\n");
  const std::string ports =
      "\n"
      " Setze UDP Eingangsport auf:     4806\n"
      " Setze UDP Ausgangssport auf:    4807\n"
      " Setze TCP Port auf:             4809\n"
      " Setze ModBusTCP Port auf:       502\n";
  ASSERT_EQ(console.substr(0, ports.size()), ports);
  const std::string end = "                         Summe |      0\n\n Genutzte Objekte Vanto     0 %.";
  // If the console were shorter than the expected end, console.size() - end.size() would wrap
  // around and substr would throw std::out_of_range, so ASSERT_GE stops the test first.
  ASSERT_GE(console.size(), end.size());
  EXPECT_EQ(console.substr(console.size() - end.size()), end);
}

TEST_F(ControllerFileTest, WebRecordsStandBetweenTwoEmptyLines) {
  // One empty line comes before the web records and one after them; then the configuration follows
  // unchanged.
  EXPECT_EQ(Write(nullptr, {"W:01", "W:02"}), "\nW:01\nW:02\n\n" + DefaultHead + DefaultTail + "\n");
}

TEST_F(ControllerFileTest, ObjectRecordsAreNumberedAndCounted) {
  // These are eleven constants named "0" to "10" with value texts such as "10u08". The DEF lines
  // show the value without the suffix.
  for (int i = 0; i < 11; ++i) AddConstant(std::to_string(i), std::to_string(i) + "u08");
  std::string console;
  const std::string file = Write(&console);
  // Two empty lines follow TTO before the first record. Each record starts after an empty line
  // with OBJ and the index in four lowercase hex digits.
  const std::string firstRecords = "TTO:150\n\n\nOBJ:0x0000\nNAM:0\nTYP:0x0006\nLEN:0x0004\nCAL:0x0002\nDEF:0"
                                   "\n\nOBJ:0x0001\nNAM:1\n";
  EXPECT_NE(file.find(firstRecords), std::string::npos);
  // Index 10 is written as 0x000a, and the file ends with the last record's DEF line and one
  // newline.
  const std::string lastRecord = "\n\nOBJ:0x000a\nNAM:10\nTYP:0x0006\nLEN:0x0004\nCAL:0x0002\nDEF:10\n";
  ASSERT_GE(file.size(), lastRecord.size());
  EXPECT_EQ(file.substr(file.size() - lastRecord.size()), lastRecord);
  // The console counts the 11 objects and shows their share with three significant digits.
  EXPECT_NE(console.find(" Verarbeitungsobjekte          |     11\n"), std::string::npos);
  EXPECT_NE(console.find("\n Genutzte Objekte Vanto 0.0168 %."), std::string::npos);
}

// Thousands of records go to the file in several writes; none is lost or doubled
// where one write ends and the next begins.
TEST_F(ControllerFileTest, ManyRecordsWholeAndInOrder) {
  // The long names make the records add up to a large file. The exact compare of the whole text
  // proves that each of the 6000 records arrives once and in order.
  std::string records;
  for (int i = 0; i < 6000; ++i) {
    const std::string name = "constant_with_a_long_name_" + std::to_string(i);
    // i % 200 keeps every value below 200, so every value text carries the same u08 suffix.
    AddConstant(name, std::to_string(i % 200) + "u08");
    char index[16];
    // %04x gives the same four lowercase hex digits as the OBJ lines; for example, 5999 gives
    // 176f.
    std::snprintf(index, sizeof index, "%04x", static_cast<unsigned>(i));
    records += std::string("\n\nOBJ:0x") + index + "\nNAM:" + name + "\nTYP:0x0006\nLEN:0x0004\nCAL:0x0002\nDEF:" +
               std::to_string(i % 200);
  }
  EXPECT_EQ(Write(), DefaultHead + DefaultTail + records + "\n");
}

TEST_F(ControllerFileTest, ShareOfTheMaximumHasThreeSignificantDigits) {
  // The share is right-aligned in five characters, as the expected texts show: 0 becomes four
  // spaces and 0, and 1.89 gets one leading space.
  for (int i = 0; i < 1234; ++i) AddConstant("c", "1");
  std::string console;
  Write(&console);
  EXPECT_NE(console.find("\n Genutzte Objekte Vanto  1.89 %."), std::string::npos);
}

struct SConfigurationCase {
  const char* what;
  void (*apply)();
  std::string lines;  // the configuration lines written for it
};

TEST_F(ControllerFileTest, ConfigurationLinesFromTheSettings) {
  const std::vector<std::string> modBusGroup = {"10.0.0.1", "1", "3", "40", "1.5", "\t0x0a03", "2", "4"};
  // apply is a plain function pointer, so the lambdas cannot capture anything. modBus is static so
  // that a captureless lambda can still reach it.
  static std::vector<std::string> modBus;
  modBus = modBusGroup;
  // These are sixteen entries, the same eight twice, and the writer turns them into two identical
  // blocks of MBD to MBL lines. The tab in "\t0x0a03" is kept as it stands.
  modBus.insert(modBus.end(), modBusGroup.begin(), modBusGroup.end());
  const std::string modBusLines = "MBD:10.0.0.1\nMBS:1\nMBF:3\nMBA:40\nMBK:1.5\nMBA:\t0x0a03\nMBT:2\nMBL:4\n";
  const SConfigurationCase cases[] = {
      {"logging off, short rate right-aligned",
       [] {
         // With lanLogging off the LOG line is left out, and a PRR value of 100 is right-aligned
         // to five characters.
         Options.lanLogging = false;
         Configuration.performance = {"1", "20", "1", "100", "95000"};
       },
       "BRK:1\nRFM:20\nRFR:1\nPRR:  100\nXWS:1\nUPR:4806\nUPT:4807\nTCS:4809\nMOS:502\n" + DefaultTail},
      {"two ModBus groups", [] { Configuration.modBusTcp = modBus; }, DefaultHead + modBusLines + modBusLines + DefaultTail},
      {"NTP and FTP",
       [] {
         // The NTP entry "1" adds SNC:1, and the six FTP entries become FSR to FTL in the same
         // order, all after the "# " line.
         Configuration.ntp = {"1"};
         Configuration.ftp = {"ftp.example.org", "vanto", "geheim", "/log", "86400", "3000"};
       },
       DefaultHead +
           "# \nSNC:1\nFSR:ftp.example.org\nFNM:vanto\nFPW:geheim\nFDR:/log\nFTO:86400\nFTL:3000\nIFT:0x00\n"
           "LNG:11.07\nLAT:49.68\nTTO:150\n"},
      {"an FTP timeout that is no number is not range-checked",
       [] { Configuration.ftp = {"s", "n", "p", "d", "lange", "x"}; },
       DefaultHead + "# \nFSR:s\nFNM:n\nFPW:p\nFDR:d\nFTO:lange\nFTL:x\nIFT:0x00\nLNG:11.07\nLAT:49.68\nTTO:150\n"},
      {"interface GM: no serial block",
       [] {
         // Interface GM writes IFT:0x02 and no serial block, even though serial entries are set.
         Options.busInterface = "GM";
         Configuration.rs232 = {"9600", "8", "1", "0", "0"};
       },
       DefaultHead + "# \nIFT:0x02\nLNG:11.07\nLAT:49.68\nTTO:150\n"},
      {"interface address with serial block, blanks removed",
       [] {
         // An address as the interface writes IFT:0x01 with the address. The serial block then
         // follows between empty lines, with spaces, tabs and carriage returns taken out of each
         // entry, so "96 00" becomes 9600.
         Options.busInterface = "192.168.1.5";
         Configuration.rs232 = {"96 00", "\t8", "1\r", "1", " 2 "};
       },
       DefaultHead + "# \nIFT:0x01:192.168.1.5\n\nBPS:9600\nDTB:8\nSTB:1\nPAR:1\nFLC:2\n\nLNG:11.07\nLAT:49.68\nTTO:150\n"},
      {"interface address without serial entries", [] { Options.busInterface = "10.0.0.2"; },
       DefaultHead + "# \nIFT:0x01:10.0.0.2\nLNG:11.07\nLAT:49.68\nTTO:150\n"},
      {"location with six significant digits, timeout, mail",
       [] {
         // Longitude 8.123456789 is written with six significant digits as 8.12346. A bus timeout
         // of 0 gives TTO:0, and the five mail entries follow as ADR to MTS.
         Configuration.longitude = 8.123456789;
         Configuration.latitude = -47.25;
         Options.busTimeout = 0;
         Configuration.mailConf = {"a", "b", "c", "d", "e"};
       },
       DefaultHead + "# \nIFT:0x00\nLNG:8.12346\nLAT:-47.25\nTTO:0\nADR:a\nMSR:b\nMNM:c\nMPW:d\nMTS:e\n"},
  };
  for (const SConfigurationCase& c : cases) {
    // Each case starts from default settings. The reset clears workDir too, so it is set back to
    // the test folder before apply.
    Options = SCompilerOptions();
    Configuration = SProgramConfiguration();
    Console = SConsole();
    Options.workDir = directory_.string() + "/";
    c.apply();
    EXPECT_EQ(Write(), c.lines + "\n") << c.what;
  }
}

TEST_F(ControllerFileTest, ModBusAnnouncedOnTheConsole) {
  // Eight entries make one group, and the console announces it right after the port lines.
  Configuration.modBusTcp = std::vector<std::string>(8, "1");
  std::string console;
  Write(&console);
  EXPECT_NE(console.find(" Setze ModBusTCP Port auf:       502\n Schreibe ModBus Konfiguration\n ---"), std::string::npos);
}

struct SErrorCase {
  const char* what;
  void (*apply)();
  int code;
  std::string report;  // the console from the error on
};

// Builds the closing part of the console for an application error: the message, the exit code, and
// the line saying that the run ended with an error.
std::string ApplicationReport(const std::string& message, int code) {
  return "\n \n!! Anwendungsfehler !!\n  " + message + "\n EC:" + std::to_string(code) +
         "\n\n VantoComp wurde mit Fehler beendet.\n";
}

TEST_F(ControllerFileTest, ValuesOnlyTheControllerChecksEndTheRun) {
  // Each case breaks one setting that the controller writer checks. The FTP timeout 59 is one
  // below [60:86400], and the telegram count 30001 is one above [3000:30000]. A ModBus count of 12
  // is not a multiple of eight and is reported as an internal error, not an application error.
  const SErrorCase cases[] = {
      {"ModBus entries not a multiple of eight", [] { Configuration.modBusTcp = std::vector<std::string>(12, "1"); }, 148,
       "\n Internal Error\n Please report this bug\n EC:148\n\n VantoComp wurde mit Fehler beendet.\n"},
      {"NTP", [] { Configuration.ntp = {"2"}; }, 92, ApplicationReport("Sync NTP Konfiguration ungültig: >2<", 92)},
      {"FTP timeout too small", [] { Configuration.ftp = {"s", "n", "p", "d", "59", "3000"}; }, 99,
       ApplicationReport(
           "FTP Parameter Timeout ungültig: Vorgabewert zu klein für gegebenen Datentyp [60:86400]", 99)},
      {"FTP telegrams too large", [] { Configuration.ftp = {"s", "n", "p", "d", "60", "30001"}; }, 100,
       ApplicationReport(
           "FTP Parameter Telegrams ungültig: Vorgabewert zu groß für gegebenen Datentyp [3000:30000]", 100)},
      {"baud rate", [] { Configuration.rs232 = {"9601", "8", "1", "0", "0"}; }, 69,
       ApplicationReport("Baudrate der RS232 Konfiguration ungültig: >9601<", 69)},
      {"data bits", [] { Configuration.rs232 = {"0", "9", "1", "0", "0"}; }, 70,
       ApplicationReport("Datenbits der RS232 Konfiguration ungültig: >9<", 70)},
      {"stop bits", [] { Configuration.rs232 = {"0", "5", "0", "0", "0"}; }, 71,
       ApplicationReport("Stopbits der RS232 Konfiguration ungültig: >0<", 71)},
      {"parity", [] { Configuration.rs232 = {"0", "5", "2", "2", "0"}; }, 72,
       ApplicationReport("Parität der RS232 Konfiguration ungültig: >2<", 72)},
      {"flow control", [] { Configuration.rs232 = {"0", "5", "2", "0", "3"}; }, 73,
       ApplicationReport("RTS/CTS Steuerung der RS232 Konfiguration ungültig: >3<", 73)},
  };
  for (const SErrorCase& c : cases) {
    Options = SCompilerOptions();
    Configuration = SProgramConfiguration();
    Console = SConsole();
    // Each case resets the settings and sets an address as the interface, so the serial entries
    // are checked. programName is the name the report's last line shows.
    Console.programName = "VantoComp";
    Options.busInterface = "10.0.0.2";
    c.apply();
    const std::string path = ConsolePath();
    // The child sends its console into console.txt and exits; the parent reads the file
    // afterwards. The empty regex leaves the whole check to the compare below.
    EXPECT_EXIT(
        {
          std::ofstream stream(directory_ / "out.txt");
          RedirectConsoleInto(path);
          WriteControllerFile(objects_, stream);
        },
        ::testing::ExitedWithCode(c.code), "")
        << c.what;
    // Only the tail is compared, since the port lines and other output come before the error.
    const std::string console = FileText("console.txt");
    ASSERT_GE(console.size(), c.report.size()) << c.what;
    EXPECT_EQ(console.substr(console.size() - c.report.size()), c.report) << c.what;
  }
}

TEST_F(ControllerFileTest, MoreObjectsThanTheControllerHoldsIsError29) {
  // With room for three objects, three records are written, the last being OBJ:0x0002. A fourth
  // object ends the run with 29.
  Options.maxObjects = 3;
  for (int i = 0; i < 3; ++i) AddConstant("c", "1");
  std::string console;
  EXPECT_NE(Write(&console).find("OBJ:0x0002"), std::string::npos);
  AddConstant("c", "1");
  const std::string path = ConsolePath();
  EXPECT_EXIT(
      {
        std::ofstream stream(directory_ / "out.txt");
        RedirectConsoleInto(path);
        WriteControllerFile(objects_, stream);
      },
      ::testing::ExitedWithCode(29), "");
  EXPECT_NE(FileText("console.txt").find(ApplicationReport("Eibprogramm übersteigt die maximale Anzahl der Objekte", 29)),
            std::string::npos);
}

// A default-constructed ofstream is not open. Both writers end with 8 and a report that names no
// file, and the exact compare shows that nothing was printed before it.
TEST_F(ControllerFileTest, AStreamThatIsNotOpenIsError8) {
  const std::string path = ConsolePath();
  const std::string report = "Datei konnte nicht angelegt werden\n\nEC:8\n VantoComp wurde mit Fehler beendet.\n";
  EXPECT_EXIT(
      {
        std::ofstream stream;
        RedirectConsoleInto(path);
        WriteWebServerLines({}, stream);
      },
      ::testing::ExitedWithCode(8), "");
  EXPECT_EQ(FileText("console.txt"), report);
  EXPECT_EXIT(
      {
        std::ofstream stream;
        RedirectConsoleInto(path);
        WriteControllerFile(objects_, stream);
      },
      ::testing::ExitedWithCode(8), "");
  EXPECT_EQ(FileText("console.txt"), report);
}

// A file that cannot take what is written (a full disk) must not pass for complete.
TEST_F(ControllerFileTest, AFileThatCannotTakeTheLinesIsError8) {
  if (!std::ifstream("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  const std::string path = ConsolePath();
  // Opening /dev/full succeeds but the writes fail, and the writer must end with 8 instead of
  // finishing as if the file were complete.
  EXPECT_EXIT(
      {
        std::ofstream stream("/dev/full");
        RedirectConsoleInto(path);
        WriteControllerFile(objects_, stream);
      },
      ::testing::ExitedWithCode(8), "");
  const std::string console = FileText("console.txt");
  const std::string report = "Datei konnte nicht angelegt werden\n\nEC:8\n VantoComp wurde mit Fehler beendet.\n";
  ASSERT_GE(console.size(), report.size());
  EXPECT_EQ(console.substr(console.size() - report.size()), report);
}

// Opened by its name, the file that cannot take the lines is named in the report.
TEST_F(ControllerFileTest, AFullFileOpenedByNameIsNamed) {
  if (!std::ifstream("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  const std::string path = ConsolePath();
  // Opened through OpenOutputFile with workDir /dev/, the report carries the full path /dev/full,
  // unlike the unnamed streams above.
  EXPECT_EXIT(
      {
        RedirectConsoleInto(path);
        Options.workDir = "/dev/";
        std::ofstream stream;
        OpenOutputFile("full", stream, 0);
        WriteControllerFile(objects_, stream);
        CloseOutputFile("full", stream);
      },
      ::testing::ExitedWithCode(8), "");
  const std::string console = FileText("console.txt");
  const std::string report =
      "Datei: /dev/full konnte nicht angelegt werden\n\nEC:8\n VantoComp wurde mit Fehler beendet.\n";
  ASSERT_GE(console.size(), report.size());
  EXPECT_EQ(console.substr(console.size() - report.size()), report);
}

}  // namespace
