// Helpers shared by the unit tests of every subsystem: file contents and the
// console text of code under test.
#pragma once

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
