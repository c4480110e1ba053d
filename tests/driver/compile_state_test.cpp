// The state reset between two compiles in one process. Whether it leaves anything
// of a compile behind that a later one would see is what the compile-sequence test
// checks, on the files and console of whole programs; here what no file shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagnostics/console.h"
#include "driver/compile_state.h"
#include "program/configuration.h"
#include "program/line_table.h"
#include "program/options.h"
#include "program/sections.h"

namespace {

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
