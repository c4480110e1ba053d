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
    // A chain of operators of several ranks down its left side: objects top
    // down, each level's right operand after everything to its left.
    {"x=a*b-c==d xor e", "x=a*b-c==d or e",
     "#1 26 x 'x=a*b-c==d or e' in:2\n"
     "#2 73 xor 'a*b-c==d or e' in:3,10 tr:1\n"
     "#3 18 == 'a*b-c==d' b01 in:4,9 tr:2\n"
     "#4 72 - 'a*b-c' in:5,8 tr:3\n"
     "#5 24 * 'a*b' in:6,7 tr:4\n"
     "#6 26 a '' tr:5\n"
     "#7 26 b '' tr:5\n"
     "#8 26 c '' tr:4\n"
     "#9 26 d '' tr:3\n"
     "#10 26 e '' tr:2\n"},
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

// Each operator of a chain that an error passes adds its sign, innermost first.
TEST_F(OperatorErrorTest, OperandErrorCarriesTheSignOfEveryLevelItPasses) {
  std::string message;
  EXPECT_EQ(CompileErrorOf(table, "x=a+a*a-256+a==a", message), 16);
  EXPECT_NE(message.find(" in >256<  in >-<  in >+<  in >==<  in >=< "), std::string::npos) << message;
}

std::string Chain(const char* sign, std::size_t operands) {
  std::string line = "x=a";
  for (std::size_t i = 1; i < operands; ++i) line += std::string(sign) + "a";
  return line;
}

// A chain is compiled with a loop, so it needs no stack frame per operand; past
// 5000 operands it is refused with 20, before any object is made and without
// the contexts of the levels (the chain of 5000 operands is an end-to-end case).
TEST_F(OperatorErrorTest, ChainOfMoreThan5000OperandsIsRefusedWith20) {
  const std::size_t before = table.size();
  std::string message;
  EXPECT_EQ(CompileErrorOf(table, Chain("-", 5001), message), 20);
  EXPECT_EQ(message, "Anweisung zu groß: mehr Operanden oder Text, als der Vanto fassen kann");
  EXPECT_LE(table.size(), before + 2);  // object 0 and the target at most
}

// Texts of one statement beyond 64 Mi characters end in 20 as well: a chain
// below the operand limit whose operands have long names.
TEST_F(OperatorErrorTest, StatementTextBeyondTheLimitIsRefusedWith20) {
  const std::string name(15000, 'v');
  std::string line = "x=" + name;
  for (int i = 1; i < 100; ++i) line += "+" + name;
  std::string message;
  EXPECT_EQ(CompileErrorOf(table, line, message), 20);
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
