// The normalised text of a parse subtree.
#include <gtest/gtest.h>

#include "codegen/macro_calls.h"

namespace {

struct STreeTextCase {
  const char* line;
  const char* text;
};

class TreeTextTest : public ::testing::TestWithParam<STreeTextCase> {};

// The text of the assignment's value.
TEST_P(TreeTextTest, RendersTheValue) {
  const NVantoComp::SParseResult parsed = NVantoComp::ParseStatement(GetParam().line);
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
};

INSTANTIATE_TEST_SUITE_P(Trees, TreeTextTest, ::testing::ValuesIn(TreeTextCases));

}  // namespace
