// Runs one web argument action on a prepared record and gives what it left: the
// record, or the diagnostic it raised.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "codegen/object_table.h"
#include "diagnostics/exceptions.h"
#include "support/test_support.h"
#include "driver/compile_state.h"
#include "web/web_actions.h"
#include "web/web_state.h"

// One action run: the record on top of the code stack before, the matched text, and
// the record afterwards, or "!" + number + " " + message for a diagnostic.
struct SActionCase {
  WebAction action;
  std::string top;
  std::string text;
  std::string outcome;
};

class WebActionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetCompileState();
    // The process id keeps test runs of other checkouts on the machine apart.
    consolePath_ = ::testing::TempDir() + "vanto_web_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                   std::to_string(::getpid()) + ".txt";
  }
  void TearDown() override {
    ResetCompileState();
    std::remove(consolePath_.c_str());
  }

  static std::string Outcome(WebAction action, const std::string& top, const std::string& text) {
    WebState.line.codeStack = {top};
    try {
      action(text.data(), text.data() + text.size());
    } catch (const NMeldungen::CSyntaxError& error) {
      return "!" + std::to_string(error.id) + " " + error.message;
    }
    return WebState.line.codeStack.empty() ? std::string("<empty stack>") : WebState.line.codeStack.back();
  }

  static void ExpectOutcomes(const std::vector<SActionCase>& cases) {
    for (const SActionCase& test : cases) {
      SCOPED_TRACE("[" + test.top + "] <- [" + test.text + "]");
      EXPECT_EQ(Outcome(test.action, test.top, test.text), test.outcome);
    }
  }

  // For the statement of a death test: the console goes into the file Console() reads.
  void CaptureConsole() const { RedirectConsoleInto(consolePath_); }
  std::string Console() const { return ReadFile(consolePath_); }

  // What application error 52 prints in German.
  static std::string TooLongText(const std::string& message) {
    return "\n \n!! Anwendungsfehler !!\n  " + message + "\n EC:52\n\n " + ::Console.programName +
           " wurde mit Fehler beendet.\n";
  }

 private:
  std::string consolePath_;
};
