// Shared by the tests of the [InitGA] and [ModBusTCP] readers: a hand-built object
// table, a program split into sections, and the console text of a run that ends.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "codegen/object_table.h"
#include "diagnostics/console.h"
#include "driver/compile_state.h"
#include "program/configuration.h"
#include "program/options.h"
#include "program/sections.h"
#include "support/test_support.h"

class ObjectTableReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = Options;
    savedConsole_ = ::Console;
    ::Console.programName = "VantoComp";
    ResetCompileState();
    // One file per test and process: ctest runs the tests side by side.
    consolePath_ = ::testing::TempDir() + "vanto_reader_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                   std::to_string(::getpid()) + ".txt";
  }
  void TearDown() override {
    objects.clear();
    ResetCompileState();
    Options = saved_;
    ::Console = savedConsole_;
    ResetProgramConfiguration();
    std::remove(consolePath_.c_str());
  }

  SOpObject* Add(int kind, const std::string& name, const std::string& exprText) {
    SOpObject* object = NewObject();
    object->kind = kind;
    object->name = name;
    object->exprText = exprText;
    objects.Append(object);
    return object;
  }
  void ClearObjects() {
    ClearObjectPool();
    objects.clear();
  }

  // A program with a code section and the section `name` holding `entries`.
  static void SplitProgram(const std::string& name, const std::vector<std::string>& entries) {
    ClearSectionTables();
    std::vector<std::string> lines = {"[Vanto]", "a = 1", "[" + name + "]"};
    lines.insert(lines.end(), entries.begin(), entries.end());
    lines.push_back("[Output]");
    lines.push_back("out.txt");
    SplitSections(lines);
  }

  // For the statement of a death test: the console goes into the file that Console() reads.
  void CaptureConsole() const { RedirectConsoleInto(consolePath_); }
  std::string Console() const { return ReadFile(consolePath_); }

  ObjectTable objects;

 private:
  SCompilerOptions saved_;
  SConsole savedConsole_;
  std::string consolePath_;
};

// What an application error prints in German.
inline std::string ApplicationErrorText(int code, const std::string& message) {
  return "\n \n!! Anwendungsfehler !!\n  " + message + "\n EC:" + std::to_string(code) +
         "\n\n VantoComp wurde mit Fehler beendet.\n";
}
