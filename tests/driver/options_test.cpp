/*
 * Checks the command line handling. DeclareOptions and ParseOptions fill a boost::program_options
 * variables map from an argv, and ApplyOptions moves its values into the global Options and
 * Console settings and into a returned SEntryOptions. The fixture resets Options, Configuration
 * and Console before and after each test, so values do not carry over between tests. Two tests
 * without the fixture check the interface and sort key validators on their own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagnostics/console.h"
#include "driver/options.h"
#include "program/configuration.h"
#include "program/options.h"

namespace po = boost::program_options;

namespace {

class OptionsTest : public ::testing::Test {
 protected:
  void SetUp() override { Options = SCompilerOptions();
    Configuration = SProgramConfiguration();
    Console = SConsole(); }
  void TearDown() override { Options = SCompilerOptions();
    Configuration = SProgramConfiguration();
    Console = SConsole(); }

  // Parses "vantocomp" followed by args and applies the result.
  static SEntryOptions Apply(std::vector<std::string> args) {
    // The program name goes first as argv[0], which the parser does not treat as an option.
    args.insert(args.begin(), "vantocomp");
    std::vector<char*> argv;
    // argv points into the strings of the local copy args, which stays alive for the whole parse.
    for (std::string& arg : args) argv.push_back(arg.data());
    po::options_description options("Options", 80);
    po::variables_map values;
    DeclareOptions(options);
    ParseOptions(static_cast<int>(argv.size()), argv.data(), options, values);
    SEntryOptions entry;
    ApplyOptions(values, entry);
    return entry;
  }
};

TEST(InterfaceValue, DottedQuadOrGroupMonitor) {
  // A valid interface is four decimal parts of 0..255, with any number of leading zeros, or
  // exactly GM in upper case. Signs, blanks, extra or empty parts and out-of-range numbers fail.
  const std::vector<std::string> valid = {"192.168.1.10", "GM", "001.002.003.004", "0.0.0.0", "255.255.255.255",
                                          "0000000010.1.1.1"};
  const std::vector<std::string> invalid = {"gm",        "1.2.3",       "1.2.3.4.5", "256.1.1.1", "1.2.3.4 ",
                                            "01.002.3.4x", " 1.2.3.4", "+1.2.3.4", "1..2.3",    "",
                                            "1.2.3.-4",  "99999999999.1.1.1", "1.2.3.4.", ".1.2.3"};
  for (const std::string& value : valid) EXPECT_TRUE(IsValidInterface(value)) << value;
  for (const std::string& value : invalid) EXPECT_FALSE(IsValidInterface(value)) << value;
}

TEST(SortKeys, ColumnZeroAndBeyondNineAreRefused) {
  // Keys from 1 to 9 and their negatives pass, while 0 and magnitudes above 9 fail.
  for (int key : {1, 9, -1, -9}) EXPECT_TRUE(IsValidSortKey(key)) << key;
  for (int key : {0, 10, -10}) EXPECT_FALSE(IsValidSortKey(key)) << key;
}

TEST_F(OptionsTest, TimeoutIsClampedToTheBusRange) {
  // Values outside 0..500 go to the nearer end: 9999 gives 500 and -20 gives 0.
  Apply({"--timeout", "9999"});
  EXPECT_EQ(Options.busTimeout, 500);
  Apply({"--timeout=-20"});
  EXPECT_EQ(Options.busTimeout, 0);
  Apply({"--timeout", "42"});
  EXPECT_EQ(Options.busTimeout, 42);
}

TEST_F(OptionsTest, DeveloperModeOnlyWithTheConfiguredWord) {
  // Each parse sets the flag again, so a wrong word clears it. The word is compared with
  // developerPassword as it stands at parse time.
  Apply({"-p", Options.developerPassword});
  EXPECT_TRUE(Options.developerMode);
  Apply({"-p", "Develop"});
  EXPECT_FALSE(Options.developerMode);
  Options.developerPassword = "another";
  Apply({"--develpassword", "another"});
  EXPECT_TRUE(Options.developerMode);
}

TEST_F(OptionsTest, ValuesReachSettingsAndEntry) {
  // -s may repeat and collects its keys in order, and -l takes longitude and then latitude.
  const SEntryOptions entry =
      Apply({"-c", "prog.txt", "-l", "8.5", "47.25", "-s", "3", "-s", "-1", "--ntpsync", "1", "-w", "work/", "--nolog",
             "--noDupe", "--verbose", "5", "-o", "out.txt", "--predef", "pre.txt", "-i", "export.esf"});
  EXPECT_TRUE(entry.configGiven);
  EXPECT_EQ(entry.ConfigFileName, "prog.txt");
  EXPECT_TRUE(entry.LocationGiven);
  EXPECT_TRUE(entry.predefGiven);
  EXPECT_DOUBLE_EQ(Options.longitude, 8.5);
  EXPECT_DOUBLE_EQ(Options.latitude, 47.25);
  EXPECT_EQ(Options.sortKeys, (std::vector<int>{3, -1}));
  EXPECT_EQ(Options.ntp, (std::vector<std::string>{"1"}));
  EXPECT_EQ(Options.workDir, "work/");
  EXPECT_FALSE(Options.lanLogging);
  EXPECT_FALSE(Options.expressionReuse);
  EXPECT_EQ(Console.verbosity, 5);
  EXPECT_EQ(Options.outputFile, "out.txt");
  EXPECT_EQ(Options.predefFile, "pre.txt");
  EXPECT_EQ(Options.esfFile, "export.esf");
}

TEST_F(OptionsTest, AbsentOptionsKeepTheDefaults) {
  const SEntryOptions entry = Apply({"--verbose", "0"});
  EXPECT_FALSE(entry.configGiven);
  EXPECT_FALSE(entry.LocationGiven);
  EXPECT_FALSE(entry.predefGiven);
  EXPECT_EQ(Options.busTimeout, 150);
  EXPECT_EQ(Options.assignmentTableFile, "tmpAssign.txt");
  EXPECT_TRUE(Options.lanLogging);
}

TEST_F(OptionsTest, LibraryErrorsAreExceptions) {
  // Errors of the option library are not caught. An unknown option, a non-numeric value, a
  // repeated --nolog and a missing value all throw out of Apply.
  EXPECT_THROW(Apply({"--unknown"}), std::exception);
  EXPECT_THROW(Apply({"--timeout", "abc"}), std::exception);
  EXPECT_THROW(Apply({"--nolog", "--nolog"}), std::exception);
  EXPECT_THROW(Apply({"--config"}), std::exception);
}

}  // namespace
