// The normalised text of a parse subtree.
#include <gtest/gtest.h>

#include "codegen/macro_calls.h"
#include "support/parse_trees.h"

namespace {

struct STreeTextCase {
  const char* line;
  const char* text;
};

class TreeTextTest : public ::testing::TestWithParam<STreeTextCase> {};

// The text of the assignment's value.
TEST_P(TreeTextTest, RendersTheValue) {
  const std::string line = GetParam().line;
  const NVantoComp::SParseResult parsed = NVantoComp::ParseStatement(line);
  ASSERT_TRUE(parsed.full);
  ASSERT_EQ(parsed.tree.children.size(), 2u);
  EXPECT_EQ(TreeToText(parsed.tree.children[1]), GetParam().text);
}

const STreeTextCase TreeTextCases[] = {
    {"x=Max(a, b+1)", "Max( a, (b + 1))"},
    {"x=!x", "!( x)"},
    {"x=address(x)", "address( x)"},
    {"x=y", "y"},
    {"x=hour()", "hour()"},
    {"x=a+b*c", "(a + (b * c))"},
    {"x=a-b-c", "((a - b) - c)"},
    {"x=A AND B==1", "(A AND (B == 1))"},
    {"x=a xor b", "(a xor b)"},
    // Suffixes the grammar keeps out of the node text come back.
    {"x=dim(50%, $ab$c14, $cd$, $ef$c20)", "dim( 50%, $ab$c14, $cd$, $ef$c20)"},
    {"x=f(-a, '1/2/3'u08, \"L-1/1/1\"b01)", "f( -( a), '1/2/3'u08, \"L-1/1/1\"b01)"},
    // A comment's text is written a character at a time, each after a blank.
    {"x=f(a /* cd e */, b)", "f(  a  /*   c d   e   */, b)"},
    {"x=f(a /**/;)", "f(  a  /* */ ;)"},
    {"x=f(b // x\r\n)", "f(  b  //   x \r\n)"},
};

INSTANTIATE_TEST_SUITE_P(Trees, TreeTextTest, ::testing::ValuesIn(TreeTextCases));

// A chain is a tree as deep as it is long; its text is written with a loop,
// for chains far longer than the parser takes too.
TEST(TreeText, WritesAChainOfAHundredThousandOperands) {
  const std::size_t operands = 100000;
  std::string expected(operands - 1, '(');
  expected += "a";
  for (std::size_t i = 1; i < operands; ++i) expected += " - a)";
  EXPECT_EQ(TreeToText(ChainForTest("-", Sum, operands)), expected);
}

}  // namespace
