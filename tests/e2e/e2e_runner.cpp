// End-to-end cases: each folder below the cases directory runs the real
// vantocomp binary in a scratch folder and compares what it did.
//
// A case folder holds:
//   args             command-line arguments, one per line (optional; none if absent).
//                    "{scratch}" in an argument becomes the scratch folder's path.
//   input/           copied into the scratch folder, which is the current directory
//   generate         files too large to store, written into the scratch folder after
//                    input/ is copied: each line is a file name, a blank and the file's
//                    text, in which "\n" stands for a line break, "\\" for a backslash
//                    and "{N*PIECE}" for PIECE written N times (PIECE ends at the next
//                    "}" and may hold "\n")
//   seconds          a hang guard (optional): the run is killed when it has not ended
//                    after this many seconds, and the case fails. The same in both
//                    builds, at least ten times what the sanitizer build takes on an
//                    idle machine, so that a small machine busy with other work passes;
//                    speed is measured by the benchmark, not here
//   normal_build_only
//                    the case runs in the normal build only (optional; its text says why,
//                    for people): a run at a real bound of a run, which the sanitizer
//                    build takes long over; the unit tests reach the same checks with
//                    smaller bounds in both builds
//   megabytes        the run's peak resident memory must stay within this many MiB
//                    (optional; not checked in the sanitizer build, whose shadow memory
//                    and quarantine would be counted too)
//   exit_code        the expected exit code (default 0)
//   stdout           the expected console text, whole (optional)
//   stdout_contains  lines that must each appear in the console text (optional); an
//                    empty line matches nothing, so it fails the case
//   expected/        files that must exist in the scratch folder with these exact bytes.
//                    A controller file may hold the line "{predefined records}" in
//                    place of the records of the predefined names (from the first
//                    object record to the end of the one of DATE_STRING, the last
//                    of them); the written file is cut the same way, and the value of
//                    the version constant in it is "{version_value}". The few cases
//                    that keep the whole file (codegen_small_example and one of a
//                    kind: imports, macros) pin those records.
//   expected_before_objects/
//                    controller files whose part before the first object record
//                    (the whole file when it has none) must be these exact bytes
//   expected_contains/
//                    files that must contain the text of these files: pieces
//                    separated by a line "..." must appear in this order
//   written          names of files that must exist after the run, whatever they hold
//   expected_web/    controller files whose head (the header and the web records, all
//                    lines before the first configuration line "LOG:" or "BRK:") must be
//                    exactly this; the object records after it may change
//   absent           names of files that must not exist after the run (optional)
//   files            every file the scratch folder holds after the run, one per line
//                    (optional): nothing more may be left, no temporary file either
//   why              one line saying what the case pins: the behaviour, or "mended
//                    fault: ..." (required; read by people, compared with nothing)
// In every expected text (stdout, stdout_contains and the expected folders)
// "{version}" stands for the version text of the banner ("v", number and platform)
// and "{version_number}" for the bare number, so that a new version rewrites only
// the few cases that spell it out.
// A missing or empty cases directory, or an empty case folder, fails: a run that
// checks nothing must not pass for one that checked everything.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "driver/entry.h"
#include "language/predefined.h"
#include "program/options.h"

namespace fs = std::filesystem;

namespace {

#ifdef VANTO_SANITIZED
constexpr bool SanitizedBuild = true;
#else
constexpr bool SanitizedBuild = false;
#endif

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The version text and number of the binary, as its start-up sets them.
struct SVersion {
  std::string text;
  std::string number;
};

const SVersion& Version() {
  static const SVersion version = [] {
    SetStartupValues();
    return SVersion{Options.versionText, CompilerVersionNumber};
  }();
  return version;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
    text.replace(pos, from.size(), to);
}

// An expected text with the version placeholders filled in.
std::string WithVersion(std::string text) {
  ReplaceAll(text, "{version}", Version().text);
  ReplaceAll(text, "{version_number}", Version().number);
  return text;
}

std::string ReadExpected(const fs::path& path) { return WithVersion(ReadFile(path)); }

const char PredefinedRecordsMark[] = "{predefined records}\n";

// A controller file with the records of the predefined names replaced by the mark
// line and the value of the version constant by "{version_value}", the way an
// expected file holding the mark stores it. Unchanged when it has no such records.
std::string WithoutPredefinedRecords(std::string text) {
  const std::size_t first = text.find("\nOBJ:");
  const std::size_t last = text.find("\nNAM:DATE_STRING\n");
  if (first == std::string::npos || last == std::string::npos || last < first) return text;
  const std::size_t recordEnd = text.find("\n\n", last);
  const std::size_t next = recordEnd == std::string::npos ? text.size() : recordEnd + 2;
  text.replace(first + 1, next - first - 1, std::string(PredefinedRecordsMark) + "\n");
  const std::size_t version = text.find("\nNAM:" + Version().number + "f32\n");
  if (version != std::string::npos) {
    const std::size_t value = text.find("\nDEF:", version);
    const std::size_t end = text.find('\n', value + 1);
    if (value != std::string::npos && end != std::string::npos && value < text.find("\n\n", version))
      text.replace(value + 5, end - value - 5, "{version_value}");
  }
  return text;
}

// A written file as its expected file compares it: cut like it when that holds the
// mark line.
std::string AsExpected(const std::string& written, const std::string& expected) {
  return expected.find(PredefinedRecordsMark) == std::string::npos ? written : WithoutPredefinedRecords(written);
}

// A controller file up to its first object record; each record begins with a
// line "OBJ:" after an empty line.
std::string BeforeObjectRecords(const std::string& text) {
  const std::size_t first = text.find("\nOBJ:");
  return first == std::string::npos ? text : text.substr(0, first);
}

// The pieces of a text between lines that hold only "...".
std::vector<std::string> SplitAtEllipsisLines(const std::string& text) {
  std::vector<std::string> pieces(1);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    end = end == std::string::npos ? text.size() : end + 1;
    const std::string line = text.substr(start, end - start);
    if (line == "...\n" || line == "...")
      pieces.emplace_back();
    else
      pieces.back() += line;
    start = end;
  }
  return pieces;
}

std::vector<std::string> ReadLines(const fs::path& path) {
  std::vector<std::string> lines;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The lines of a controller file before its configuration lines.
std::string ControllerFileHead(const std::string& text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    if (text.compare(begin, 4, "LOG:") == 0 || text.compare(begin, 4, "BRK:") == 0) break;
    const std::size_t end = text.find('\n', begin);
    if (end == std::string::npos) return text;
    begin = end + 1;
  }
  return text.substr(0, begin);
}

std::string ShellQuote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'')
      quoted += "'\\''";
    else
      quoted += c;
  }
  return quoted + "'";
}

// The text of a "generate" line after the file name, with its escapes and
// repetitions written out.
std::string ExpandGenerated(const std::string& pattern) {
  std::string text;
  std::string* out = &text;
  std::string piece;
  std::size_t times = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '\\' && i + 1 < pattern.size()) {
      ++i;
      *out += pattern[i] == 'n' ? '\n' : pattern[i];
    } else if (c == '{' && out == &text) {
      const std::size_t star = pattern.find('*', i);
      times = std::stoul(pattern.substr(i + 1, star - i - 1));
      i = star;
      piece.clear();
      out = &piece;
    } else if (c == '}' && out == &piece) {
      text.reserve(text.size() + times * piece.size());
      for (std::size_t k = 0; k < times; ++k) text += piece;
      out = &text;
    } else {
      *out += c;
    }
  }
  return text;
}

void WriteGeneratedFiles(const fs::path& generateFile, const fs::path& scratch) {
  for (const std::string& line : ReadLines(generateFile)) {
    const std::size_t blank = line.find(' ');
    if (line.empty() || blank == std::string::npos) continue;
    std::ofstream(scratch / line.substr(0, blank), std::ios::binary) << ExpandGenerated(line.substr(blank + 1));
  }
}

std::vector<std::string> CaseNames() {
  std::vector<std::string> names;
  fs::path root(VANTO_E2E_CASES);
  if (!fs::exists(root)) return names;
  for (const auto& entry : fs::directory_iterator(root))
    if (entry.is_directory()) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Runs the binary in `scratch` with `args`, its console (both streams) into
// consoleFile, killed after `seconds` unless that is 0; false when it did not exit
// normally.
bool RunBinary(const fs::path& scratch, const std::vector<std::string>& args, const fs::path& consoleFile,
               long seconds, int& exitCode) {
  std::string command = "cd " + ShellQuote(scratch.string()) + " && ";
  if (seconds > 0) command += "timeout -s KILL " + std::to_string(seconds) + " ";
  command += ShellQuote(VANTO_BINARY);
  for (const std::string& arg : args) command += " " + ShellQuote(arg);
  command += " > " + ShellQuote(consoleFile.string()) + " 2>&1 < /dev/null";
  const int status = std::system(command.c_str());
  if (!WIFEXITED(status)) return false;
  exitCode = WEXITSTATUS(status);
  return true;
}

// Fails the case unless its folder holds a `why` of one non-empty line.
void ExpectOneLineWhy(const fs::path& caseDir) {
  const fs::path why = caseDir / "why";
  if (!fs::is_regular_file(why)) {
    ADD_FAILURE() << "case folder without a why file: " << caseDir;
    return;
  }
  std::string text = ReadFile(why);
  if (!text.empty() && text.back() == '\n') text.pop_back();
  if (text.find_first_not_of(" \t\r") == std::string::npos || text.find('\n') != std::string::npos)
    ADD_FAILURE() << "the why file must hold one non-empty line: " << why;
}

class EndToEnd : public ::testing::TestWithParam<std::string> {};

TEST(EndToEndCases, DirectoryHoldsCases) {
  ASSERT_TRUE(fs::is_directory(VANTO_E2E_CASES)) << "no cases directory: " << VANTO_E2E_CASES;
  EXPECT_FALSE(CaseNames().empty()) << "no case folder in " << VANTO_E2E_CASES;
}

TEST_P(EndToEnd, Runs) {
  const fs::path caseDir = fs::path(VANTO_E2E_CASES) / GetParam();
  ASSERT_FALSE(fs::is_empty(caseDir)) << "empty case folder: " << caseDir;
  ExpectOneLineWhy(caseDir);
  if (SanitizedBuild && fs::exists(caseDir / "normal_build_only")) {
    GTEST_SKIP() << "runs in the normal build";
  }
  const fs::path scratch = fs::temp_directory_path() / ("vantocomp_e2e_" + GetParam() + "_" +
                                                        std::to_string(::getpid()));
  fs::remove_all(scratch);
  fs::create_directories(scratch);
  if (fs::exists(caseDir / "input"))
    fs::copy(caseDir / "input", scratch, fs::copy_options::recursive);
  if (fs::exists(caseDir / "generate")) WriteGeneratedFiles(caseDir / "generate", scratch);

  std::vector<std::string> args;
  if (fs::exists(caseDir / "args")) {
    for (std::string arg : ReadLines(caseDir / "args")) {
      ReplaceAll(arg, "{scratch}", scratch.string());
      args.push_back(arg);
    }
  }
  const fs::path consoleFile = scratch.string() + ".console";
  const long seconds = fs::exists(caseDir / "seconds") ? std::stol(ReadFile(caseDir / "seconds")) : 0;
  int exitCode = 0;
  const auto started = std::chrono::steady_clock::now();
  ASSERT_TRUE(RunBinary(scratch, args, consoleFile, seconds, exitCode));
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
  const std::string console = ReadFile(consoleFile);
  if (seconds > 0) {
    EXPECT_LT(took.count(), seconds) << "the run did not end within the hang guard";
  }
#ifndef VANTO_SANITIZED
  if (fs::exists(caseDir / "megabytes")) {
    // Each case runs in a process of its own, so the largest child waited for is
    // this run's binary (or its shell, which is smaller).
    struct rusage usage {};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    EXPECT_LE(usage.ru_maxrss / 1024.0, std::stod(ReadFile(caseDir / "megabytes"))) << "the run used too much memory";
  }
#endif

  int expectedExit = 0;
  if (fs::exists(caseDir / "exit_code")) expectedExit = std::stoi(ReadFile(caseDir / "exit_code"));
  EXPECT_EQ(exitCode, expectedExit) << "console:\n" << console;

  if (fs::exists(caseDir / "stdout")) {
    EXPECT_EQ(console, ReadExpected(caseDir / "stdout"));
  }
  if (fs::exists(caseDir / "stdout_contains")) {
    for (std::string line : ReadLines(caseDir / "stdout_contains")) {
      line = WithVersion(line);
      if (line.empty()) {
        ADD_FAILURE() << "an empty line in stdout_contains matches nothing";
        continue;
      }
      EXPECT_NE(console.find(line), std::string::npos)
          << "missing: \"" << line << "\"\nconsole:\n" << console;
    }
  }
  if (fs::exists(caseDir / "expected")) {
    for (const auto& entry : fs::recursive_directory_iterator(caseDir / "expected")) {
      if (!entry.is_regular_file()) continue;
      const fs::path relative = fs::relative(entry.path(), caseDir / "expected");
      const fs::path produced = scratch / relative;
      ASSERT_TRUE(fs::exists(produced)) << "not written: " << relative;
      const std::string expected = ReadExpected(entry.path());
      EXPECT_EQ(AsExpected(ReadFile(produced), expected), expected) << "differs: " << relative;
    }
  }
  if (fs::exists(caseDir / "expected_before_objects")) {
    for (const auto& entry : fs::recursive_directory_iterator(caseDir / "expected_before_objects")) {
      if (!entry.is_regular_file()) continue;
      const fs::path relative = fs::relative(entry.path(), caseDir / "expected_before_objects");
      const fs::path produced = scratch / relative;
      ASSERT_TRUE(fs::exists(produced)) << "not written: " << relative;
      EXPECT_EQ(BeforeObjectRecords(ReadFile(produced)), ReadExpected(entry.path())) << "differs: " << relative;
    }
  }
  if (fs::exists(caseDir / "expected_contains")) {
    for (const auto& entry : fs::recursive_directory_iterator(caseDir / "expected_contains")) {
      if (!entry.is_regular_file()) continue;
      const fs::path relative = fs::relative(entry.path(), caseDir / "expected_contains");
      const fs::path produced = scratch / relative;
      ASSERT_TRUE(fs::exists(produced)) << "not written: " << relative;
      const std::string text = ReadFile(produced);
      std::size_t from = 0;
      for (const std::string& piece : SplitAtEllipsisLines(ReadExpected(entry.path()))) {
        const std::size_t at = text.find(piece, from);
        EXPECT_NE(at, std::string::npos) << "does not contain in order: " << relative << "\n" << piece;
        if (at == std::string::npos) break;
        from = at + piece.size();
      }
    }
  }
  if (fs::exists(caseDir / "written")) {
    for (const std::string& name : ReadLines(caseDir / "written")) {
      if (!name.empty()) {
        EXPECT_TRUE(fs::exists(scratch / name)) << "not written: " << name;
      }
    }
  }
  if (fs::exists(caseDir / "expected_web")) {
    for (const auto& entry : fs::directory_iterator(caseDir / "expected_web")) {
      if (!entry.is_regular_file()) continue;
      const fs::path produced = scratch / entry.path().filename();
      ASSERT_TRUE(fs::exists(produced)) << "not written: " << entry.path().filename();
      EXPECT_EQ(ControllerFileHead(ReadFile(produced)), ReadExpected(entry.path()))
          << "web block differs: " << entry.path().filename();
    }
  }
  if (fs::exists(caseDir / "absent")) {
    for (const std::string& name : ReadLines(caseDir / "absent")) {
      if (!name.empty()) {
        EXPECT_FALSE(fs::exists(scratch / name)) << "written: " << name;
      }
    }
  }

  if (fs::exists(caseDir / "files")) {
    std::vector<std::string> expectedFiles;
    for (const std::string& name : ReadLines(caseDir / "files"))
      if (!name.empty()) expectedFiles.push_back(name);
    std::sort(expectedFiles.begin(), expectedFiles.end());
    std::vector<std::string> present;
    for (const auto& entry : fs::recursive_directory_iterator(scratch))
      if (!entry.is_directory()) present.push_back(fs::relative(entry.path(), scratch).string());
    std::sort(present.begin(), present.end());
    EXPECT_EQ(present, expectedFiles) << "the scratch folder holds other files than listed";
  }

  if (!HasFailure()) {
    fs::remove_all(scratch);
    fs::remove(consoleFile);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, EndToEnd, ::testing::ValuesIn(CaseNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;
                           for (char& c : name)
                             if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(EndToEnd);

// A chain of files each including the next, made here rather than stored: 64 levels
// below the program are read, one more is refused with 36 and its message, where a
// chain without limit once crashed or ran out of open files.
TEST(GeneratedCases, IncludeChainDeeperThanTheLimit) {
  const fs::path scratch = fs::temp_directory_path() / ("vantocomp_e2e_include_chain_" + std::to_string(::getpid()));
  const fs::path consoleFile = scratch.string() + ".console";
  for (const int levels : {64, 65}) {
    SCOPED_TRACE(std::to_string(levels) + " levels");
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    std::ofstream(scratch / "prog.txt") << "[Vanto]\n#include f1.txt\n[Output]\nout.txt\n";
    for (int level = 1; level <= levels; ++level) {
      std::ofstream file(scratch / ("f" + std::to_string(level) + ".txt"));
      if (level < levels) file << "#include f" << level + 1 << ".txt\n";
      file << "x" << level << " = 1\n";
    }
    int exitCode = -1;
    ASSERT_TRUE(RunBinary(scratch, {"-c", "prog.txt"}, consoleFile, 0, exitCode));
    const std::string console = ReadFile(consoleFile);
    if (levels == 64) {
      EXPECT_EQ(exitCode, 0) << console;
      EXPECT_TRUE(fs::exists(scratch / "out.txt"));
    } else {
      EXPECT_EQ(exitCode, 36) << console;
      EXPECT_NE(console.find("!! Anwendungsfehler !!\n  #include zu tief verschachtelt (mehr als 64 Ebenen): "
                             "die Datei \"f65.txt\"\nSyntaxfehler in Zeile:[1] in der Datei \"f64.txt\"\n EC:36\n"),
                std::string::npos)
          << console;
      EXPECT_FALSE(fs::exists(scratch / "out.txt"));
    }
  }
  if (!::testing::Test::HasFailure()) {
    fs::remove_all(scratch);
    fs::remove(consoleFile);
  }
}

}  // namespace
