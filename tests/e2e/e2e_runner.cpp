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
//   links            symbolic links made in the scratch folder after input/ is copied
//                    and the generated files are written (optional): each line is a
//                    link name, a blank and the path the link points to, kept as
//                    written (a relative path stays relative)
//   fifo             holds the run at a known moment (optional): the first line names a
//                    FIFO made in the scratch folder before the run, which the program
//                    or one of its libraries includes, so that the run waits in reading
//                    it. Once the run has it open, each further line is carried out in
//                    order: "signal NAME" sends the run that signal, "link NAME TARGET"
//                    points the symbolic link NAME at TARGET anew (replaced at once, by
//                    renaming a new link over it). Then the FIFO is closed and the run,
//                    if still alive, reads it as an empty file and goes on. A run that
//                    ends without ever opening the FIFO fails the case
//   console_closed   the run's standard output is a pipe whose reader has gone before
//                    the run starts, as with "vantocomp ... | grep -q ..." once grep
//                    found its line; the error stream still goes to the console text
//                    (optional; its text says why, for people)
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
//   signal           the signal that must end the run, in place of exit_code (optional):
//                    its name without the SIG prefix, as "kill -l" spells it (PIPE, USR1,
//                    TERM, SEGV, ...). Without it a run ended by a signal fails the case.
//                    The run dumps no core, so that SEGV, QUIT or ABRT leave no file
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
// A case with fifo, console_closed or signal starts the binary itself instead of
// through the shell, so that the process that waits on the FIFO, writes into the
// pipe or takes the signal is the binary and no shell between; every other case runs
// through the shell. Either way standard input is /dev/null and the scratch folder
// is the current directory.
// In every expected text (stdout, stdout_contains and the expected folders)
// "{version}" stands for the version text of the banner ("v", number and platform)
// and "{version_number}" for the bare number, so that a new version rewrites only
// the few cases that spell it out.
// A missing or empty cases directory, or an empty case folder, fails: a run that
// checks nothing must not pass for one that checked everything.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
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

// The signals a case may name, spelled as "kill -l" spells them.
struct SSignalName {
  const char* name;
  int number;
};

constexpr SSignalName SignalNames[] = {
    {"HUP", SIGHUP},   {"INT", SIGINT},   {"QUIT", SIGQUIT}, {"ILL", SIGILL},       {"TRAP", SIGTRAP},
    {"ABRT", SIGABRT}, {"BUS", SIGBUS},   {"FPE", SIGFPE},   {"KILL", SIGKILL},     {"USR1", SIGUSR1},
    {"SEGV", SIGSEGV}, {"USR2", SIGUSR2}, {"PIPE", SIGPIPE}, {"ALRM", SIGALRM},     {"TERM", SIGTERM},
    {"XCPU", SIGXCPU}, {"XFSZ", SIGXFSZ}, {"PROF", SIGPROF}, {"VTALRM", SIGVTALRM}, {"SYS", SIGSYS},
};

// 0 for a name not in the table.
int SignalNumber(const std::string& name) {
  for (const SSignalName& signal : SignalNames)
    if (name == signal.name) return signal.number;
  return 0;
}

std::string SignalName(int number) {
  for (const SSignalName& signal : SignalNames)
    if (number == signal.number) return signal.name;
  return "number " + std::to_string(number);
}

// How a process waited for ended, for a failure message.
std::string DescribeEnd(int status) {
  if (WIFEXITED(status)) return "exited with code " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return "was ended by the signal " + SignalName(WTERMSIG(status));
  return "ended with the wait status " + std::to_string(status);
}

std::string Trimmed(const std::string& text) {
  const std::size_t begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos) return std::string();
  return text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
}

// Makes the symbolic links of a `links` file in the scratch folder; false (with the
// failure added) when a line is not a name and a target or a link cannot be made.
bool MakeLinks(const fs::path& linksFile, const fs::path& scratch) {
  for (const std::string& line : ReadLines(linksFile)) {
    if (line.empty()) continue;
    const std::size_t blank = line.find(' ');
    if (blank == std::string::npos || blank == 0 || blank + 1 == line.size()) {
      ADD_FAILURE() << "a links line is a name, a blank and a target: \"" << line << "\"";
      return false;
    }
    std::error_code error;
    fs::create_symlink(line.substr(blank + 1), scratch / line.substr(0, blank), error);
    if (error) {
      ADD_FAILURE() << "cannot make the link \"" << line << "\": " << error.message();
      return false;
    }
  }
  return true;
}

// What the runner does while the run holds the FIFO open.
struct SFifoStep {
  int signal = 0;    // sent to the run, when not 0
  std::string link;  // else the link pointed anew at target
  std::string target;
};

struct SFifoPlan {
  std::string name;  // empty: the case has no FIFO
  std::vector<SFifoStep> steps;
};

// The plan of a `fifo` file; false (with the failure added) for a line that is no step.
bool ReadFifoPlan(const fs::path& fifoFile, SFifoPlan& plan) {
  const std::vector<std::string> lines = ReadLines(fifoFile);
  if (lines.empty() || Trimmed(lines.front()).empty()) {
    ADD_FAILURE() << "the first line of the fifo file names the FIFO";
    return false;
  }
  plan.name = Trimmed(lines.front());
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::istringstream words(lines[i]);
    std::string verb, first, second, more;
    words >> verb >> first >> second >> more;
    if (verb.empty()) continue;
    SFifoStep step;
    if (verb == "signal" && !first.empty() && second.empty()) {
      step.signal = SignalNumber(first);
      if (step.signal == 0) {
        ADD_FAILURE() << "no signal of this name: \"" << first << "\" (spelled as kill -l does, without SIG)";
        return false;
      }
      plan.steps.push_back(step);
    } else if (verb == "link" && !second.empty() && more.empty()) {
      step.link = first;
      step.target = second;
      plan.steps.push_back(step);
    } else {
      ADD_FAILURE() << "not a step of the fifo file: \"" << lines[i] << "\"";
      return false;
    }
  }
  return true;
}

// Points the symbolic link `link` in the scratch folder at target: a new link beside
// it is renamed over it, so that no moment passes without the name.
std::string Relink(const fs::path& scratch, const SFifoStep& step) {
  const fs::path link = scratch / step.link;
  const fs::path fresh = link.parent_path() / (".e2e-relink-" + link.filename().string());
  std::error_code error;
  fs::remove(fresh, error);
  fs::create_symlink(step.target, fresh, error);
  if (!error) fs::rename(fresh, link, error);
  if (error) return "cannot point " + step.link + " at " + step.target + ": " + error.message();
  return std::string();
}

// How a run started by RunDirectly ended.
struct SDirectRun {
  int status = 0;       // as waitpid gives it
  std::string failure;  // set when the run could not be carried out as the case says
};

// Runs the binary in `scratch` as a child of this process: standard input /dev/null,
// both streams into consoleFile, or standard output into a pipe without reader when
// consoleClosed. With a FIFO in the plan, carries out its steps once the run has
// opened it. Killed after `seconds` unless that is 0.
SDirectRun RunDirectly(const fs::path& scratch, const std::vector<std::string>& args, const fs::path& consoleFile,
                       long seconds, bool consoleClosed, const SFifoPlan& fifo) {
  SDirectRun run;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  const auto pastDeadline = [&] { return seconds > 0 && std::chrono::steady_clock::now() >= deadline; };
  const std::string fifoPath = (scratch / fifo.name).string();
  if (!fifo.name.empty() && ::mkfifo(fifoPath.c_str(), 0600) != 0) {
    run.failure = "cannot make the FIFO " + fifo.name + ": " + std::strerror(errno);
    return run;
  }

  // Everything the child needs is made before the fork: between fork and exec it
  // calls only what is safe there.
  std::vector<std::string> words{VANTO_BINARY};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(&word[0]);
  argv.push_back(nullptr);
  const std::string folder = scratch.string();
  const int input = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  const int console = ::open(consoleFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  int output = console;
  if (consoleClosed) {
    int ends[2];
    if (::pipe(ends) != 0) {
      run.failure = std::string("cannot make the console pipe: ") + std::strerror(errno);
    } else {
      ::fcntl(ends[1], F_SETFD, FD_CLOEXEC);
      ::close(ends[0]);  // the reader is gone before the run writes anything
      output = ends[1];
    }
  }
  if (input < 0 || console < 0) run.failure = "cannot open /dev/null or the console file";
  pid_t child = -1;
  if (run.failure.empty()) {
    child = ::fork();
    if (child < 0) run.failure = std::string("cannot fork: ") + std::strerror(errno);
  }
  if (child == 0) {
    ::dup2(input, STDIN_FILENO);
    ::dup2(output, STDOUT_FILENO);
    ::dup2(console, STDERR_FILENO);
    // A signal case leaves no core file in the scratch folder.
    const struct rlimit noCore = {0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    // The run starts as from a plain shell whatever this process set: no signal
    // ignored or blocked, so that a closed pipe or a sent signal does what it does there.
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    for (const SSignalName& signal : SignalNames)
      if (signal.number != SIGKILL) ::sigaction(signal.number, &byDefault, nullptr);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    if (::chdir(folder.c_str()) == 0) ::execv(argv[0], argv.data());
    static const char failed[] = "the end-to-end runner could not start the binary\n";
    const ssize_t reported = ::write(STDERR_FILENO, failed, sizeof failed - 1);
    static_cast<void>(reported);
    ::_exit(127);
  }
  if (input >= 0) ::close(input);
  if (console >= 0) ::close(console);
  if (output != console) ::close(output);
  if (child < 0) return run;

  bool waited = false;
  const auto await = [&] {
    while (!waited) {
      const pid_t done = ::waitpid(child, &run.status, seconds > 0 ? WNOHANG : 0);
      if (done == child) {
        waited = true;
      } else if (done < 0 && errno != EINTR) {
        run.failure = std::string("cannot wait for the run: ") + std::strerror(errno);
        return;
      } else if (pastDeadline()) {
        ::kill(child, SIGKILL);
        while (::waitpid(child, &run.status, 0) < 0 && errno == EINTR) {
        }
        waited = true;
        if (run.failure.empty())
          run.failure = "the run did not end within the hang guard of " + std::to_string(seconds) + " seconds";
      } else if (done == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    }
  };

  if (!fifo.name.empty()) {
    // Opening for writing without blocking fails with ENXIO until the run has the
    // FIFO open for reading; the run then waits for what this end writes or for its
    // close.
    int held = -1;
    while (held < 0) {
      held = ::open(fifoPath.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (held >= 0) break;
      if (errno != ENXIO && errno != EINTR) {
        run.failure = "cannot open the FIFO " + fifo.name + ": " + std::strerror(errno);
        ::kill(child, SIGKILL);
        break;
      }
      const pid_t done = ::waitpid(child, &run.status, WNOHANG);
      if (done == child) {
        waited = true;
        run.failure = "the run " + DescribeEnd(run.status) + " without ever opening the FIFO " + fifo.name;
        break;
      }
      if (pastDeadline()) break;  // the wait below kills it and says so
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (held >= 0) {
      for (const SFifoStep& step : fifo.steps) {
        if (step.signal != 0) {
          if (::kill(child, step.signal) != 0)
            run.failure = "cannot send the run " + SignalName(step.signal) + ": " + std::strerror(errno);
        } else {
          const std::string failure = Relink(scratch, step);
          if (!failure.empty()) run.failure = failure;
        }
        if (!run.failure.empty()) break;
      }
      ::close(held);
    }
  }
  await();
  return run;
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
  if (fs::exists(caseDir / "links")) {
    ASSERT_TRUE(MakeLinks(caseDir / "links", scratch));
  }
  SFifoPlan fifo;
  if (fs::exists(caseDir / "fifo")) {
    ASSERT_TRUE(ReadFifoPlan(caseDir / "fifo", fifo));
  }
  const bool consoleClosed = fs::exists(caseDir / "console_closed");
  int expectedSignal = 0;
  if (fs::exists(caseDir / "signal")) {
    const std::string name = Trimmed(ReadFile(caseDir / "signal"));
    expectedSignal = SignalNumber(name);
    ASSERT_NE(expectedSignal, 0) << "no signal of this name: \"" << name << "\" (spelled as kill -l does, without SIG)";
    ASSERT_FALSE(fs::exists(caseDir / "exit_code")) << "a case expects an exit code or a signal, not both";
  }
  const bool direct = !fifo.name.empty() || consoleClosed || expectedSignal != 0;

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
  SDirectRun run;
  if (direct) {
    run = RunDirectly(scratch, args, consoleFile, seconds, consoleClosed, fifo);
  } else {
    ASSERT_TRUE(RunBinary(scratch, args, consoleFile, seconds, exitCode));
  }
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
  const std::string console = ReadFile(consoleFile);
  if (direct) {
    ASSERT_TRUE(run.failure.empty()) << run.failure << "\nconsole:\n" << console;
    if (expectedSignal != 0) {
      EXPECT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == expectedSignal)
          << "expected the signal " << SignalName(expectedSignal) << " to end the run, but it "
          << DescribeEnd(run.status) << "\nconsole:\n" << console;
    } else {
      ASSERT_TRUE(WIFEXITED(run.status)) << "the run " << DescribeEnd(run.status) << "\nconsole:\n" << console;
      exitCode = WEXITSTATUS(run.status);
    }
  }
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
  if (expectedSignal == 0) {
    EXPECT_EQ(exitCode, expectedExit) << "console:\n" << console;
  }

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
    // Named as they lie in the folder: a symbolic link by its own name, not its target's.
    for (const auto& entry : fs::recursive_directory_iterator(scratch))
      if (!entry.is_directory()) present.push_back(entry.path().lexically_relative(scratch).string());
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
