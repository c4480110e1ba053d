// The state reset: every piece of module state a compile writes is filled, and
// ResetCompileState leaves none of it behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "codegen/object_table.h"
#include "diagnostics/console.h"
#include "driver/compile_state.h"
#include "language/compile_context.h"
#include "language/language_tables.h"
#include "language/predefined.h"
#include "output/usage_statistics.h"
#include "preprocessor/macro_output.h"
#include "preprocessor/macros.h"
#include "program/configuration.h"
#include "program/options.h"
#include "program/sections.h"
#include "support/test_support.h"
#include "web/web_compiler.h"
#include "web/web_state.h"

namespace {

// Everything a compile writes, each piece through the module's own services where
// there is one.
void FillCompileState(const std::string& workDir) {
  SOpObject* address = NewObject();
  SOpObject* constant = NewObject();
  address->tableIndex = 0;
  VariableMap[InputKey("\"a\"")] = address;
  ImportedAddressMap["\"a\""] = address;
  VariableValuesU08["v"] = "1u08";
  VariableValues16["v"] = "1u16";
  VariableValues32["v"] = "1u32";
  VariableValuesFloat["v"] = "1.0f16";
  VariableValueObjects["v"] = constant;

  DummyVariableCounter = 5;
  CompileContext.currentLine = 3;
  CompileContext.currentLineFromMacro = true;
  CompileContext.currentFile = "prog.txt";
  CompileContext.macroLineCount = 2;
  CompileContext.currentLineIndex = 4;
  CompileContext.phase = PhaseProgram;
  CompileContext.macroDepth = 1;
  CompileContext.objectCountAfterImport = 7;
  LateObjectsBegin = 8;
  LateObjectsEnd = 9;
  AddIndexedPredefine("\"a\"", 1);
  DefineList.push_back("DEBUG");
  LoadOldPredefinedTable();

  MacroTable["M"] = SMacro();
  ExpandedFunctions.push_back("M(1)");
  MacroLineOrigins.push_back("M(1)");
  LocalVariableCounter = 6;
  Options.workDir = workDir;
  Options.macroOutFile = "macros.txt";
  WriteMacroOutput({"a = 1"}, 0);

  LineTable table = {{1, "prog.txt"}, {2, "prog.txt"}, {3, "prog.txt"}, {4, "prog.txt"}};
  std::vector<std::string> lines = {"[Vanto]", "a = 1", "#addto [Vanto]", "b = 2"};
  SplitSections(lines);
  InsertMacroExpansion({"c = 3"}, table);

  CountObjectUsage(constant);
  ++ProcessingObjectCount;

  // A page of the web compiler: usage counts, a user and her password, the
  // page group, compact placement and the page grid with its listing.
  const std::vector<std::string> webBlock = {"page(2)[$Heizung$,$Bad$]",
                                             "user $anna$ [geheim] compact(on) button(1)$Licht$"};
  const LineTable webLines = {{5, "prog.txt"}, {6, "prog.txt"}};
  std::vector<std::string> webRecords;
  CompileWebServerBlock(webBlock, webRecords, webLines, LineLengths(), 0);
}

TEST(CompileStateTest, ResetLeavesNothingOfACompileBehind) {
  const std::filesystem::path directory = ProcessTempPath("vanto_reset_state", "");
  std::filesystem::create_directories(directory);
  const SCompilerOptions saved = Options;
  const SConsole savedConsole = Console;
  std::vector<std::string> startUpLines;
  std::vector<std::string> startUpDefines;
  {
    ResetCompileState();
    startUpLines = PredefinedLines;
    startUpDefines = DefineList;
    ConsoleCapture console;
    FillCompileState(directory.string() + "/");
    ASSERT_FALSE(SectionTable.empty());
    ASSERT_TRUE(MacroOutputStartedInRun());
    ASSERT_NE(PredefinedLines, startUpLines);
    ASSERT_EQ(WebState.run.userPasswords.count("anna"), 1u);
    ASSERT_TRUE(WebState.page.compactMode);
  }

  ResetCompileState();

  EXPECT_EQ(ObjectPoolSize(), 0u);
  EXPECT_TRUE(VariableMap.empty());
  EXPECT_TRUE(ImportedAddressMap.empty());
  EXPECT_TRUE(VariableValuesU08.empty() && VariableValues16.empty() && VariableValues32.empty() &&
              VariableValuesFloat.empty());
  EXPECT_TRUE(VariableValueObjects.empty());

  EXPECT_EQ(DummyVariableCounter, 0);
  EXPECT_EQ(CompileContext.currentLine, 0);
  EXPECT_FALSE(CompileContext.currentLineFromMacro);
  EXPECT_EQ(CompileContext.currentFile, "");
  EXPECT_EQ(CompileContext.macroLineCount, 0);
  EXPECT_EQ(CompileContext.currentLineIndex, 0);
  EXPECT_EQ(CompileContext.phase, PhaseStart);
  EXPECT_EQ(CompileContext.macroDepth, 0);
  EXPECT_EQ(CompileContext.objectCountAfterImport, 0);
  EXPECT_EQ(LateObjectsBegin, 0);
  EXPECT_EQ(LateObjectsEnd, 0);
  EXPECT_TRUE(ImportedPredefinedLines.empty());
  EXPECT_EQ(DefineList, startUpDefines);
  EXPECT_EQ(PredefinedLines, startUpLines);

  EXPECT_TRUE(MacroTable.empty());
  EXPECT_TRUE(ExpandedFunctions.empty());
  EXPECT_TRUE(MacroLineOrigins.empty());
  EXPECT_EQ(LocalVariableCounter, 0);
  EXPECT_FALSE(MacroOutputStartedInRun());

  EXPECT_TRUE(SectionTable.empty());
  EXPECT_TRUE(SectionStartLines.empty());
  EXPECT_TRUE(AddtoCounters.empty());
  std::vector<std::string> part;
  EXPECT_FALSE(GetPartLines("Vanto", part));

  EXPECT_TRUE(UsageCategoryCounts.empty());
  EXPECT_EQ(ProcessingObjectCount, 0);
  EXPECT_TRUE(GetWebElementUsage()->empty());
  EXPECT_TRUE(WebState.run.userPasswords.empty());
  EXPECT_TRUE(WebState.run.currentUser.empty());
  EXPECT_TRUE(WebState.run.lastPageGroup.empty());
  EXPECT_TRUE(WebState.run.pageNumberText.empty());
  EXPECT_TRUE(WebState.run.annotations[0][0].empty());
  EXPECT_TRUE(WebState.page.cells[0][0].empty());
  EXPECT_EQ(WebState.page.cellStates[0][0], CellFree);
  EXPECT_FALSE(WebState.page.compactMode);
  EXPECT_EQ(WebState.page.elementCounter, 0u);
  EXPECT_EQ(WebState.cursor.Row(), 0u);
  EXPECT_EQ(WebState.cursor.UsedColumns(), 0u);
  EXPECT_EQ(WebState.text.matchEnd, nullptr);

  Options = saved;

  Console = savedConsole;

  ResetProgramConfiguration();
  std::filesystem::remove_all(directory);
}

// The macro-generated lines are numbered -1, -2, ... over a run; after the reset a
// new run numbers from -1 again.
TEST(CompileStateTest, MacroLineNumbersStartAgainAfterTheReset) {
  const SCompilerOptions saved = Options;
  const SConsole savedConsole = Console;
  ResetCompileState();
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    LineTable table = {{1, "prog.txt"}, {2, "prog.txt"}};
    std::vector<std::string> lines = {"[Vanto]", "a = 1"};
    SplitSections(lines);
    ASSERT_EQ(InsertMacroExpansion({"c = 3"}, table), 1);
    ASSERT_EQ(table.size(), 3u);
    int generated = 0;
    for (const SLineRef& ref : table)
      if (ref.line < 0) generated = ref.line;
    EXPECT_EQ(generated, -1);
    ResetCompileState();
  }
  Options = saved;
  Console = savedConsole;
  ResetProgramConfiguration();
}

}  // namespace
