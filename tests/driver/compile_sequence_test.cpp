// Two programs compiled one after the other in one process, the state reset between
// them, write the same files as runs of the compiler of their own: nothing of the
// first program reaches the files of the next. The programs touch every kind of
// state a compile keeps: the configuration sections, #define, includes, an ESF
// import, macro libraries with [Macros] parts and calls in statements, generated
// names, the expanded functions and web pages with a user. The first program is
// compiled twice in a row: a table that is not emptied refuses its definitions the
// second time (a macro, a variable, an address defined twice), a counter that goes
// on changes the names it generates. The other program reads what the first one
// leaves behind if it can: a defined name, a macro, the configuration.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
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

// File name -> text; "prog.txt" is the program.
using Inputs = std::map<std::string, std::string>;

const Inputs ConfiguredProgram = {
    {"prog.txt",
     "#define DEBUG\n"
     "[Vanto]\nlampe = 0b01\n"
     "#include more.txt\n"
     "a = 3u08\nx = 0u08\n"
     "b = Twice(a) + 1u08\n"
     "if b == 3u08 then x = Twice(b) else x = 0u08 endif\n"
     "taste = 0b01\naus = after(taste, 10u64)\n"
     "szene = 5\nhell = 100\nabend = scene(szene, hell, '1/2/3'u08)\n"
     "voreinstellung = presetscene(szene, 1, 1b01, 1b01, 1b01)\n"
     "[MacroLibs]\nlib.mlib\n"
     "[Macros]\nScale(first, 3u08)\n"
     "[ETS-ESF]\nexport.esf\n"
     "[ShowETSAdresses]\nadressen.txt\n"
     "[WebServer]\npage(2)[$Technik$,$Kompakt$] compact(on)\nuser $anna$ [geheim1]\n"
     "button(3)$A$ button(4)$B$\n"
     "[Performance]\n10\n100\n5\n"
     "[FTP]\nftp.example.org\nuser\npassword\n/log\n60\n3000\n"
     "[Ports]\n5000\n5001\n"
     "[NTP]\n1\n"
     "[MailConf]\nmail.example.org\nuser\npassword\nvanto@example.org\n25\n"
     "[RS232]\n9600\n8\n1\n0\n0\n"
     "[Location]\n11.5\n48.2\n"
     "[Output]\nfirst.txt\n"
     "#addto [Macros]\nScale(second, 4u08)\n"},
    {"more.txt", "#ifdef DEBUG\nd = 1u08\n#endif\nc = a + 2u08\n"},
    {"lib.mlib",
     ":begin Twice(v)\n:var t@\nt@ = v + v\n:return t@ * 2u08\n:end\n"
     ":begin Scale(out, v)\n:var lo@\nlo@ = v\n:return out = lo@\n:end\n"},
    {"export.esf",
     "Zentral.Licht.1/0/7\tLicht Flur\tEIS 1 (1 Bit)\tLow\n"
     "Zentral.Heizung.0/2/9\tSoll\tEIS 5 (2 Byte)\tLow\n"},
};

// Compiles, and to the same files, only while nothing of the first program is
// left: its #define and macros, its variables, scene and addresses (defined here
// again, otherwise), its configuration.
const Inputs PlainProgram = {
    {"prog.txt",
     "[Vanto]\nlampe = 0b01\nschalter = 0b01\n"
     "#ifdef DEBUG\nd = Twice(lampe)\n#endif\n"
     "a = 3u16\nb = a + 1u16\nx = 7u16\nd = 1b01\n"
     "taste = 1b01\naus = after(taste, 20u64)\n"
     "szene = 7\nhell = 50\nabend = scene(szene, hell)\n"
     "[ETS-ESF]\nexport.esf\n"
     "[Output]\nsecond.txt\n"},
    {"export.esf", "Zentral.Licht.1/0/8\tLicht Flur\tEIS 5 (2 Byte)\tLow\n"},
};

std::string ReadWhole(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every file of the folder but the inputs, by name.
Files WrittenFiles(const fs::path& folder, const Inputs& inputs) {
  Files files;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (!inputs.count(name)) files[name] = ReadWhole(entry.path());
  }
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

fs::path NewFolder(const fs::path& parent, const std::string& name, const Inputs& inputs) {
  const fs::path folder = parent / name;
  fs::create_directories(folder);
  for (const auto& [file, text] : inputs) std::ofstream(folder / file, std::ios::binary) << text;
  return folder;
}

// What the run printed (the usage statistics among it) stands beside the files
// under this name.
const char* const ConsoleName = "(console)";

// What the binary prints before the compile sequence runs.
std::string BannerText() {
  std::ostringstream banner;
  std::streambuf* const saved = std::cout.rdbuf(banner.rdbuf());
  PrintBanner();
  std::cout.rdbuf(saved);
  return banner.str();
}

// The files of a run of the compiler binary of its own on `program`, and its
// console after the banner.
Files FreshRun(const fs::path& parent, const std::string& name, const Inputs& program) {
  const fs::path folder = NewFolder(parent, name, program);
  const std::string command =
      "cd '" + folder.string() + "' && '" + VANTO_BINARY + "' -c prog.txt > console.out 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << name;
  const std::string console = ReadWhole(folder / "console.out");
  fs::remove(folder / "console.out");
  Files files = WrittenFiles(folder, program);
  files[ConsoleName] = console.substr(std::min(console.size(), BannerText().size()));
  return files;
}

// The files of the compile sequence run in this process, in the folder of its own,
// and its console.
Files RunHere(const fs::path& parent, const std::string& name, const Inputs& program) {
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
  Files files = WrittenFiles(folder, program);
  files[ConsoleName] = console.str();
  return files;
}

TEST(CompileSequenceTest, ProgramsInOneProcessWriteWhatFreshRunsWrite) {
  const fs::path root = fs::path(::testing::TempDir()) / ("vanto_sequence_" + std::to_string(::getpid()));
  fs::remove_all(root);
  const SCompilerOptions savedOptions = Options;
  const SConsole savedConsole = Console;
  SetStartupValues();
  const Files firstFresh = FreshRun(root, "fresh_first", ConfiguredProgram);
  const Files secondFresh = FreshRun(root, "fresh_second", PlainProgram);
  for (const char* written : {"first.txt", "adressen.txt", "tmpMacroOut.txt", "tmpMacroFuncOut.txt"})
    ASSERT_EQ(firstFresh.count(written), 1u) << written;
  ASSERT_EQ(secondFresh.count("second.txt"), 1u);

  ResetCompileState();
  const Files firstHere = RunHere(root, "here_first", ConfiguredProgram);
  ResetCompileState();
  const Files againHere = RunHere(root, "here_again", ConfiguredProgram);
  ResetCompileState();
  const Files secondHere = RunHere(root, "here_second", PlainProgram);
  ResetCompileState();
  Options = savedOptions;
  Console = savedConsole;

  ExpectSameFiles(firstHere, firstFresh, "first program");
  ExpectSameFiles(againHere, firstFresh, "first program again");
  ExpectSameFiles(secondHere, secondFresh, "second program");
  fs::remove_all(root);
}

}  // namespace
