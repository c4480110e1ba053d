// Output files written aside and renamed over their final name once complete.
#include "diagnostics/pending_files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "diagnostics/error_numbers.h"
#include "diagnostics/file_identity.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

class PendingFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_ = fs::temp_directory_path() / ("vanto_pending_files_" + std::to_string(::getpid()));
    fs::remove_all(directory_);
    fs::create_directories(directory_);
  }
  void TearDown() override {
    RemovePendingFiles();
    // The files of a test are gone, and a later test's file may get the number of one.
    ResetFileIdentities();
    fs::remove_all(directory_);
  }

  std::string Path(const std::string& name) const { return (directory_ / name).string(); }
  std::string Text(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Writes "new" through link.txt, a link to target.txt, and commits it; the link
  // must stay a link.
  void CommitThroughALink() {
    fs::create_symlink(Path("target.txt"), Path("link.txt"));
    std::ofstream stream;
    ASSERT_TRUE(OpenPendingFile(Path("link.txt"), stream));
    stream << "new";
    ASSERT_TRUE(CommitPendingFile(Path("link.txt"), stream));
    EXPECT_TRUE(fs::is_symlink(Path("link.txt")));
    EXPECT_EQ(Text("target.txt"), "new");
    EXPECT_EQ(EntryCount(), 2u);
  }
  std::size_t EntryCount() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(directory_), fs::directory_iterator()));
  }

  fs::path directory_;
};

TEST_F(PendingFilesTest, TheOldFileStaysUntilTheNewOneIsCommitted) {
  { std::ofstream(Path("out.txt")) << "old"; }
  std::ofstream stream;
  ASSERT_TRUE(OpenPendingFile(Path("out.txt"), stream));
  stream << "new";
  EXPECT_EQ(Text("out.txt"), "old");
  EXPECT_TRUE(IsFilePending(Path("out.txt")));
  ASSERT_TRUE(CommitPendingFile(Path("out.txt"), stream));
  EXPECT_EQ(Text("out.txt"), "new");
  EXPECT_FALSE(IsFilePending(Path("out.txt")));
  EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(PendingFilesTest, RemovingPendingFilesKeepsTheOldFile) {
  { std::ofstream(Path("out.txt")) << "old"; }
  std::ofstream stream;
  ASSERT_TRUE(OpenPendingFile(Path("out.txt"), stream));
  stream << "half";
  stream.flush();
  RemovePendingFiles();
  EXPECT_EQ(Text("out.txt"), "old");
  EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(PendingFilesTest, AppendContinuesThePendingFileOnly) {
  std::ofstream first;
  ASSERT_TRUE(OpenPendingFile(Path("macro.txt"), first));
  first << "a";
  first.close();
  std::ofstream second;
  ASSERT_TRUE(OpenPendingFile(Path("macro.txt"), second, true));
  second << "b";
  ASSERT_TRUE(CommitPendingFile(Path("macro.txt"), second));
  EXPECT_EQ(Text("macro.txt"), "ab");
  // Nothing pending any more: a new file.
  std::ofstream third;
  ASSERT_TRUE(OpenPendingFile(Path("macro.txt"), third, true));
  third << "c";
  ASSERT_TRUE(CommitPendingFile(Path("macro.txt"), third));
  EXPECT_EQ(Text("macro.txt"), "c");
}

// Renaming over a link would replace the link; the file it points to is replaced.
TEST_F(PendingFilesTest, ALinkStaysALink) {
  { std::ofstream(Path("target.txt")) << "old"; }
  CommitThroughALink();
}

TEST_F(PendingFilesTest, TheReplacedFileKeepsItsPermissions) {
  { std::ofstream(Path("out.txt")) << "old"; }
  ::chmod(Path("out.txt").c_str(), 0640);
  std::ofstream stream;
  ASSERT_TRUE(OpenPendingFile(Path("out.txt"), stream));
  ASSERT_TRUE(CommitPendingFile(Path("out.txt"), stream));
  struct stat info;
  ASSERT_EQ(::stat(Path("out.txt").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// A device is written directly: renaming over it would replace the device.
TEST_F(PendingFilesTest, ADeviceIsWrittenDirectly) {
  std::ofstream stream;
  ASSERT_TRUE(OpenPendingFile("/dev/null", stream));
  EXPECT_FALSE(IsFilePending("/dev/null"));
  stream << "x";
  EXPECT_TRUE(CommitPendingFile("/dev/null", stream));
  if (std::ifstream("/dev/full")) {
    std::ofstream full;
    ASSERT_TRUE(OpenPendingFile("/dev/full", full));
    full << std::string(100000, 'x');
    EXPECT_FALSE(CommitPendingFile("/dev/full", full));
  }
}

TEST_F(PendingFilesTest, AMissingFolderOpensNothing) {
  std::ofstream stream;
  EXPECT_FALSE(OpenPendingFile(Path("missing/out.txt"), stream));
  EXPECT_FALSE(IsFilePending(Path("missing/out.txt")));
  // Nor is its content held elsewhere for a folder that is not there.
  RefusingOutputFolders refusing(directory_.string() + "_held");
  EXPECT_FALSE(OpenPendingFile(Path("missing/out.txt"), stream));
  EXPECT_FALSE(IsFilePending(Path("missing/out.txt")));
  EXPECT_TRUE(refusing.HeldNames().empty());
}

// A folder that takes no temporary file (read-only, or another user's) while its file
// may be written: the file keeps its old content until the commit, also when the run
// ends on an error in between, and a new file appears only with the commit.
TEST_F(PendingFilesTest, AFolderWithoutTemporariesGetsTheFileOnlyAtTheCommit) {
  struct SCase {
    const char* what;
    bool existed;
    bool committed;
  };
  const std::vector<SCase> cases = {
      {"old file, committed", true, true},
      {"old file, run ended on an error", true, false},
      {"new file, committed", false, true},
      {"new file, run ended on an error", false, false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(Path("out.txt"));
    if (c.existed) std::ofstream(Path("out.txt")) << "old";
    RefusingOutputFolders refusing(directory_.string() + "_held");
    std::ofstream stream;
    ASSERT_TRUE(OpenPendingFile(Path("out.txt"), stream));
    EXPECT_TRUE(IsFilePending(Path("out.txt")));
    stream << "new";
    stream.flush();
    EXPECT_EQ(fs::exists(Path("out.txt")), c.existed);
    if (c.existed) {
      EXPECT_EQ(Text("out.txt"), "old");
    }
    if (c.committed) {
      ASSERT_TRUE(CommitPendingFile(Path("out.txt"), stream));
      EXPECT_EQ(Text("out.txt"), "new");
    } else {
      RemovePendingFiles();
      EXPECT_EQ(fs::exists(Path("out.txt")), c.existed);
      if (c.existed) {
        EXPECT_EQ(Text("out.txt"), "old");
      }
    }
    EXPECT_FALSE(IsFilePending(Path("out.txt")));
    EXPECT_EQ(EntryCount(), c.existed || c.committed ? 1u : 0u);
    EXPECT_TRUE(refusing.HeldNames().empty()) << "a held temporary was left";
  }
}

// Written in place at the commit, the file stays the same file: its permissions
// and a link to it stay.
TEST_F(PendingFilesTest, AFileWrittenInPlaceKeepsItsLinkAndPermissions) {
  { std::ofstream(Path("target.txt")) << "old, and longer than the new"; }
  ::chmod(Path("target.txt").c_str(), 0640);
  RefusingOutputFolders refusing(directory_.string() + "_held");
  CommitThroughALink();
  struct stat info;
  ASSERT_EQ(::stat(Path("target.txt").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_TRUE(refusing.HeldNames().empty());
}

// Where neither the output folder nor the system's temporary folder takes a
// temporary, the file is not opened: writing it in place would lose the old one to
// any error of the run.
TEST_F(PendingFilesTest, NoTemporaryAnywhereOpensNothing) {
  { std::ofstream(Path("out.txt")) << "old"; }
  RefusingOutputFolders refusing(directory_.string() + "_held");
  ::setenv("TMPDIR", Path("missing").c_str(), 1);
  for (const std::string name : {"out.txt", "new.txt", "missing/out.txt"}) {
    SCOPED_TRACE(name);
    std::ofstream stream;
    EXPECT_FALSE(OpenPendingFile(Path(name), stream));
    EXPECT_FALSE(IsFilePending(Path(name)));
  }
  EXPECT_EQ(Text("out.txt"), "old");
  EXPECT_EQ(EntryCount(), 1u);
}

// While the run may still read files it does not know yet, a committed file waits
// complete and goes in place only once every input is known; from then on a commit
// puts its file in place at once.
TEST_F(PendingFilesTest, HeldCommitsWaitUntilEveryInputIsKnown) {
  { std::ofstream(Path("table.txt")) << "old"; }
  HoldCommitsUntilInputsKnown();
  // Written twice while held, as the address table is: the second one counts.
  for (const char* text : {"first", "second"}) {
    std::ofstream stream;
    ASSERT_TRUE(OpenPendingFile(Path("table.txt"), stream));
    stream << text;
    ASSERT_TRUE(CommitPendingFile(Path("table.txt"), stream));
    EXPECT_EQ(Text("table.txt"), "old");
  }
  std::string failed;
  ASSERT_TRUE(CommitHeldFiles(failed));
  EXPECT_EQ(Text("table.txt"), "second");
  EXPECT_EQ(EntryCount(), 1u);
  std::ofstream stream;
  ASSERT_TRUE(OpenPendingFile(Path("table.txt"), stream));
  stream << "third";
  ASSERT_TRUE(CommitPendingFile(Path("table.txt"), stream));
  EXPECT_EQ(Text("table.txt"), "third");
}

// An output held back replaces no file that the run reads, however late the run
// comes to read it: it ends with 37, naming the file, which stays as it was.
TEST_F(PendingFilesTest, AHeldFileThatTurnsOutToBeAnInputEndsTheRun) {
  { std::ofstream(Path("inc.txt")) << "included"; }
  HoldCommitsUntilInputsKnown();
  std::ofstream stream;
  ASSERT_TRUE(OpenPendingFile(Path("inc.txt"), stream));
  stream << "table";
  ASSERT_TRUE(CommitPendingFile(Path("inc.txt"), stream));
  RememberInputFile(Path("inc.txt"));
  EXPECT_EXIT(
      {
        std::cout.rdbuf(std::cerr.rdbuf());
        std::string failed;
        CommitHeldFiles(failed);
      },
      ::testing::ExitedWithCode(OutputOverInputError),
      "Ausgabedatei ist zugleich Eingabedatei und würde sie überschreiben: \"" + Path("inc.txt") + "\"");
  ResetFileIdentities();
  RemovePendingFiles();
  EXPECT_EQ(Text("inc.txt"), "included");
  EXPECT_EQ(EntryCount(), 1u);
}

// An output written through a link replaces the file the link pointed to when the
// output was opened. Should the run read that file later and the link be pointed
// elsewhere meanwhile, the file that would be replaced is a file the run reads: the
// run ends with 37 and the file stays as it was, the console text going to the
// console instead, as for any input.
TEST_F(PendingFilesTest, ALinkRepointedDuringTheRunReplacesNoInput) {
  struct SCase {
    const char* what;
    bool held;
    bool console;
  };
  const std::vector<SCase> cases = {
      {"committed at once", false, false},
      {"held back until the inputs are known", true, false},
      {"the console file", false, true},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(Path("out.txt"));
    { std::ofstream(Path("libinc.txt")) << "included"; }
    { std::ofstream(Path("other.txt")) << "other"; }
    fs::create_symlink(Path("libinc.txt"), Path("out.txt"));
    if (c.held) HoldCommitsUntilInputsKnown();
    std::ofstream stream;
    ASSERT_TRUE(c.console ? OpenConsoleFile(Path("out.txt"), stream) : OpenPendingFile(Path("out.txt"), stream));
    stream << "output";
    if (c.held) {
      ASSERT_TRUE(CommitPendingFile(Path("out.txt"), stream));
    }
    RememberInputFile(Path("libinc.txt"));
    fs::remove(Path("out.txt"));
    fs::create_symlink(Path("other.txt"), Path("out.txt"));
    if (c.console) {
      std::ostringstream console;
      EXPECT_TRUE(CommitConsoleFile(Path("out.txt"), stream, console));
      EXPECT_EQ(console.str(), "output");
    } else {
      EXPECT_EXIT(
          {
            std::cout.rdbuf(std::cerr.rdbuf());
            std::string failed;
            if (c.held)
              CommitHeldFiles(failed);
            else
              CommitPendingFile(Path("out.txt"), stream);
          },
          ::testing::ExitedWithCode(OutputOverInputError),
          "Ausgabedatei ist zugleich Eingabedatei und würde sie überschreiben: \"" + Path("out.txt") + "\"");
    }
    ResetFileIdentities();
    RemovePendingFiles();
    EXPECT_EQ(Text("libinc.txt"), "included");
    EXPECT_EQ(Text("other.txt"), "other");
    EXPECT_EQ(EntryCount(), 3u) << "a temporary was left";
  }
}

// The console announces some files as written before they are in place: an error
// exit that drops them names them, in the order they were announced; a file in place
// already, or never announced, is not named.
TEST_F(PendingFilesTest, AnnouncedFilesStillPendingAreNamed) {
  const auto open = [this](const std::string& name, std::ofstream& stream) {
    ASSERT_TRUE(OpenPendingFile(Path(name), stream));
    stream << name;
  };
  std::ofstream placed, quiet, controller, table;
  open("placed.txt", placed);
  ASSERT_TRUE(CommitPendingFile(Path("placed.txt"), placed));
  NoteAnnouncedFile(Path("placed.txt"), "placed.txt");
  open("quiet.txt", quiet);
  open("out.txt", controller);
  NoteAnnouncedFile(Path("out.txt"), "out.txt");
  HoldCommitsUntilInputsKnown();
  open("adr.txt", table);
  ASSERT_TRUE(CommitPendingFile(Path("adr.txt"), table));
  NoteAnnouncedFile(Path("adr.txt"), "adr.txt");
  EXPECT_EQ(AnnouncedPendingFiles(), (std::vector<std::string>{"out.txt", "adr.txt"}));
  std::string failed;
  ASSERT_TRUE(CommitHeldFiles(failed));
  EXPECT_EQ(AnnouncedPendingFiles(), std::vector<std::string>{"out.txt"});
  RemovePendingFiles();
  EXPECT_TRUE(AnnouncedPendingFiles().empty());
}

// The console text of --streamout waits aside until the run ends: the file keeps its
// old content until then, also where it is a file the run turned out to read (the
// text then goes to the console instead) and where an output of the run took its
// name (the output stays, as it did when the console was written into the file
// from the start).
TEST_F(PendingFilesTest, TheConsoleFileTakesItsTextAtTheEnd) {
  struct SCase {
    const char* what;
    std::function<void(const std::string&)> during;
    const char* before;   // the console file's content before the end of the run
    const char* file;     // and after it
    const char* console;  // what reached the console instead
  };
  const auto output = [](const std::string& path) {
    std::ofstream stream;
    ASSERT_TRUE(OpenPendingFile(path, stream));
    stream << "output";
    ASSERT_TRUE(CommitPendingFile(path, stream));
  };
  const std::vector<SCase> cases = {
      {"an earlier run's file", [](const std::string&) {}, "old", "text", ""},
      {"a file the run reads", [](const std::string& path) { RememberInputFile(path); }, "old", "old", "text"},
      {"an output of the same name", output, "output", "output", ""},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    { std::ofstream(Path("console.txt")) << "old"; }
    std::ofstream stream;
    ASSERT_TRUE(OpenConsoleFile(Path("console.txt"), stream));
    EXPECT_TRUE(IsConsoleFilePending());
    stream << "text";
    c.during(Path("console.txt"));
    EXPECT_EQ(Text("console.txt"), c.before);
    std::ostringstream console;
    EXPECT_TRUE(CommitConsoleFile(Path("console.txt"), stream, console));
    EXPECT_FALSE(IsConsoleFilePending());
    EXPECT_EQ(Text("console.txt"), c.file);
    EXPECT_EQ(console.str(), c.console);
    EXPECT_EQ(EntryCount(), 1u) << "a temporary was left";
    ResetFileIdentities();
  }
  // A device is written directly.
  std::ofstream device;
  ASSERT_TRUE(OpenConsoleFile("/dev/null", device));
  EXPECT_FALSE(IsConsoleFilePending());
  std::ostringstream console;
  EXPECT_TRUE(CommitConsoleFile("/dev/null", device, console));
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool SanitizedBuild = true;
#else
constexpr bool SanitizedBuild = false;
#endif

// Where the sanitizers hold a fault signal, their report comes first and they end
// the process with an exit code of their own rather than the signal.
bool SanitizerReportsFirst(int signal) {
  return SanitizedBuild && (signal == SIGSEGV || signal == SIGBUS || signal == SIGFPE);
}

// How a pending output meets the signal: raised, or caused by what the run does.
struct SSignalCase {
  std::string what;
  int signal;
  std::function<void(std::ofstream&)> arrive;
};

std::function<void(std::ofstream&)> Raised(int signal) {
  return [signal](std::ofstream&) { std::raise(signal); };
}

// Recursion without end: the stack overflows into a SIGSEGV. The volatile flag and
// the frame read after the call keep the compiler from making a loop of it.
volatile bool KeepRecursing = true;
int RecurseWithoutEnd(int depth) {
  volatile char frame[1024];
  frame[0] = static_cast<char>(depth);
  if (!KeepRecursing) return frame[0];
  return RecurseWithoutEnd(depth + 1) + frame[0];
}

// A run that the signal of `c` ends while an output is pending, another is held back
// until the inputs are known and the console file waits for its text, leaves the old
// files and no temporary, beside them or in the system's temporary folder
// (`refusing`), and ends as the signal ends a process.
void ExpectSignalRemovesTemporaries(const SSignalCase& c, bool refusing) {
  SCOPED_TRACE(c.what + (refusing ? ", folder refuses temporaries" : ""));
  const fs::path folder = ProcessTempPath("vanto_pending_signal", "");
  const std::string heldFolder = ProcessTempPath("vanto_pending_signal_held", "");
  const std::string path = (folder / "out.txt").string();
  const std::string heldPath = (folder / "table.txt").string();
  const std::string consolePath = (folder / "console.txt").string();
  fs::remove_all(folder);
  fs::remove_all(heldFolder);
  fs::create_directories(folder);
  for (const std::string& old : {path, heldPath, consolePath}) std::ofstream(old) << "old";
  const int signal = c.signal;
  const auto ended = [signal](int status) {
    if (SanitizerReportsFirst(signal)) return WIFEXITED(status) && WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != 2;
    return WIFSIGNALED(status) && WTERMSIG(status) == signal;
  };
  EXPECT_EXIT(
      {
        // The signal's default action may dump core; no core file is wanted here.
        const struct rlimit noCore {};
        ::setrlimit(RLIMIT_CORE, &noCore);
        // The death test starts its child with SIGPROF ignored; a run starts with it
        // at its default.
        std::signal(SIGPROF, SIG_DFL);
        std::optional<RefusingOutputFolders> held;
        if (refusing) held.emplace(heldFolder);
        std::ofstream console;
        if (!OpenConsoleFile(consolePath, console)) std::_Exit(1);
        console << "console";
        console.flush();
        HoldCommitsUntilInputsKnown();
        std::ofstream table;
        if (!OpenPendingFile(heldPath, table)) std::_Exit(1);
        table << "table";
        if (!CommitPendingFile(heldPath, table)) std::_Exit(1);
        std::ofstream stream;
        if (!OpenPendingFile(path, stream)) std::_Exit(1);
        stream << "half";
        stream.flush();
        c.arrive(stream);
        std::_Exit(2);
      },
      ended, SanitizerReportsFirst(signal) ? "Sanitizer" : "");
  for (const std::string& old : {path, heldPath, consolePath}) EXPECT_EQ(ReadFile(old), "old") << old;
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 3) << "a temporary was left";
  // The test runs again up to its death test in the child, which makes the held
  // folder only in the statement it runs.
  if (refusing && fs::exists(heldFolder)) {
    EXPECT_TRUE(fs::is_empty(heldFolder)) << "a held temporary was left";
  }
  fs::remove_all(folder);
  fs::remove_all(heldFolder);
}

// The usual ways a run is ended from outside, with the temporaries beside the
// outputs and in the system's temporary folder.
TEST(PendingFilesDeathTest, AnEndingSignalRemovesTheTemporaries) {
  ::testing::FLAGS_gtest_death_test_style = "threadsafe";
  const std::vector<SSignalCase> cases = {
      {"SIGTERM", SIGTERM, Raised(SIGTERM)},
      {"SIGINT", SIGINT, Raised(SIGINT)},
      {"SIGHUP", SIGHUP, Raised(SIGHUP)},
      {"SIGXFSZ from the file size limit", SIGXFSZ,
       [](std::ofstream& stream) {
         struct rlimit limit;
         ::getrlimit(RLIMIT_FSIZE, &limit);
         limit.rlim_cur = 4096;
         ::setrlimit(RLIMIT_FSIZE, &limit);
         stream << std::string(100000, 'x');
         stream.flush();
       }},
  };
  for (const SSignalCase& c : cases)
    for (const bool refusing : {false, true}) ExpectSignalRemovesTemporaries(c, refusing);
}

// Every other signal whose default action ends the process: a reader of the console
// that has gone, timers and limits, the signals users send, a fault of the process
// itself, a stack overflow among them.
TEST(PendingFilesDeathTest, EveryOtherEndingSignalRemovesTheTemporaries) {
  ::testing::FLAGS_gtest_death_test_style = "threadsafe";
  std::vector<SSignalCase> cases = {
      {"SIGPIPE from a write to a pipe whose reader has gone", SIGPIPE,
       [](std::ofstream&) {
         int ends[2];
         if (::pipe(ends) != 0) std::_Exit(1);
         ::close(ends[0]);
         const ssize_t written = ::write(ends[1], "x", 1);
         static_cast<void>(written);
       }},
      {"SIGSEGV from a stack overflow", SIGSEGV, [](std::ofstream&) { RecurseWithoutEnd(0); }},
  };
  const std::vector<std::pair<const char*, int>> raised = {
      {"SIGPIPE", SIGPIPE},   {"SIGQUIT", SIGQUIT},   {"SIGUSR1", SIGUSR1},     {"SIGUSR2", SIGUSR2},
      {"SIGALRM", SIGALRM},   {"SIGXCPU", SIGXCPU},   {"SIGVTALRM", SIGVTALRM}, {"SIGPROF", SIGPROF},
      {"SIGIO", SIGIO},       {"SIGPWR", SIGPWR},     {"SIGSTKFLT", SIGSTKFLT}, {"SIGABRT", SIGABRT},
      {"SIGSEGV", SIGSEGV},   {"SIGBUS", SIGBUS},     {"SIGFPE", SIGFPE},       {"SIGILL", SIGILL},
      {"SIGTRAP", SIGTRAP},   {"SIGSYS", SIGSYS},     {"SIGRTMIN", SIGRTMIN},   {"SIGRTMAX", SIGRTMAX},
  };
  for (const auto& [name, signal] : raised) cases.push_back({name, signal, Raised(signal)});
  for (const SSignalCase& c : cases) ExpectSignalRemovesTemporaries(c, false);
}

// Signals that do not end a process by default leave the run and its temporaries
// alone: the run goes on and puts its file in place.
TEST(PendingFilesDeathTest, SignalsThatEndNoProcessLeaveTheRunAlone) {
  ::testing::FLAGS_gtest_death_test_style = "threadsafe";
  const fs::path folder = ProcessTempPath("vanto_pending_harmless", "");
  const std::string path = (folder / "out.txt").string();
  fs::remove_all(folder);
  fs::create_directories(folder);
  EXPECT_EXIT(
      {
        std::ofstream stream;
        if (!OpenPendingFile(path, stream)) std::_Exit(1);
        stream << "new";
        for (const int signal : {SIGCHLD, SIGWINCH, SIGCONT, SIGURG}) std::raise(signal);
        std::_Exit(CommitPendingFile(path, stream) ? 0 : 2);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(ReadFile(path), "new");
  fs::remove_all(folder);
}

// A signal ignored when the run starts (nohup, a background job) stays ignored: the
// run goes on and puts its file in place.
TEST(PendingFilesDeathTest, AnIgnoredSignalStaysIgnored) {
  ::testing::FLAGS_gtest_death_test_style = "threadsafe";
  const fs::path folder = ProcessTempPath("vanto_pending_ignored", "");
  const std::string path = (folder / "out.txt").string();
  fs::remove_all(folder);
  fs::create_directories(folder);
  EXPECT_EXIT(
      {
        std::signal(SIGHUP, SIG_IGN);
        std::ofstream stream;
        if (!OpenPendingFile(path, stream)) std::_Exit(1);
        stream << "new";
        std::raise(SIGHUP);
        std::_Exit(CommitPendingFile(path, stream) ? 0 : 2);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(ReadFile(path), "new");
  fs::remove_all(folder);
}

}  // namespace
