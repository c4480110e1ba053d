// Output files written aside and renamed over their final name once complete.
#include "diagnostics/pending_files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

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

// A run that one of these signals ends while an output is pending leaves the old
// file and no temporary, beside it or in the system's temporary folder, and ends as
// the signal ends a process.
TEST(PendingFilesDeathTest, AnEndingSignalRemovesTheTemporaries) {
  ::testing::FLAGS_gtest_death_test_style = "threadsafe";
  struct SCase {
    const char* what;
    int signal;
    std::function<void(std::ofstream&)> arrive;
  };
  const auto raised = [](int signal) { return [signal](std::ofstream&) { std::raise(signal); }; };
  const std::vector<SCase> cases = {
      {"SIGTERM", SIGTERM, raised(SIGTERM)},
      {"SIGINT", SIGINT, raised(SIGINT)},
      {"SIGHUP", SIGHUP, raised(SIGHUP)},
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
  const fs::path folder = ProcessTempPath("vanto_pending_signal", "");
  const std::string heldFolder = ProcessTempPath("vanto_pending_signal_held", "");
  const std::string path = (folder / "out.txt").string();
  for (const SCase& c : cases) {
    for (const bool refusing : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (refusing ? ", folder refuses temporaries" : ""));
      fs::remove_all(folder);
      fs::remove_all(heldFolder);
      fs::create_directories(folder);
      { std::ofstream(path) << "old"; }
      EXPECT_EXIT(
          {
            // The signal's default action may dump core; no core file is wanted here.
            const struct rlimit noCore {};
            ::setrlimit(RLIMIT_CORE, &noCore);
            std::optional<RefusingOutputFolders> held;
            if (refusing) held.emplace(heldFolder);
            std::ofstream stream;
            if (!OpenPendingFile(path, stream)) std::_Exit(1);
            stream << "half";
            stream.flush();
            c.arrive(stream);
            std::_Exit(2);
          },
          ::testing::KilledBySignal(c.signal), "");
      EXPECT_EQ(ReadFile(path), "old");
      EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1) << "a temporary was left";
      // The test runs again up to its death test in the child, which makes the held
      // folder only in the statement it runs.
      if (refusing && fs::exists(heldFolder)) {
        EXPECT_TRUE(fs::is_empty(heldFolder)) << "a held temporary was left";
      }
    }
  }
  fs::remove_all(folder);
  fs::remove_all(heldFolder);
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
