// End-to-end cases: each folder below the cases directory runs the real
// vantocomp binary in a scratch folder and compares what it did.
//
// A case folder holds:
//   args             command-line arguments, one per line (optional; none if absent).
//                    "{scratch}" in an argument becomes the scratch folder's path.
//   input/           copied into the scratch folder, which is the current directory
//   exit_code        the expected exit code (default 0)
//   stdout           the expected console text, whole (optional)
//   stdout_contains  lines that must each appear in the console text (optional)
//   expected/        files that must exist in the scratch folder with these exact bytes
//   expected_web/    controller files whose head (the header and the web records, all
//                    lines before the first configuration line "LOG:" or "BRK:") must be
//                    exactly this; the object records after it may change
//   absent           names of files that must not exist after the run (optional)
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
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

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
    text.replace(pos, from.size(), to);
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

class EndToEnd : public ::testing::TestWithParam<std::string> {};

TEST_P(EndToEnd, Runs) {
  const fs::path caseDir = fs::path(VANTO_E2E_CASES) / GetParam();
  const fs::path scratch = fs::temp_directory_path() / ("vantocomp_e2e_" + GetParam() + "_" +
                                                        std::to_string(::getpid()));
  fs::remove_all(scratch);
  fs::create_directories(scratch);
  if (fs::exists(caseDir / "input"))
    fs::copy(caseDir / "input", scratch, fs::copy_options::recursive);

  std::string command = "cd " + ShellQuote(scratch.string()) + " && " + ShellQuote(VANTO_BINARY);
  if (fs::exists(caseDir / "args")) {
    for (std::string arg : ReadLines(caseDir / "args")) {
      ReplaceAll(arg, "{scratch}", scratch.string());
      command += " " + ShellQuote(arg);
    }
  }
  const fs::path consoleFile = scratch.string() + ".console";
  command += " > " + ShellQuote(consoleFile.string()) + " 2>&1 < /dev/null";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status)) << "the binary did not exit normally: " << command;
  const int exitCode = WEXITSTATUS(status);
  const std::string console = ReadFile(consoleFile);

  int expectedExit = 0;
  if (fs::exists(caseDir / "exit_code")) expectedExit = std::stoi(ReadFile(caseDir / "exit_code"));
  EXPECT_EQ(exitCode, expectedExit) << "console:\n" << console;

  if (fs::exists(caseDir / "stdout")) {
    EXPECT_EQ(console, ReadFile(caseDir / "stdout"));
  }
  if (fs::exists(caseDir / "stdout_contains")) {
    for (const std::string& line : ReadLines(caseDir / "stdout_contains")) {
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
      EXPECT_EQ(ReadFile(produced), ReadFile(entry.path())) << "differs: " << relative;
    }
  }
  if (fs::exists(caseDir / "expected_web")) {
    for (const auto& entry : fs::directory_iterator(caseDir / "expected_web")) {
      if (!entry.is_regular_file()) continue;
      const fs::path produced = scratch / entry.path().filename();
      ASSERT_TRUE(fs::exists(produced)) << "not written: " << entry.path().filename();
      EXPECT_EQ(ControllerFileHead(ReadFile(produced)), ReadFile(entry.path()))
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

}  // namespace
