// The error exits end the process, so each runs in a death test. The child sends
// its console into a file, the way --streamout does, and the parent compares the
// file byte for byte afterwards.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>
#include <type_traits>
#include <vector>

#include "diagnostics/console.h"
#include "diagnostics/error_exits.h"
#include "diagnostics/exceptions.h"
#include "diagnostics/message_catalog.h"
#include "support/test_support.h"

namespace {

// Runs at process end, after the exit has done its work: anything still going
// into the redirect file then shows that the console was not given back.
void ReportConsoleStillRedirected() {
  if (std::cout.rdbuf() == RedirectStream.rdbuf()) std::cout << "<console still redirected>";
}

void RedirectConsoleTo(const std::string& path) {
  RedirectConsoleInto(path);
  std::atexit(ReportConsoleStillRedirected);
}

struct SExitCase {
  std::string name;
  std::string language;
  std::function<void()> exitCall;
  int code;
  std::string console;
};

const std::vector<SExitCase>& ExitCases() {
  static const std::vector<SExitCase> cases = {
      {"application error", "de", [] { ApplicationError(22, "Ausgabedatei fehlt"); }, 22,
       "\n \n!! Anwendungsfehler !!\n  Ausgabedatei fehlt\n EC:22\n\n VantoComp wurde mit Fehler beendet.\n"},
      {"application error", "usa", [] { ApplicationError(22, "No output file"); }, 22,
       "\n \n!! User Error !!\n  No output file\n EC:22\n\n VantoComp ended with an error\n"},
      // The message is printed as passed: one that begins with a line break leaves
      // the two blanks alone on their line.
      {"message with leading line break", "de", [] { ApplicationError(41, "\n  Sektion [Vanto] fehlt"); },
       41,
       "\n \n!! Anwendungsfehler !!\n  \n  Sektion [Vanto] fehlt\n EC:41\n\n VantoComp wurde mit Fehler "
       "beendet.\n"},
      {"internal error", "de", [] { InternalError(120); }, 120,
       "\n Internal Error\n Please report this bug\n EC:120\n\n VantoComp wurde mit Fehler beendet.\n"},
      {"internal error", "en_gb", [] { InternalError(120); }, 120,
       "\n Internal Error\n Please report this bug\n EC:120\n\n VantoComp ended with an error\n"},
      {"exit with error", "de", [] { ExitWithError(3); }, 3, "\n VantoComp wurde mit Fehler beendet.\n"},
      {"exit with error", "en_us", [] { ExitWithError(3); }, 3, "\n VantoComp ended with an error\n"},
      {"undefined catalogue id", "usa", [] { Catalog.Translate(8, "Datei: "); }, 7,
       "\niCatalog-id 8 not defined\n"},
  };
  return cases;
}

}  // namespace

TEST(ErrorExitsDeathTest, PrintExactConsoleTextAndExitWithTheNumber) {
  ::testing::FLAGS_gtest_death_test_style = "threadsafe";
  const std::string path = ProcessTempPath("vanto_error_exit_console");
  for (const SExitCase& c : ExitCases()) {
    SCOPED_TRACE(c.name + " (" + c.language + ")");
    std::remove(path.c_str());
    EXPECT_EXIT(
        {
          Console.programName = "VantoComp";
          SelectLanguage(c.language);
          RedirectConsoleTo(path);
          c.exitCall();
        },
        ::testing::ExitedWithCode(c.code), "");
    EXPECT_EQ(ReadFile(path), c.console);
  }
  std::remove(path.c_str());
}

// The exceptions are plain records: thrown by value, caught by their own class (or
// the common base, below) only.
TEST(DiagnosticExceptions, CarryTextNumberAndLineToTheirOwnHandler) {
  static_assert(!std::is_base_of<std::exception, NMeldungen::CSyntaxError>::value, "plain class");
  static_assert(!std::is_polymorphic<NMeldungen::CMakroError>::value, "no virtual operations");
  try {
    throw NMeldungen::CMakroError("Makroname fehlt.", 42, 17);
  } catch (const NMeldungen::CMakroError& error) {
    EXPECT_EQ(error.message, "Makroname fehlt.");
    EXPECT_EQ(error.id, 42);
    EXPECT_EQ(error.line, 17);
  }
  try {
    try {
      throw NMeldungen::CWarnung("Rekursion", 7);
    } catch (const NMeldungen::CSyntaxError&) {
      ADD_FAILURE() << "a warning must not be caught as a syntax error";
    } catch (const NMeldungen::CRuntimeError&) {
      ADD_FAILURE() << "a warning must not be caught as a runtime error";
    }
  } catch (const NMeldungen::CWarnung& warning) {
    EXPECT_EQ(warning.id, 7);
  }
}

// A stage that treats every diagnostic alike catches the base: each of the four
// arrives there whole, with its own text and number, and a rethrow keeps its class.
TEST(DiagnosticExceptions, EachIsCaughtAsTheBaseWithTextAndNumber) {
  struct SCase {
    const char* name;
    std::function<void()> raise;
    std::string message;
    int id;
  };
  const std::vector<SCase> cases = {
      {"syntax", [] { throw NMeldungen::CSyntaxError("Ungültiger Datentyp", 15); }, "Ungültiger Datentyp", 15},
      {"runtime", [] { throw NMeldungen::CRuntimeError("Wert zu groß", 33); }, "Wert zu groß", 33},
      {"warning", [] { throw NMeldungen::CWarnung("Rekursion", 7); }, "Rekursion", 7},
      {"macro", [] { throw NMeldungen::CMakroError("Makroname fehlt.", 42, 17); }, "Makroname fehlt.", 42},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    bool caught = false;
    try {
      c.raise();
    } catch (const NMeldungen::CDiagnostic& error) {
      caught = true;
      EXPECT_EQ(error.message, c.message);
      EXPECT_EQ(error.id, c.id);
    }
    EXPECT_TRUE(caught);
  }
  // A context added through the base and rethrown reaches the own class's handler.
  bool reached = false;
  try {
    try {
      throw NMeldungen::CMakroError("Makroname fehlt.", 42, 17);
    } catch (NMeldungen::CDiagnostic& error) {
      error.message += " in >m(<";
      throw;
    }
  } catch (const NMeldungen::CMakroError& error) {
    reached = true;
    EXPECT_EQ(error.message, "Makroname fehlt. in >m(<");
    EXPECT_EQ(error.line, 17);
  }
  EXPECT_TRUE(reached);
}
