// Every predefined and imported definition line must parse completely as an
// assignment of a name: a line that does not would stop every compile.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "driver/compile_state.h"
#include "language/grammar.h"
#include "language/predefined.h"

namespace {

void ExpectAssignments(const std::vector<std::string>& lines, int targetTag) {
  const NVantoComp::SGrammatik grammar;
  for (const std::string& line : lines) {
    const NVantoComp::SParseResult result = NVantoComp::ParseStatement(grammar, line);
    ASSERT_TRUE(result.full) << line;
    EXPECT_EQ(NVantoComp::NodeTag(result.tree), Assignment) << line;
    ASSERT_EQ(result.tree.children.size(), 2u) << line;
    EXPECT_EQ(NVantoComp::NodeTag(result.tree.children[0]), targetTag) << line;
    EXPECT_EQ(NVantoComp::NodeText(result.tree.children[0]), line.substr(0, line.find('='))) << line;
  }
}

// The tests change the module; it goes back to its start-up state even when an
// assertion stops a test half-way.
class PredefinedGrammar : public ::testing::Test {
 protected:
  void SetUp() override { ResetCompileState(); }
  void TearDown() override { ResetCompileState(); }
};

TEST_F(PredefinedGrammar, CurrentAndOlderListsParse) {
  ExpectAssignments(PredefinedLines, Identifier);
  LoadOldPredefinedTable();
  ExpectAssignments(PredefinedLines, Identifier);
}

TEST_F(PredefinedGrammar, ImportedLinesParse) {
  AddIndexedPredefine("\"Licht Küche\"", 1);
  AddIndexedPredefine("'1/2/3'b01", 14);
  ExpectAssignments(ImportedPredefinedLines, DollarName);
}

}  // namespace
