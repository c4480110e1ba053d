#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <new>
#include <stdexcept>
#include <string>

#include "diagnostics/console.h"
#include "diagnostics/exceptions.h"
#include "driver/entry.h"
#include "program/options.h"
#include "support/test_support.h"

namespace {

// The guard ends the process, so each case runs in a death test whose console goes
// into a file, as with --streamout; the parent reads the file afterwards.
class GuardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // One file per test and process: ctest runs the tests side by side.
    path_ = ::testing::TempDir() + "vanto_guard_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" + std::to_string(::getpid()) +
            ".txt";
    std::remove(path_.c_str());
    ::Console.programName = "VantoComp";
    LineEnd = "\n";
  }
  void TearDown() override { std::remove(path_.c_str()); }

  // Sends the console into the file the way --streamout does, then runs the guard.
  void RunRedirected(const std::function<int()>& stage) const {
    RedirectConsoleInto(path_);
    RunGuarded(stage);
    // Reached only when the stage returned: say so on the real console.
    std::cout.rdbuf(SavedConsoleBuffer);
    std::cerr << "stage returned";
    std::exit(0);
  }

  std::string Console() const { return ReadFile(path_); }

  std::string path_;
};

TEST_F(GuardTest, StageThatReturnsGivesItsExitCode) {
  EXPECT_EQ(RunGuarded([] { return 0; }), 0);
}

TEST_F(GuardTest, LibraryExceptionOfAStageEndsTheRunWith21) {
  EXPECT_EXIT(RunRedirected([]() -> int { throw std::out_of_range("stoi"); }), ::testing::ExitedWithCode(21), "");
  EXPECT_EQ(Console(), "\nstoi\n EC:21\n VantoComp wurde mit Fehler beendet.\n");
}

TEST_F(GuardTest, ExhaustedMemoryDoesNotAbort) {
  EXPECT_EXIT(RunRedirected([]() -> int { throw std::bad_alloc(); }), ::testing::ExitedWithCode(21), "");
  EXPECT_NE(Console().find(" EC:21"), std::string::npos) << Console();
}

TEST_F(GuardTest, UncaughtDiagnosticEndsTheRunWithItsNumber) {
  EXPECT_EXIT(RunRedirected([]() -> int { throw NMeldungen::CMakroError("Makro kaputt", 43, 2); }),
              ::testing::ExitedWithCode(43), "");
  EXPECT_EQ(Console(), "\nMakro kaputt\n EC:43\n VantoComp wurde mit Fehler beendet.\n");
}

}  // namespace
