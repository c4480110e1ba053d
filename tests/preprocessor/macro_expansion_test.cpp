// Splitting calls into arguments, expanding macros and the origin texts of generated lines.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "diagnostics/exceptions.h"
#include "driver/compile_state.h"
#include "language/compile_context.h"
#include "preprocessor/macros.h"
#include "program/options.h"

using NMeldungen::CMakroError;

namespace {

// Builds a macro as the library reader would. By default the last body line is the return line,
// and an empty body gets -1. It gets body size + 1 line references, numbered from 20 in "lib.txt",
// covering the body and its ":end".
SMacro MakeMacro(const std::string& header, const std::vector<std::string>& body,
                 const std::vector<std::string>& locals = {}, int returnIndex = -2) {
  SMacro macro;
  if (returnIndex == -2) returnIndex = static_cast<int>(body.size()) - 1;
  macro.ParseMacroHeader(body, header, returnIndex, locals);
  macro.libraryFile = "lib.txt";
  for (size_t i = 0; i <= body.size(); ++i) {
    SLineRef ref;
    ref.line = 20 + static_cast<int>(i);
    ref.file = "lib.txt";
    macro.lineRefs.push_back(ref);
  }
  return macro;
}

SMacro Dimmer() {
  // "x^level" expands to "x50", so the "^" between the pieces is dropped. "x_level" expands to
  // "x_50" because "_" separates pieces.
  return MakeMacro("Dimmer(out, level)", {"tmp@ = level * 2", "out = tmp@ + x^level + x_level"}, {"tmp@"});
}

struct SSplitCase {
  std::string line;
  bool found;
  std::vector<std::string> arguments;
};

class SplitTest : public ::testing::TestWithParam<SSplitCase> {};

TEST_P(SplitTest, FindsTheActualArguments) {
  const SSplitCase& c = GetParam();
  // found starts as the opposite of the expected value, so an unchanged flag fails the check.
  bool found = !c.found;
  const std::vector<std::string> arguments = Dimmer().SplitMacroArguments(c.line, found);
  EXPECT_EQ(found, c.found) << c.line;
  EXPECT_EQ(arguments, c.arguments) << c.line;
}

// Besides the commented groups, the name must match exactly, with no blank before "(" and the same
// case. A mismatch still splits the arguments but reports found as false, and a bare "Dimmer"
// counts as found with no arguments.
INSTANTIATE_TEST_SUITE_P(
    Calls, SplitTest,
    ::testing::Values(
        SSplitCase{"Dimmer(lamp, 50)", true, {"lamp", "50"}},
        SSplitCase{" \t Dimmer( lamp ,50 )", true, {"lamp", "50"}},
        // Nested parentheses and quotes keep their commas; the final ";" is dropped.
        SSplitCase{"Dimmer(f(1,2), \"a, b\");", true, {"f(1,2)", "\"a, b\""}},
        SSplitCase{"Dimmer(1, 2) // note", true, {"1", "2"}},
        SSplitCase{"Dimmer(1, 2) // note;", true, {"1", "2"}},
        SSplitCase{"Dimmer(1, 2) /* c */ ;", true, {"1", "2"}},
        SSplitCase{"Dimmer(1, 2); // note", true, {"1", "2", "; // note"}},
        SSplitCase{"Dimmer(1, 2) /* open", true, {"1", "2", "/* open"}},
        // Text between two "$" stays whole, and what follows joins it.
        SSplitCase{"Dimmer($a, b$c14, 3)", true, {"$a, b$c14", "3"}},
        SSplitCase{"Dimmer(x, $ (a) $)", true, {"x", "$ (a) $"}},
        // Parentheses count inside quotes too.
        SSplitCase{"Dimmer(\"(\", a, b)", true, {"\"(\", a, b)"}},
        // Blanks between a comma and the closing quote are dropped.
        SSplitCase{"Dimmer(a, \"x, \")", true, {"a", "\"x,\""}},
        // Text after the closing parenthesis is a further argument.
        SSplitCase{"Dimmer(a)b", true, {"a", "b"}},
        SSplitCase{"Dimmer(,a,,b,)", true, {"a", "b"}},
        SSplitCase{"Dimmer()", true, {}},
        SSplitCase{"Dimmer", true, {}},
        SSplitCase{"Dimmer (a, b)", false, {"a", "b"}},
        SSplitCase{"Dimmerx(a, b)", false, {"a", "b"}},
        SSplitCase{"dimmer(a, b)", false, {"a", "b"}},
        SSplitCase{"}; ", false, {}},
        SSplitCase{"   ", false, {}},
        SSplitCase{"", false, {}}));

TEST(SplitMacroArguments, SecondPieceMustOpenTheList) {
  for (const std::string line : {"a, b", "Dimmer,x", "Dimmer$x$", "x \"y\""}) {
    bool found = true;
    try {
      Dimmer().SplitMacroArguments(line, found);
      ADD_FAILURE() << "no error for " << line;
    } catch (const CMakroError& error) {
      EXPECT_EQ(error.id, 42);
      EXPECT_EQ(error.message, "Makroname oder \"(\" fehlt.");
      EXPECT_EQ(error.line, 0);
    }
  }
}

TEST(ExpandMacrosInLine, SubstitutesArgumentsAndRenamesLocals) {
  // LocalVariableCounter is global and numbers renamed locals across expansions. It is set here so
  // the names are predictable.
  LocalVariableCounter = 0;
  const SMacro dimmer = Dimmer();
  EXPECT_EQ(dimmer.ExpandMacrosInLine("Dimmer(lamp, 50)"),
            (std::vector<std::string>{"__Dimmer_0__tmp = 50 * 2", "lamp = __Dimmer_0__tmp + x50 + x_50"}));
  // One local in one matching call raises the counter by one. The non-matching "Other" call below
  // leaves it alone.
  EXPECT_EQ(LocalVariableCounter, 1);
  EXPECT_EQ(dimmer.ExpandMacrosInLine("Dimmer(a, 1)")[0], "__Dimmer_1__tmp = 1 * 2");
  EXPECT_TRUE(dimmer.ExpandMacrosInLine("Other(a, 1)").empty());
  EXPECT_EQ(LocalVariableCounter, 2);
}

TEST(ExpandMacrosInLine, ReplacesOnlyWholePieces) {
  LocalVariableCounter = 0;
  // A formal argument holding a separator never matches; the later of two equal names wins;
  // a local name is renamed wherever it stands, also inside an actual argument.
  const SMacro macro = MakeMacro("M(a_b, x, x, v)", {"a_b = x+xx-(x)", "y = v", "{x}!<x>=x;x,x\t\rx"}, {"t@", "u@"});
  // "a_b" holds a separator and stays as written. The later "x" takes the third actual, 3, while
  // "xx" is untouched. The fourth actual "t@ + u@" has its locals renamed too, numbered 0 and 1,
  // so the counter advances once per local.
  EXPECT_EQ(macro.ExpandMacrosInLine("M(1, 2, 3, t@ + u@)"),
            (std::vector<std::string>{"a_b = 3+xx-(3)", "y = __M_0__t + __M_1__u", "{3}!<3>=3;3,3\t\r3"}));
  EXPECT_EQ(LocalVariableCounter, 2);
}

TEST(ExpandMacrosInLine, RenamingDoesNotSearchInsertedText) {
  LocalVariableCounter = 7;
  const SMacro macro = MakeMacro("M()", {"a@ = a@a@"}, {"a@"});
  // Starting at 7, all three occurrences become "__M_7__a". The inserted names are not searched
  // again, so no renamed text is renamed twice.
  EXPECT_EQ(macro.ExpandMacrosInLine("M()"), (std::vector<std::string>{"__M_7__a = __M_7__a__M_7__a"}));
}

TEST(ExpandMacrosInLine, MacroWithoutArgumentsIsCalledByItsName) {
  const SMacro macro = MakeMacro("Reset()", {"x = 0"});
  // A macro without arguments is called by its bare name or with "()" and a final ";".
  EXPECT_EQ(macro.ExpandMacrosInLine("Reset"), (std::vector<std::string>{"x = 0"}));
  EXPECT_EQ(macro.ExpandMacrosInLine("Reset();"), (std::vector<std::string>{"x = 0"}));
}

TEST(ExpandMacrosInLine, EmptyBodyNeverExpands) {
  const SMacro macro = MakeMacro("Nothing()", {});
  // A call that matches the name still yields nothing when the body is empty.
  EXPECT_TRUE(macro.ExpandMacrosInLine("Nothing()").empty());
}

TEST(ExpandMacrosInLine, WrongArgumentCountIsError43) {
  // "Dimmer" has zero arguments, and "Dimmer(1, 2); // note" splits into three because the text
  // after ";" is an extra argument. Each gives error 43, with the call quoted after the macro's
  // name.
  for (const std::string line : {"Dimmer(1)", "Dimmer(1, 2, 3)", "Dimmer", "Dimmer(1, 2); // note"}) {
    try {
      Dimmer().ExpandMacrosInLine(line);
      ADD_FAILURE() << "no error for " << line;
    } catch (const CMakroError& error) {
      EXPECT_EQ(error.id, 43);
      EXPECT_EQ(error.message,
                "Falsche Anzahl von Makroargumenten bei der Expansion Makro: \"Dimmer\" ==> " + line);
      EXPECT_EQ(error.line, 0);
    }
  }
}

TEST(ExpandMacrosInLine, MalformedCallNamesTheMacro) {
  try {
    Dimmer().ExpandMacrosInLine("a, b");
    ADD_FAILURE() << "no error";
  } catch (const CMakroError& error) {
    EXPECT_EQ(error.id, 42);
    // The split error 42 gets the macro's name and the call appended to its catalog text.
    EXPECT_EQ(error.message, "Makroname oder \"(\" fehlt. Makro: \"Dimmer\" ==> a, b");
  }
}

// The fixture fills the global MacroTable with Dimmer and with Inc, whose return line is its first
// body line. Resetting the compile state before and after keeps the table and the recorded origins
// from leaking between tests.
class StatementExpansionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetCompileState();
    MacroTable["Dimmer"] = Dimmer();
    MacroTable["Inc"] = MakeMacro("Inc(v)", {"v + 1", "w = v"}, {}, 0);
    position.line = 4;
    position.file = "prog.txt";
  }
  void TearDown() override { ResetCompileState(); }
  SLineRef position;
};

TEST_F(StatementExpansionTest, ExpandsWithTheMatchingMacro) {
  std::vector<std::string> generated = {"kept"};
  int returnIndex = -5;
  // Expanded lines are added after what generated already holds, and returnIndex takes the macro's
  // value, 0.
  ASSERT_TRUE(ExpandAllMacros("Inc(count)", generated, position, returnIndex));
  EXPECT_EQ(generated, (std::vector<std::string>{"kept", "count + 1", "w = count"}));
  EXPECT_EQ(returnIndex, 0);
  ASSERT_EQ(MacroLineOriginCount(), 2u);
  // Each generated line records one origin, looked up by negative number. -2 is Inc's second body
  // line, so its library line is 20 + 1 = 21, shown with its text before and after expansion.
  EXPECT_EQ(MacroLineOrigin(-2), "Makro: \"Inc\" in Zeile [21] in lib.txt\n\tw = v ==>  w = count");
}

TEST_F(StatementExpansionTest, UnknownCallChangesNothing) {
  std::vector<std::string> generated;
  int returnIndex = 3;
  // An unknown call returns false and leaves the lines, the return index and the origins as they
  // were.
  EXPECT_FALSE(ExpandAllMacros("Unknown(1)", generated, position, returnIndex));
  EXPECT_TRUE(generated.empty());
  EXPECT_EQ(returnIndex, 3);
  EXPECT_EQ(MacroLineOriginCount(), 0u);
}

TEST_F(StatementExpansionTest, OriginsCountFromMinusOne) {
  std::vector<std::string> generated;
  int returnIndex = 0;
  ExpandAllMacros("Dimmer(lamp, 50)", generated, position, returnIndex);
  // -1 is the first generated line, so it carries the first line reference, 20.
  EXPECT_EQ(MacroLineOrigin(-1),
            "Makro: \"Dimmer\" in Zeile [20] in lib.txt\n\ttmp@ = level * 2 ==>  __Dimmer_0__tmp = 50 * 2");
}

using StatementExpansionDeathTest = StatementExpansionTest;

TEST_F(StatementExpansionDeathTest, OriginOfAnOrdinaryLineIsInternalError) {
  // An index of 0 or above, or one with no recorded origin (none exists in a fresh fixture), ends
  // the run with exit code 132.
  EXPECT_EXIT(MacroLineOrigin(0), ::testing::ExitedWithCode(132), "");
  EXPECT_EXIT(MacroLineOrigin(-1), ::testing::ExitedWithCode(132), "");
}

TEST_F(StatementExpansionDeathTest, WrongArgumentCountEndsTheRun) {
  std::vector<std::string> generated;
  int returnIndex = 0;
  // On this road a wrong argument count ends the run with the error's number, 43, instead of
  // throwing.
  EXPECT_EXIT(ExpandAllMacros("Inc(1, 2)", generated, position, returnIndex), ::testing::ExitedWithCode(43), "");
}

// The call is cut once and its macro found by name; a malformed call is still
// reported with the first macro of the table, as when every macro was tried.
TEST_F(StatementExpansionDeathTest, MalformedCallIsReportedWithTheFirstMacro) {
  std::vector<std::string> generated;
  int returnIndex = 0;
  EXPECT_EXIT(
      {
        std::cout.rdbuf(std::cerr.rdbuf());
        ExpandAllMacros("Inc, 1", generated, position, returnIndex);
      },
      ::testing::ExitedWithCode(42), ::testing::HasSubstr("fehlt. Makro: \"Dimmer\" ==> Inc, 1\n ID:42"));
  // A well-formed call finds Inc by its own name, so the count error names Inc.
  EXPECT_EXIT(
      {
        std::cout.rdbuf(std::cerr.rdbuf());
        ExpandAllMacros("Inc(1, 2)", generated, position, returnIndex);
      },
      ::testing::ExitedWithCode(43), ::testing::HasSubstr("Expansion Makro: \"Inc\" ==> Inc(1, 2)\n ID:43"));
}

// A macro that calls itself would otherwise recurse through the code generator
// until the stack overflows.
TEST_F(StatementExpansionDeathTest, DeepNestingIsStoppedAsRecursion) {
  std::vector<std::string> generated;
  int returnIndex = 0;
  // One level below MacroNestingLimit still expands. Reaching the limit ends the run with
  // MacroRecursionError.
  CompileContext.macroDepth = MacroNestingLimit - 1;
  EXPECT_TRUE(ExpandAllMacros("Inc(1)", generated, position, returnIndex));
  CompileContext.macroDepth = MacroNestingLimit;
  EXPECT_EXIT(ExpandAllMacros("Inc(1)", generated, position, returnIndex),
              ::testing::ExitedWithCode(MacroRecursionError), "");
  // Calls that no macro expands are still left to the caller.
  EXPECT_FALSE(ExpandAllMacros("write(1)", generated, position, returnIndex));
}

// The text that one statement's expansions generate may reach the limit and not
// pass it: 32 characters for each object the controller holds, 64 here.
class StatementTextLimitTest : public StatementExpansionTest {
 protected:
  // With maxObjects at 2, StatementTextLimit is 2 × 32 = 64 characters.
  void SetUp() override {
    StatementExpansionTest::SetUp();
    saved_ = Options.maxObjects;
    Options.maxObjects = 2;
    MacroTable["Echo"] = MakeMacro("Echo(v)", {"v"});
    MacroTable["Twice"] = MakeMacro("Twice(v)", {"v", "v"});
    // Local's single body line starts with two local names, so the renamed text counts toward the
    // limit.
    MacroTable["Local"] = MakeMacro("Local(v)", {"a@ a@ v"}, {"a@"});
  }
  void TearDown() override {
    Options.maxObjects = saved_;
    StatementExpansionTest::TearDown();
  }
  // Expands `call` on the statement road at `depth`; the number of the error thrown, or 0.
  int ExpandAt(int depth, const std::string& call) {
    // The depth set here makes ExpandAllMacros treat the call as nested inside that many
    // expansions.
    CompileContext.macroDepth = depth;
    std::vector<std::string> generated;
    int returnIndex = 0;
    try {
      EXPECT_TRUE(ExpandAllMacros(call, generated, position, returnIndex));
    } catch (const NMeldungen::CRuntimeError& error) {
      EXPECT_EQ(error.message, "Anweisung zu groß: mehr Operanden oder Text, als der Vanto fassen kann");
      return error.id;
    }
    return 0;
  }
  int saved_ = 0;
};

TEST_F(StatementTextLimitTest, OneCallReachesTheLimitButDoesNotPassIt) {
  ASSERT_EQ(StatementTextLimit(), 64u);
  const std::string text(64, 'x');
  EXPECT_EQ(ExpandAt(0, "Echo(" + text + ")"), 0);
  // Echo generates its argument alone: 64 characters pass and 65 fail.
  EXPECT_EQ(ExpandAt(0, "Echo(" + text + "x)"), StatementTooLargeError);
  // Twice generates the argument twice: 2 × 32 = 64 passes, and 2 × 33 = 66 fails.
  EXPECT_EQ(ExpandAt(0, "Twice(" + text.substr(32) + ")"), 0);
  EXPECT_EQ(ExpandAt(0, "Twice(" + text.substr(31) + ")"), StatementTooLargeError);
  // "a@ a@ " becomes "__Local_0__a __Local_0__a ": the renamed lines count.
  EXPECT_EQ(ExpandAt(0, "Local(" + text.substr(26) + ")"), 0);
  EXPECT_EQ(ExpandAt(0, "Local(" + text.substr(25) + ")"), StatementTooLargeError);

  // On the [Macros] road each call line stands alone.
  EXPECT_EQ(MacroTable["Echo"].ExpandMacrosInLine("Echo(" + text + ")").size(), 1u);
  try {
    MacroTable["Echo"].ExpandMacrosInLine("Echo(" + text + "x)");
    ADD_FAILURE() << "no error";
  } catch (const CMakroError& error) {
    EXPECT_EQ(error.id, StatementTooLargeError);
  }
}

TEST_F(StatementTextLimitTest, CallsMadeInsideAnExpansionShareItsLimit) {
  const std::string text(30, 'x');
  // At depth 0 the count starts at 30. At depth 1 it adds 30 to reach 60, and 5 more at depth 2
  // makes 65, over the limit.
  EXPECT_EQ(ExpandAt(0, "Echo(" + text + ")"), 0);
  EXPECT_EQ(ExpandAt(1, "Echo(" + text + ")"), 0);
  EXPECT_EQ(ExpandAt(2, "Echo(xxxxx)"), StatementTooLargeError);
  // The next call outside any expansion starts afresh.
  EXPECT_EQ(ExpandAt(0, "Echo(" + text + ")"), 0);
  EXPECT_EQ(ExpandAt(1, "Echo(xxxxx)"), 0);
}

TEST(IsEmptyMacroArgument, AcceptsOnlyTheMarkerAmidWhiteSpace) {
  EXPECT_EQ(EmptyMacroArgument, "__EMPTY()");
  // Blanks, tabs and carriage returns may surround the marker, but the marker itself must be
  // exact.
  EXPECT_TRUE(IsEmptyMacroArgument("__EMPTY()"));
  EXPECT_TRUE(IsEmptyMacroArgument(" \t__EMPTY() \t\r"));
  EXPECT_FALSE(IsEmptyMacroArgument("__EMPTY( )"));
  EXPECT_FALSE(IsEmptyMacroArgument("__EMPTY"));
  EXPECT_FALSE(IsEmptyMacroArgument(""));
}

TEST(AddExpandedFunction, Appends) {
  // ExpandedFunctions is global. It is emptied before and after so other tests see no leftovers,
  // and each text is stored whole, newline included.
  ExpandedFunctions.clear();
  AddExpandedFunction("a\nb");
  AddExpandedFunction("c");
  EXPECT_EQ(ExpandedFunctions, (std::vector<std::string>{"a\nb", "c"}));
  ExpandedFunctions.clear();
}

}  // namespace
