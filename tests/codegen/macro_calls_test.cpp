// Macro calls met inside statements: the generated lines are compiled in place,
// the return line in the position of the call.
#include <gtest/gtest.h>

#include <cstdio>
#include <list>
#include <string>
#include <vector>

#include "codegen/compile_driver.h"
#include "codegen/tree_compiler.h"
#include "codegen_fixture.h"
#include "diagnostics/exceptions.h"
#include "language/compile_context.h"
#include "language/grammar.h"
#include "preprocessor/macros.h"
#include "program/options.h"
#include "support/test_support.h"

namespace {

// ExpandedFunctions receives this text after the last generated line of each expansion, so a test
// finds where an expansion closed by comparing entries with it.
const char* const EndMarker = "\n// -------------- End of expansion ------------\n";

// Registers a macro under the name ParseMacroHeader reads from the header; returnIndex picks the
// body line whose value replaces the call, and each name in locals is renamed per call, as t@
// becomes __Twice_0__t.
void AddMacro(const std::string& header, const std::vector<std::string>& body, const std::vector<std::string>& locals,
              int returnIndex) {
  SMacro macro;
  macro.ParseMacroHeader(body, header, returnIndex, locals);
  macro.libraryFile = "lib.mlib";
  // Adds one more line reference than the body has lines, all in lib.mlib: a two-line body gets
  // references 0, 1 and 2.
  for (std::size_t i = 0; i <= body.size(); ++i) {
    SLineRef ref;
    ref.line = static_cast<int>(i);
    ref.file = "lib.mlib";
    macro.lineRefs.push_back(ref);
  }
  // Assignment by name, so a macro added again under the same name replaces the earlier one.
  MacroTable[macro.name] = macro;
}

void ClearMacros() { ResetPreprocessorState(); }

class MacroCalls : public CodeGeneratorTest {
 protected:
  // The preprocessor state is cleared before the macros are registered, so nothing from an earlier
  // test is left in the table; object 0 is appended and declared last, so every test starts with
  // it.
  void SetUp() override {
    CodeGeneratorTest::SetUp();
    ClearMacros();
    AddMacro("Twice(v)", {"t@ = v + v", "t@ * 2u08"}, {"t@"}, 1);
    AddMacro("Pair(v)", {"Twice(v) + 1u08", "u@ = v"}, {"u@"}, 0);
    AddMacro("Hidden(v)", {"__hidden = v", "__hidden"}, {}, 1);
    AddMacro("Blank(v)", {"x@ = v", " "}, {"x@"}, 1);
    AddMacro("Nothing(v)", {" ", "\t"}, {}, 1);
    AddMacro("Empty(v)", {"__EMPTY()", " __EMPTY() "}, {}, 1);
    AddMacro("Broken(v)", {"v +", "v"}, {}, 1);
    AddMacro("Self(v)", {"Self(v) + 1"}, {}, 0);
    AddMacro("Send(v)", {"write('1/2/3'u08, v)", "v"}, {}, 1);
    AddMacro("SendLast(v)", {"v", "write('1/2/3'u08, v)"}, {}, 1);
    DeclareVariable(AppendObjectZero(table), "0");
  }
  void TearDown() override {
    ClearMacros();
    CodeGeneratorTest::TearDown();
  }
  // Compiles one statement of the program; returns its text.
  std::string Compile(const std::string& statement) {
    lines.push_back(statement);  // the tree points into its line
    // A parse that does not consume the whole statement fails the test, but the tree is still
    // compiled.
    const NVantoComp::SParseResult parsed = NVantoComp::ParseStatement(lines.back());
    EXPECT_TRUE(parsed.full) << statement;
    return CompileNode(parsed.tree, table, SCompileArgs());
  }
  // Returns the first object of that name in table order, or nullptr if there is none.
  SOpObject* Named(const std::string& name) {
    for (SOpObject* object : table)
      if (object->name == name) return object;
    return nullptr;
  }
  template <typename Diagnostic>
  void ExpectError(const std::string& statement, int id, const std::string& messageStart) {
    try {
      Compile(statement);
      ADD_FAILURE() << statement << " accepted";
    } catch (const Diagnostic& error) {
      EXPECT_EQ(error.id, id) << statement;
      EXPECT_EQ(error.message.substr(0, messageStart.size()), messageStart) << statement;
    }
  }
  // A std::list, because push_back never moves earlier elements, so every parsed tree keeps
  // pointing at valid text for the whole test.
  std::list<std::string> lines;
};

TEST_F(MacroCalls, MacroInsideAnExpressionCompilesInPlace) {
  EXPECT_EQ(Compile("a = 3u08"), "a=3u08");
  const std::size_t before = table.size();
  // The call's text is the macro tag followed by the return line, its local already renamed, plus
  // the rest of the outer expression.
  EXPECT_EQ(Compile("b = Twice(a) + 1u08"), "b=Mak:twice==>__Twice_0__t*2u08+1u08");
  SOpObject* b = Named("b");
  ASSERT_NE(b, nullptr);
  // The generated line is a statement of its own, compiled before the return line.
  SOpObject* local = Named("__Twice_0__t");
  ASSERT_NE(local, nullptr);
  EXPECT_EQ(local->exprText, "__Twice_0__t=a+a");
  SOpObject* sum = b->inputs.at(0);
  ASSERT_EQ(sum->kind, KindAdd);
  SOpObject* product = sum->inputs.at(0);
  EXPECT_EQ(product->kind, KindMultiply);
  EXPECT_EQ(product->inputs.at(0), local);
  // The statement defining the local stands before the product that reads it.
  EXPECT_LT(table.PositionOf(local), table.PositionOf(product));
  EXPECT_GT(table.size(), before);
  // Each generated line is recorded after substitution, the parameter v replaced by a, and then
  // the end marker.
  EXPECT_EQ(ExpandedFunctions, (std::vector<std::string>{"__Twice_0__t = a + a", "__Twice_0__t * 2u08", EndMarker}));
  // Once the expansion is finished, the context is back in the program phase at depth 0.
  EXPECT_EQ(CompileContext.phase, PhaseProgram);
  EXPECT_EQ(CompileContext.macroDepth, 0);
}

TEST_F(MacroCalls, NestedExpansionsKeepTheMacroPhaseUntilTheOutermostCloses) {
  Compile("a = 3u08");
  EXPECT_EQ(Compile("b = Pair(a)"), "b=Mak:pair==>Mak:twice==>__Twice_1__t*2u08+1u08");
  // Six entries with two markers: the inner expansion's at index 3, the outer one's last.
  EXPECT_EQ(ExpandedFunctions.size(), 6u);
  EXPECT_EQ(ExpandedFunctions[3], EndMarker);  // the inner expansion ends first
  EXPECT_EQ(ExpandedFunctions[5], EndMarker);
  EXPECT_NE(Named("__Pair_0__u"), nullptr);  // compiled after the inner expansion closed
  EXPECT_EQ(CompileContext.phase, PhaseProgram);
  EXPECT_EQ(CompileContext.macroDepth, 0);
}

TEST_F(MacroCalls, ReservedNamesPassOnlyInsideTheExpansion) {
  CompileContext.currentLineIndex = 0;  // the first line of the code section
  Compile("b = Hidden(3u08)");
  EXPECT_NE(Named("__hidden"), nullptr);
  // Once the expansion is done, a program line that uses a reserved name of its own is refused
  // with 83.
  ExpectError<NMeldungen::CSyntaxError>("__other = 1", 83, "Ungültiger Variablenname");
}

TEST_F(MacroCalls, OtherLinesOfAMacroInABranchAreNeitherGatedNorThenOnly) {
  Compile("if c then y = Twice(a) endif");
  SOpObject* ifThen = Named("if_then");
  SOpObject* local = Named("__Twice_0__t");
  ASSERT_NE(local, nullptr);
  // The generated line is compiled as a statement of its own outside the branch, so its sum has no
  // gate, while the product from the return line takes the if_then gate.
  SOpObject* generatedSum = local->inputs.at(0);
  EXPECT_EQ(generatedSum->gate, nullptr);
  SOpObject* product = Named("*");
  ASSERT_NE(product, nullptr);
  EXPECT_EQ(product->gate, ifThen);

  // write may stand only in a then-branch: as the return line it does, as
  // another line it is a statement of its own.
  EXPECT_NO_THROW(Compile("if c then SendLast(a) endif"));
  // In Send the write stands on the line that is not returned, so it becomes a statement outside
  // the then-branch and is refused with 106.
  ExpectError<NMeldungen::CSyntaxError>("if c then Send(a) endif", 106, "Funktion darf nur im then-Zweig stehen: ");
}

TEST_F(MacroCalls, BlankReturnLineIsAnErrorWhereAValueIsNeeded) {
  // As a statement of its own, Blank compiles although its return line holds only a blank.
  EXPECT_NO_THROW(Compile("Blank(1)"));
  const std::string text = "Entweder fehlt \":return\" oder letzte Makro-Zeile enthält keine Anweisung im Makro";
  // Inside an expression, or as the body of a branch, the blank return line ends in error 6.
  ExpectError<NMeldungen::CRuntimeError>("y = Blank(1) + 1", 6, text);
  ExpectError<NMeldungen::CRuntimeError>("if c then Blank(1) endif", 6, text);
}

TEST_F(MacroCalls, GeneratedCodeMustParseAndCreateSomething) {
  // Generated code that does not parse is error 6 quoting the line after substitution: "v +"
  // becomes "a +".
  ExpectError<NMeldungen::CSyntaxError>("y = Broken(a)", 6, "Makro genieriert ungültigen Code >a +<");
  ExpectError<NMeldungen::CSyntaxError>(
      "Nothing(1)", 6, "Entweder fehlt \":return\" oder letzte Makro-Zeile enthält keine Anweisung im Makro");
  // Empty-argument markers count as something.
  const std::size_t before = table.size();
  // Empty adds no object, yet its expansion is closed with the end marker as usual.
  EXPECT_EQ(Compile("Empty(1)"), "Mak:empty==>");
  EXPECT_EQ(table.size(), before);
  EXPECT_EQ(ExpandedFunctions.back(), EndMarker);
}

TEST_F(MacroCalls, UnknownNameIsStillAnUnknownFunction) {
  // A name that is not in MacroTable still ends in the unknown-function error, and nothing is
  // expanded.
  ExpectError<NMeldungen::CSyntaxError>("y = Nomacro(1)", 6, "Funktion unbekannt");
  EXPECT_TRUE(ExpandedFunctions.empty());
}

// Each level doubles the one below: the objects of one call, nested calls
// included, may be as many as the controller holds, and not one more.
TEST_F(MacroCalls, ObjectsOfOneCallAreBoundByWhatTheControllerHolds) {
  // Each level calls the one below twice, so D3 expands D0 eight times; D2 also has a local.
  AddMacro("D0(v)", {"v + v"}, {}, 0);
  AddMacro("D1(v)", {"D0(v) + D0(v)"}, {}, 0);
  AddMacro("D2(v)", {"D1(v) + D1(v)", "w@ = v"}, {"w@"}, 0);
  AddMacro("D3(v)", {"D2(v) + D2(v)"}, {}, 0);
  for (const char* name : {"p", "q", "r"}) Compile(std::string(name) + " = 3u08");
  const int saved = Options.maxObjects;
  std::size_t before = table.size();
  // The first run, under the default limit, measures how many objects one D3 call makes.
  Compile("D3(p)");
  const std::size_t made = table.size() - before;
  ASSERT_GT(made, 15u);

  // With the limit at exactly that count, the same expansion on q fits and makes the same number
  // of objects.
  Options.maxObjects = static_cast<int>(made);
  before = table.size();
  EXPECT_NO_THROW(Compile("D3(q)"));
  EXPECT_EQ(table.size() - before, made);

  // One below the count is refused with StatementTooLargeError, having made no more objects than
  // the run that fitted.
  Options.maxObjects = static_cast<int>(made) - 1;
  before = table.size();
  ExpectError<NMeldungen::CRuntimeError>("D3(r)", StatementTooLargeError,
                                         "Anweisung zu groß: mehr Operanden oder Text, als der Vanto fassen kann");
  EXPECT_LE(table.size() - before, made);
  // Restores the global option so that later tests see the old limit.
  Options.maxObjects = saved;
}

// A generated line with a chain past the operand limit ends with 20, as a
// program line does, not as invalid macro code; one at the limit compiles.
TEST_F(MacroCalls, ChainPastTheOperandLimitInAGeneratedLineEndsWith20) {
  std::string chain = "v";
  // Makes MaxChainOperands operands: with a limit of 3 the chain is "v+v+v".
  for (std::size_t i = 1; i < NVantoComp::MaxChainOperands; ++i) chain += "+v";
  AddMacro("AtLimit(v)", {chain}, {}, 0);
  AddMacro("PastLimit(v)", {chain + "+v"}, {}, 0);
  Compile("p = 3u08");
  EXPECT_NO_THROW(Compile("q = AtLimit(p)"));
  const std::size_t before = table.size();
  ExpectError<NMeldungen::CSyntaxError>("r = PastLimit(p)", StatementTooLargeError,
                                        "Anweisung zu groß: mehr Operanden oder Text, als der Vanto fassen kann");
  // The refusal comes early: the statement leaves at most two new objects.
  EXPECT_LE(table.size() - before, 2u);
}

TEST_F(MacroCalls, MacroCallingItselfEndsTheRunWith80) {
  // The console goes into a file because EXPECT_EXIT runs the call in a child process that ends
  // with 80; the file is read afterwards in the parent.
  const std::string console = ProcessTempPath("macro_self_console");
  EXPECT_EXIT(
      {
        RedirectConsoleInto(console);
        Compile("y = Self(1)");
      },
      ::testing::ExitedWithCode(80), "");
  EXPECT_NE(ReadFile(console).find("ID:80"), std::string::npos);
  // Removes the temporary console file.
  std::remove(console.c_str());
}

}  // namespace
