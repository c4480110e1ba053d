/*
 * Tests the readers of the configuration sections, which take a section's entries from the tables
 * that SplitSections fills and store them in the global Configuration. A reader returns 1 when
 * done; ReadLocationSection returns 0 when its section is absent. A wrong number of entries or an
 * unusable entry ends the process with an exit code, so those cases run as death tests. The
 * fixture resets the compile state around each test and restores Options, Console and the
 * configuration. Within one test, ClearSectionTables must come before a new split.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagnostics/console.h"
#include "driver/compile_state.h"
#include "driver/config_sections.h"
#include "program/configuration.h"
#include "program/options.h"
#include "program/sections.h"

namespace {

using Lines = std::vector<std::string>;

// A program of [Vanto] and one more section holding `entries`.
void Split(const std::string& section, const Lines& entries) {
  // The [Output] section after the entries ends the tested section, giving a complete program.
  Lines lines = {"[Vanto]", "a = 1", "[" + section + "]"};
  lines.insert(lines.end(), entries.begin(), entries.end());
  lines.push_back("[Output]");
  lines.push_back("out.txt");
  SplitSections(lines);
}

class ConfigSectionsTest : public ::testing::Test {
 protected:
  // The reset clears section tables and configuration left over from earlier tests.
  void SetUp() override {
    saved_ = Options;
    savedConsole_ = Console;
    ResetCompileState();
  }
  // Saved globals are restored after the reset, and the configuration is returned to its defaults
  // last.
  void TearDown() override {
    ResetCompileState();
    Options = saved_;
    Console = savedConsole_;
    ResetProgramConfiguration();
  }

 private:
  SCompilerOptions saved_;
  SConsole savedConsole_;
};

// Of the nine lines, four are skipped and the other five are kept unchanged, including any
// trailing "//" text.
TEST_F(ConfigSectionsTest, EntriesFollowTheIgnoredLineRule) {
  // Ignored: empty, blanks, "//", "/*..*/" directly followed by "//".
  // Entries: a tab line, an indented comment, "/*..*/ //", text kept whole.
  Split("MailConf", {"", "   ", "// note", "/* a */// b", "\t", "  // indented", "/* a */ // b",
                     "smtp.example.org // server", "x"});
  EXPECT_EQ(ReadMailConfSection(), 1);
  EXPECT_EQ(Configuration.mailConf,
            (Lines{"\t", "  // indented", "/* a */ // b", "smtp.example.org // server", "x"}));
}

TEST_F(ConfigSectionsTest, AddtoPartsOfASectionAreNotRead) {
  // Lines after "#addto [NTP]" are not read, so only "1" is stored.
  SplitSections({"[Vanto]", "a", "[NTP]", "1", "#addto [NTP]", "0"});
  EXPECT_EQ(ReadNtpSection(), 1);
  EXPECT_EQ(Configuration.ntp, (Lines{"1"}));
}

// Absent sections leave the defaults as they are, and every reader but Location still returns 1.
TEST_F(ConfigSectionsTest, MissingSectionsKeepTheDefaults) {
  SplitSections({"[Vanto]", "a"});
  for (int (*read)() : {ReadMailConfSection, ReadRs232Section, ReadPerformanceSection, ReadFtpSection,
                        ReadPortsSection, ReadNtpSection})
    EXPECT_EQ(read(), 1);
  EXPECT_EQ(ReadLocationSection(), 0);
  EXPECT_TRUE(Configuration.mailConf.empty());
  EXPECT_TRUE(Configuration.ntp.empty());
  EXPECT_EQ(Configuration.performance, (Lines{"20", "250", "15", "60000"}));
  EXPECT_EQ(Configuration.ports, (Lines{"4806", "4807", "4809", "502"}));
  EXPECT_DOUBLE_EQ(Configuration.longitude, 11.07);
  EXPECT_DOUBLE_EQ(Configuration.latitude, 49.68);
}

// A section's entries and the exit code its reader ends the run with.
struct SExitCase {
  const char* section;
  int (*read)();
  Lines entries;
  int exitCode;
};

void ExpectExits(const SExitCase& test) {
  // The trace names the section and its first entry, because the cases run in a loop.
  SCOPED_TRACE(test.section + (": " + (test.entries.empty() ? std::string() : test.entries.front())));
  // The tables are cleared first, since several cases run in one test.
  ClearSectionTables();
  Split(test.section, test.entries);
  // The reader runs in a child process; only its exit code is compared, and the empty pattern
  // accepts any output.
  EXPECT_EXIT(test.read(), ::testing::ExitedWithCode(test.exitCode), "");
}

TEST_F(ConfigSectionsTest, WrongNumberOfEntriesEndsTheRun) {
  // A line holding only a comment counts as no entry, so NTP with "// only a comment" exits like
  // an empty section.
  const SExitCase cases[] = {
      {"MailConf", ReadMailConfSection, {"1", "2", "3", "4"}, 47},
      {"MailConf", ReadMailConfSection, {}, 47},
      {"RS232", ReadRs232Section, {"1", "2", "3", "4", "5", "6"}, 66},
      {"FTP", ReadFtpSection, {"1", "2", "3", "4", "5"}, 78},
      {"NTP", ReadNtpSection, {"1", "0"}, 91},
      {"NTP", ReadNtpSection, {"// only a comment"}, 91},
      {"Performance", ReadPerformanceSection, {"10", "100"}, 77},
      {"Performance", ReadPerformanceSection, {"10", "100", "5", "40000", "anything"}, 77},
      {"Ports", ReadPortsSection, {"1", "2", "3", "4", "5"}, 107},
  };
  for (const SExitCase& test : cases) ExpectExits(test);
}

// A fifth value "95000" is appended to whatever was read, whether three or four entries were
// given; "+500000" is stored as written.
TEST_F(ConfigSectionsTest, PerformanceGetsItsTailValue) {
  Split("Performance", {"10", "100", "5"});
  EXPECT_EQ(ReadPerformanceSection(), 1);
  EXPECT_EQ(Configuration.performance, (Lines{"10", "100", "5", "95000"}));

  ClearSectionTables();
  Split("Performance", {"250", "4000", "30", "+500000"});
  EXPECT_EQ(ReadPerformanceSection(), 1);
  EXPECT_EQ(Configuration.performance, (Lines{"250", "4000", "30", "+500000", "95000"}));
}

// One given port replaces only the first of the four defaults.
TEST_F(ConfigSectionsTest, PortsReplaceOnlyTheFirstDefaults) {
  Split("Ports", {"5000"});
  EXPECT_EQ(ReadPortsSection(), 1);
  EXPECT_EQ(Configuration.ports, (Lines{"5000", "4807", "4809", "502"}));
}

TEST_F(ConfigSectionsTest, EntriesOutOfRangeOrNoIntegerEndTheRun) {
  // Each entry has its own bounds: "0" and "251" fall on either side of the first entry's range,
  // "19" is below the second, "31" is above the third, and "31999" is below the fourth. Text that
  // is no integer, an appended comment, or a value beyond the reading type gives 16.
  const SExitCase cases[] = {
      {"Performance", ReadPerformanceSection, {"0", "100", "5"}, 17},
      {"Performance", ReadPerformanceSection, {"251", "100", "5"}, 16},
      {"Performance", ReadPerformanceSection, {"10", "19", "5"}, 17},
      {"Performance", ReadPerformanceSection, {"10", "100", "31"}, 16},
      {"Performance", ReadPerformanceSection, {"10", "100", "5", "31999"}, 17},
      {"Performance", ReadPerformanceSection, {"10", "100", "abc"}, 16},
      {"Performance", ReadPerformanceSection, {"10 // break", "100", "5"}, 16},
      {"Ports", ReadPortsSection, {"65536"}, 16},
      {"Ports", ReadPortsSection, {"-1"}, 17},
      {"Ports", ReadPortsSection, {"abc"}, 16},
      {"Ports", ReadPortsSection, {"5000 // udp"}, 16},
      {"Ports", ReadPortsSection, {" 5000"}, 16},
      {"Ports", ReadPortsSection, {"-"}, 16},
      {"Ports", ReadPortsSection, {"99999999999"}, 16},
  };
  for (const SExitCase& test : cases) ExpectExits(test);
}

TEST_F(ConfigSectionsTest, LocationTakesTheFirstTwoNumbers) {
  // The third entry is ignored.
  Split("Location", {"11.5", "48.2", "9"});
  EXPECT_EQ(ReadLocationSection(), 1);
  EXPECT_DOUBLE_EQ(Configuration.longitude, 11.5);
  EXPECT_DOUBLE_EQ(Configuration.latitude, 48.2);
}

TEST_F(ConfigSectionsTest, LocationAcceptsTheRealNumberForms) {
  // Exponents, a leading dot, a plus sign and "3.E2" are all accepted.
  Split("Location", {"-1.5e1", ".25"});
  EXPECT_EQ(ReadLocationSection(), 1);
  EXPECT_DOUBLE_EQ(Configuration.longitude, -15.0);
  EXPECT_DOUBLE_EQ(Configuration.latitude, 0.25);

  ClearSectionTables();
  Split("Location", {"+7", "3.E2"});
  EXPECT_EQ(ReadLocationSection(), 1);
  EXPECT_DOUBLE_EQ(Configuration.longitude, 7.0);
  EXPECT_DOUBLE_EQ(Configuration.latitude, 300.0);
}

TEST_F(ConfigSectionsTest, LocationRefusesWhatIsNoRealNumber) {
  // Blanks, a decimal comma, an appended comment, infinity and "1e500", which is beyond double,
  // all end the run with 38.
  for (const char* entry : {"11,5", " 11.5", "11.5 ", "11.5 // lng", "abc", "e5", "1e", ".", "inf", "1e500"}) {
    SCOPED_TRACE(entry);
    ClearSectionTables();
    Split("Location", {entry, "48.2"});
    EXPECT_EXIT(ReadLocationSection(), ::testing::ExitedWithCode(38), "");
  }
}

TEST_F(ConfigSectionsTest, LocationWithOneNumberEndsTheRun) {
  // A single number is too few and ends the run with 39.
  Split("Location", {"11.5"});
  EXPECT_EXIT(ReadLocationSection(), ::testing::ExitedWithCode(39), "");
}

}  // namespace
