// Helpers shared by the unit tests of every subsystem: file contents and the
// console text of code under test.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "diagnostics/console.h"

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
