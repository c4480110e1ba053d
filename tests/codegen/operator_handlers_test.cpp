// Operators compile into one object each, with their operands as inputs that
// re-evaluate them; their texts have no parentheses and no blanks but " or ".
#include <string>

#include "codegen/compile_line_support.h"
#include "codegen_fixture.h"
#include "diagnostics/exceptions.h"

namespace {

struct SOperatorCase {
  const char* line;
  const char* text;  // the statement's text
  const char* dump;  // every object after object 0
};

class OperatorTest : public CodeGeneratorTest, public ::testing::WithParamInterface<SOperatorCase> {};

TEST_P(OperatorTest, MakesItsObjects) {
  const SOperatorCase& c = GetParam();
  EXPECT_EQ(CompileLineForTest(table, c.line), c.text);
  EXPECT_EQ(DumpObjects(table), c.dump);
}

const SOperatorCase OperatorCases[] = {
    {"x=!a", "x=!a",
     "#1 26 x 'x=!a' in:2\n"
     "#2 27 ! '!a' in:3 tr:1\n"
     "#3 26 a '' tr:2\n"},
    // Negation and subtraction share the sign, not the kind.
    {"x=-a", "x=-a",
     "#1 26 x 'x=-a' in:2\n"
     "#2 29 - '-a' in:3 tr:1\n"
     "#3 26 a '' tr:2\n"},
    {"x=a-b", "x=a-b",
     "#1 26 x 'x=a-b' in:2\n"
     "#2 72 - 'a-b' in:3,4 tr:1\n"
     "#3 26 a '' tr:2\n"
     "#4 26 b '' tr:2\n"},
    // The outer addition comes first and takes the inner one as input 0.
    {"x=a+b+c", "x=a+b+c",
     "#1 26 x 'x=a+b+c' in:2\n"
     "#2 23 + 'a+b+c' in:3,6 tr:1\n"
     "#3 23 + 'a+b' in:4,5 tr:2\n"
     "#4 26 a '' tr:3\n"
     "#5 26 b '' tr:3\n"
     "#6 26 c '' tr:2\n"},
    // Same text as a+b*c, other objects.
    {"x=(a+b)*c", "x=a+b*c",
     "#1 26 x 'x=a+b*c' in:2\n"
     "#2 24 * 'a+b*c' in:3,6 tr:1\n"
     "#3 23 + 'a+b' in:4,5 tr:2\n"
     "#4 26 a '' tr:3\n"
     "#5 26 b '' tr:3\n"
     "#6 26 c '' tr:2\n"},
    {"x=a+b*c", "x=a+b*c",
     "#1 26 x 'x=a+b*c' in:2\n"
     "#2 23 + 'a+b*c' in:3,4 tr:1\n"
     "#3 26 a '' tr:2\n"
     "#4 24 * 'b*c' in:5,6 tr:2\n"
     "#5 26 b '' tr:4\n"
     "#6 26 c '' tr:4\n"},
    {"x=a/b", "x=a/b",
     "#1 26 x 'x=a/b' in:2\n"
     "#2 43 / 'a/b' in:3,4 tr:1\n"
     "#3 26 a '' tr:2\n"
     "#4 26 b '' tr:2\n"},
    // A comparison is b01 with both parts settled; => keeps its written form.
    {"x=a=>b", "x=a=>b",
     "#1 26 x 'x=a=>b' in:2\n"
     "#2 20 => 'a=>b' b01 in:3,4 tr:1\n"
     "#3 26 a '' tr:2\n"
     "#4 26 b '' tr:2\n"},
    {"x=a=<b", "x=a=<b",
     "#1 26 x 'x=a=<b' in:2\n"
     "#2 22 =< 'a=<b' b01 in:3,4 tr:1\n"
     "#3 26 a '' tr:2\n"
     "#4 26 b '' tr:2\n"},
    {"x=a==b", "x=a==b",
     "#1 26 x 'x=a==b' in:2\n"
     "#2 18 == 'a==b' b01 in:3,4 tr:1\n"
     "#3 26 a '' tr:2\n"
     "#4 26 b '' tr:2\n"},
    {"x=a!=b", "x=a!=b",
     "#1 26 x 'x=a!=b' in:2\n"
     "#2 28 != 'a!=b' b01 in:3,4 tr:1\n"
     "#3 26 a '' tr:2\n"
     "#4 26 b '' tr:2\n"},
    // xor is named xor but written with " or " like every or.
    {"x=a xor b", "x=a or b",
     "#1 26 x 'x=a or b' in:2\n"
     "#2 73 xor 'a or b' in:3,4 tr:1\n"
     "#3 26 a '' tr:2\n"
     "#4 26 b '' tr:2\n"},
    {"x=a OR b", "x=a or b",
     "#1 26 x 'x=a or b' in:2\n"
     "#2 17 or 'a or b' in:3,4 tr:1\n"
     "#3 26 a '' tr:2\n"
     "#4 26 b '' tr:2\n"},
    {"x=a||b", "x=a or b",
     "#1 26 x 'x=a or b' in:2\n"
     "#2 17 || 'a or b' in:3,4 tr:1\n"
     "#3 26 a '' tr:2\n"
     "#4 26 b '' tr:2\n"},
    // and keeps its written letter case in name and text.
    {"x=A AND B", "x=AANDB",
     "#1 26 x 'x=AANDB' in:2\n"
     "#2 16 AND 'AANDB' in:3,4 tr:1\n"
     "#3 26 A '' tr:2\n"
     "#4 26 B '' tr:2\n"},
};

INSTANTIATE_TEST_SUITE_P(Operators, OperatorTest, ::testing::ValuesIn(OperatorCases));

class OperatorErrorTest : public CodeGeneratorTest {};

// An error inside an operand reaches the statement with the operand's text,
// then the operator's sign (its text until both operands are compiled).
TEST_F(OperatorErrorTest, OperandErrorCarriesTheOperatorText) {
  try {
    CompileLineForTest(table, "x=a+256");
    FAIL() << "no error";
  } catch (const NMeldungen::CRuntimeError& error) {
    EXPECT_EQ(error.id, 16);
    EXPECT_NE(error.message.find(" in >256<  in >+< "), std::string::npos) << error.message;
  }
}

// Inside a then-branch every operator object is gated by the branch, whatever
// its operands; the operands themselves (variables) take no gate.
TEST_F(OperatorErrorTest, OperatorInABranchTakesTheGate) {
  DeclareVariable(AppendObjectZero(table), "0");
  const int branch = AppendNewObject(table);
  table[1]->kind = KindIfThen;
  SCompileArgs args;
  args.contextKind = KindIfThen;
  args.parentIndex = branch;
  args.gateIndex = branch;
  EXPECT_EQ(CompileLineWithArgs(table, "!(a+b)", args), "!a+b");
  EXPECT_EQ(DumpObjects(table),
            "#1 25  '' tr:2,3\n"
            "#2 27 ! '!a+b' in:3 g:1\n"
            "#3 23 + 'a+b' in:4,5 tr:2 g:1\n"
            "#4 26 a '' tr:3\n"
            "#5 26 b '' tr:3\n");
}

}  // namespace
