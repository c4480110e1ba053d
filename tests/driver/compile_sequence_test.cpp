// Two programs compiled one after the other in one process, the state reset between
// them, write the same files as two runs of the compiler of their own: nothing of the
// first program (its configuration sections above all) reaches the files of the second.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "diagnostics/console.h"
#include "driver/compile_state.h"
#include "driver/entry.h"
#include "program/configuration.h"
#include "program/options.h"

namespace {

namespace fs = std::filesystem;

using Files = std::map<std::string, std::string>;

// A program with every configuration section the controller file shows, and one
// with none: the second must get the defaults back.
const char* const ConfiguredProgram =
    "[Vanto]\nlampe = 0b01\n"
    "[Performance]\n10\n100\n5\n"
    "[FTP]\nftp.example.org\nuser\npassword\n/log\n60\n3000\n"
    "[Ports]\n5000\n5001\n"
    "[NTP]\n1\n"
    "[MailConf]\nmail.example.org\nuser\npassword\nvanto@example.org\n25\n"
    "[RS232]\n9600\n8\n1\n0\n0\n"
    "[Location]\n11.5\n48.2\n"
    "[Output]\nfirst.txt\n";
const char* const PlainProgram =
    "[Vanto]\nlampe = 0b01\nschalter = 0b01\n"
    "[Output]\nsecond.txt\n";

std::string ReadWhole(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every file of the folder but the program, by name.
Files WrittenFiles(const fs::path& folder) {
  Files files;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    if (entry.path().filename() != "prog.txt") files[entry.path().filename().string()] = ReadWhole(entry.path());
  return files;
}

// The first line where two texts part, for a short failure message.
std::string FirstDifference(const std::string& got, const std::string& expected) {
  std::istringstream a(got), b(expected);
  std::string lineA, lineB;
  for (int number = 1;; ++number) {
    const bool moreA = static_cast<bool>(std::getline(a, lineA));
    const bool moreB = static_cast<bool>(std::getline(b, lineB));
    if (!moreA && !moreB) return "same lines, other line ends";
    if (!moreA || !moreB || lineA != lineB)
      return "line " + std::to_string(number) + ": >" + (moreA ? lineA : "(end)") + "< instead of >" +
             (moreB ? lineB : "(end)") + "<";
  }
}

void ExpectSameFiles(const Files& got, const Files& expected, const std::string& what) {
  for (const auto& [name, text] : expected) {
    const auto found = got.find(name);
    if (found == got.end()) {
      ADD_FAILURE() << what << ": " << name << " not written";
    } else if (found->second != text) {
      ADD_FAILURE() << what << ": " << name << " differs at " << FirstDifference(found->second, text);
    }
  }
  for (const auto& entry : got)
    if (!expected.count(entry.first)) ADD_FAILURE() << what << ": " << entry.first << " written as well";
}

fs::path NewFolder(const fs::path& parent, const std::string& name, const char* program) {
  const fs::path folder = parent / name;
  fs::create_directories(folder);
  std::ofstream(folder / "prog.txt", std::ios::binary) << program;
  return folder;
}

// The files of a run of the compiler binary of its own on `program`.
Files FreshRun(const fs::path& parent, const std::string& name, const char* program) {
  const fs::path folder = NewFolder(parent, name, program);
  const std::string command =
      "cd '" + folder.string() + "' && '" + VANTO_BINARY + "' -c prog.txt > console.out 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << name;
  fs::remove(folder / "console.out");
  return WrittenFiles(folder);
}

// The files of the compile sequence run in this process, in the folder of its own.
Files RunHere(const fs::path& parent, const std::string& name, const char* program) {
  const fs::path folder = NewFolder(parent, name, program);
  const fs::path home = fs::current_path();
  fs::current_path(folder);
  SEntryOptions entry;
  entry.configGiven = true;
  entry.ConfigFileName = "prog.txt";
  std::ostringstream console;
  std::streambuf* const saved = std::cout.rdbuf(console.rdbuf());
  const int code = RunCompileSequence(entry);
  std::cout.rdbuf(saved);
  fs::current_path(home);
  EXPECT_EQ(code, 0) << name << "\n" << console.str();
  return WrittenFiles(folder);
}

TEST(CompileSequenceTest, SecondProgramInOneProcessWritesWhatAFreshRunWrites) {
  const fs::path root = fs::path(::testing::TempDir()) / ("vanto_sequence_" + std::to_string(::getpid()));
  fs::remove_all(root);
  const Files firstFresh = FreshRun(root, "fresh_first", ConfiguredProgram);
  const Files secondFresh = FreshRun(root, "fresh_second", PlainProgram);
  ASSERT_EQ(firstFresh.count("first.txt"), 1u);
  ASSERT_EQ(secondFresh.count("second.txt"), 1u);

  const SCompilerOptions savedOptions = Options;
  const SConsole savedConsole = Console;
  SetStartupValues();
  ResetCompileState();
  const Files firstHere = RunHere(root, "here_first", ConfiguredProgram);
  ResetCompileState();
  const Files secondHere = RunHere(root, "here_second", PlainProgram);
  ResetCompileState();
  Options = savedOptions;
  Console = savedConsole;

  ExpectSameFiles(firstHere, firstFresh, "first program");
  ExpectSameFiles(secondHere, secondFresh, "second program");
  fs::remove_all(root);
}

}  // namespace
