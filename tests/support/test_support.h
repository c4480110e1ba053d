// Helpers shared by the unit tests of every subsystem: file contents and the
// console text of code under test.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "diagnostics/console.h"
#include "diagnostics/pending_files.h"

// The whole file, byte for byte; empty when it cannot be read.
inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A path in the temporary folder that no other test process uses at the same time:
// runs of other builds or checkouts on the machine share that folder. A death test
// of the threadsafe style runs the test again in a new process, which must write
// where its parent reads: it finds the parent's process id in the environment.
inline std::string ProcessTempPath(const std::string& stem, const std::string& extension = ".txt") {
  static const std::string runId = [] {
    if (const char* inherited = std::getenv("VANTO_TEST_RUN_ID")) return std::string(inherited);
    const std::string own = std::to_string(::getpid());
    ::setenv("VANTO_TEST_RUN_ID", own.c_str(), 1);
    return own;
  }();
  return ::testing::TempDir() + stem + "_" + runId + extension;
}

// Captures everything written to std::cout while it lives.
class ConsoleCapture {
 public:
  ConsoleCapture() : saved_(std::cout.rdbuf(text_.rdbuf())) {}
  ~ConsoleCapture() { std::cout.rdbuf(saved_); }
  ConsoleCapture(const ConsoleCapture&) = delete;
  ConsoleCapture& operator=(const ConsoleCapture&) = delete;
  std::string Text() const { return text_.str(); }

 private:
  std::ostringstream text_;
  std::streambuf* saved_;
};

// For death tests: sends the child's console into `path` the way --streamout does,
// so that the error exit gives the console its own buffer back before the process
// ends; the parent reads the file with ReadFile once the child has ended.
inline void RedirectConsoleInto(const std::string& path) {
  RedirectStream.close();
  RedirectStream.open(path, std::ios::out | std::ios::binary | std::ios::trunc);
  SavedConsoleBuffer = std::cout.rdbuf(RedirectStream.rdbuf());
}

// While it lives, every output folder refuses temporary files, as a read-only folder
// or a folder of another user does, and the system's temporary folder (TMPDIR) is
// `heldFolder`, made anew and empty: there the content of such outputs waits to be
// committed.
class RefusingOutputFolders {
 public:
  explicit RefusingOutputFolders(const std::string& heldFolder) : heldFolder_(heldFolder) {
    if (const char* saved = std::getenv("TMPDIR")) {
      savedTemporaryFolder_ = saved;
      hadTemporaryFolder_ = true;
    }
    std::filesystem::remove_all(heldFolder_);
    std::filesystem::create_directories(heldFolder_);
    ::setenv("TMPDIR", heldFolder_.c_str(), 1);
    RefuseTemporariesBesideOutputs(true);
  }
  ~RefusingOutputFolders() {
    RefuseTemporariesBesideOutputs(false);
    if (hadTemporaryFolder_)
      ::setenv("TMPDIR", savedTemporaryFolder_.c_str(), 1);
    else
      ::unsetenv("TMPDIR");
    std::filesystem::remove_all(heldFolder_);
  }
  RefusingOutputFolders(const RefusingOutputFolders&) = delete;
  RefusingOutputFolders& operator=(const RefusingOutputFolders&) = delete;

  // What the held folder holds now: empty once every output is committed or dropped.
  std::vector<std::string> HeldNames() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(heldFolder_))
      names.push_back(entry.path().filename().string());
    return names;
  }

 private:
  std::string heldFolder_;
  std::string savedTemporaryFolder_;
  bool hadTemporaryFolder_ = false;
};
