// Output files written aside and renamed over their final name once complete.
#include "diagnostics/pending_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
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
  fs::create_symlink(Path("target.txt"), Path("link.txt"));
  std::ofstream stream;
  ASSERT_TRUE(OpenPendingFile(Path("link.txt"), stream));
  stream << "new";
  ASSERT_TRUE(CommitPendingFile(Path("link.txt"), stream));
  EXPECT_TRUE(fs::is_symlink(Path("link.txt")));
  EXPECT_EQ(Text("target.txt"), "new");
  EXPECT_EQ(EntryCount(), 2u);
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
  fs::create_symlink(Path("target.txt"), Path("link.txt"));
  RefusingOutputFolders refusing(directory_.string() + "_held");
  std::ofstream stream;
  ASSERT_TRUE(OpenPendingFile(Path("link.txt"), stream));
  stream << "new";
  ASSERT_TRUE(CommitPendingFile(Path("link.txt"), stream));
  EXPECT_TRUE(fs::is_symlink(Path("link.txt")));
  EXPECT_EQ(Text("target.txt"), "new");
  struct stat info;
  ASSERT_EQ(::stat(Path("target.txt").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(EntryCount(), 2u);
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

}  // namespace
