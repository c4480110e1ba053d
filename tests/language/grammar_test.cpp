// The statement grammar: tree shapes, node texts and tags of every statement
// form and of the edge cases the code generator depends on, and the stop
// position of lines that do not match fully.
#include "language/grammar.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/parse_trees.h"

namespace {

using NVantoComp::DumpTree;
using NVantoComp::ParseStatement;
using NVantoComp::SGrammatik;
using NVantoComp::SParseResult;

// Test names carry the line; control characters and NUL stay readable.
std::string Printable(const std::string& line) {
  std::string out;
  for (char c : line) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20) {
      const char* const hex = "0123456789abcdef";
      out += "\\x";
      out += hex[byte >> 4];
      out += hex[byte & 15];
    } else {
      out += c;
    }
  }
  return out;
}

struct SFullCase {
  std::string line;
  std::string dump;  // 'text'#tag(children...)
};

std::ostream& operator<<(std::ostream& out, const SFullCase& c) {
  return out << Printable(c.line);
}

// Shared by all cases: one grammar object parses many lines, as the compile
// driver uses it.
const SGrammatik& Grammar() {
  static const SGrammatik grammar;
  return grammar;
}

class FullMatch : public ::testing::TestWithParam<SFullCase> {};

TEST_P(FullMatch, GivesTheExpectedTree) {
  const SFullCase& c = GetParam();
  const SParseResult result = ParseStatement(Grammar(), c.line);
  EXPECT_TRUE(result.hit);
  EXPECT_TRUE(result.full) << "stopped at " << result.stop;
  EXPECT_FALSE(result.tooComplex);
  EXPECT_EQ(DumpTree(result.tree), c.dump);
}

// A comment's text is one leaf between its marks, however long it is.
const std::string kNote = "''#15('//'#0, ' note'#0)";
const std::string kBlockComment = "''#15('/*'#0, ' c '#0, '*/'#0)";

// clang-format off
INSTANTIATE_TEST_SUITE_P(Tokens, FullMatch, ::testing::Values(
    SFullCase{"x = -1.5", "'='#13('x'#3, '-1.5'#2)"},
    SFullCase{"x = -(1.5)", "'='#13('x'#3, '-'#7('1.5'#2))"},
    SFullCase{"x=50%", "'='#13('x'#3, '50'#20)"},
    SFullCase{"x=-2.5%", "'='#13('x'#3, '-2.5'#20)"},
    SFullCase{"x=0x123u16", "'='#13('x'#3, '0x123u16'#32)"},
    SFullCase{"x=0x1F", "'='#13('x'#3, '0x1F'#31)"},
    SFullCase{"x=0x1Fu08", "'='#13('x'#3, '0x1Fu08'#32)"},
    SFullCase{"x=$abc$c14", "'='#13('x'#3, '$abc$'#25)"},
    SFullCase{"x=$abc$c1400", "'='#13('x'#3, '$abc$c1400'#37)"},
    SFullCase{"x=$abc$", "'='#13('x'#3, '$abc$'#26)"},
    SFullCase{"x=$abc$c20", "'='#13('x'#3, '$abc$c20'#37)"},
    SFullCase{"x=$a b$c145", "'='#13('x'#3, '$a b$c145'#37)"},
    SFullCase{"x=\"Licht Küche\"b01", "'='#13('x'#3, '\"Licht Küche\"b01'#24)"},
    SFullCase{"x=\"Licht Küche\"", "'='#13('x'#3, '\"Licht Küche\"'#4)"},
    SFullCase{"x='1/2/3'b01", "'='#13('x'#3, '\\'1/2/3\\'b01'#21)"},
    SFullCase{"x=''31/7/255''f16", "'='#13('x'#3, '\\'\\'31/7/255\\'\\'f16'#21)"},
    SFullCase{"x=5", "'='#13('x'#3, '5'#1)"},
    SFullCase{"x=5.0", "'='#13('x'#3, '5.0'#2)"},
    SFullCase{"x=1e5", "'='#13('x'#3, '1e5'#2)"},
    SFullCase{"x=5u08", "'='#13('x'#3, '5u08'#18)"},
    SFullCase{"x=-3s16", "'='#13('x'#3, '-3s16'#18)"},
    SFullCase{"x=+1b01", "'='#13('x'#3, '+1b01'#18)"},
    SFullCase{"x=3.14f32", "'='#13('x'#3, '3.14f32'#19)"},
    SFullCase{"x=1.2.3", "'='#13('x'#3, '1.2.3'#34)"},
    SFullCase{"x=192.168.1.10", "'='#13('x'#3, '192.168.1.10'#27)"},
    // «1.2.3» would be a dotted triple too; the longer dotted quad wins.
    SFullCase{"x=1.2.3.4", "'='#13('x'#3, '1.2.3.4'#27)"},
    SFullCase{"$$abc=1", "'='#13('$$abc'#22, '1'#1)"},
    SFullCase{"__x=1", "'='#13('__x'#33, '1'#1)"},
    SFullCase{"iffy=elsewhere", "'='#13('iffy'#3, 'elsewhere'#3)"},
    SFullCase{"x=ENDIF", "'='#13('x'#3, 'ENDIF'#3)"},
    SFullCase{"x=If", "'='#13('x'#3, 'If'#3)"},
    SFullCase{"address", "'address'#3"},
    // Leaves carry neither the blanks skipped before them nor trailing ones.
    SFullCase{"   x   =\t  y  ", "'='#13('x'#3, 'y'#3)"}));

INSTANTIATE_TEST_SUITE_P(Operators, FullMatch, ::testing::Values(
    SFullCase{"a-b-c", "'-'#9('-'#9('a'#3, 'b'#3), 'c'#3)"},
    SFullCase{"--5", "'-'#7('-5'#1)"},
    SFullCase{"- 5", "'-'#7('5'#1)"},
    SFullCase{"-5", "'-5'#1"},
    SFullCase{"5 * -3", "'*'#8('5'#1, '-3'#1)"},
    SFullCase{"a==1", "'=='#10('a'#3, '1'#1)"},
    SFullCase{"x = a =< b => c != d", "'='#13('x'#3, '!='#10('=>'#10('=<'#10('a'#3, 'b'#3), 'c'#3), 'd'#3))"},
    SFullCase{"a orb", "'or'#12('a'#3, 'b'#3)"},
    SFullCase{"a or b", "'or'#12('a'#3, 'b'#3)"},
    SFullCase{"x = !a*3 and b<=c OR d xor e || f && g",
              "'='#13('x'#3, '||'#12('xor'#12('OR'#12('and'#11('*'#8('!'#7('a'#3), '3'#1), "
              "'<='#10('b'#3, 'c'#3)), 'd'#3), 'e'#3), '&&'#11('f'#3, 'g'#3)))"},
    SFullCase{"x = 3.14f32 + 5u08 / (a - 1)",
              "'='#13('x'#3, '+'#9('3.14f32'#19, '/'#8('5u08'#18, '-'#9('a'#3, '1'#1))))"}));

INSTANTIATE_TEST_SUITE_P(Statements, FullMatch, ::testing::Values(
    SFullCase{"", "''#23"},
    SFullCase{"   ", "''#23"},
    SFullCase{"\t \r", "''#23"},
    SFullCase{"a=1 ", "'='#13('a'#3, '1'#1)"},
    SFullCase{"a b=1", "'='#13('a'#3, 'b'#3, '1'#1)"},
    SFullCase{"IF a then b=1", "'='#13('IF'#3, 'a'#3, 'then'#3, 'b'#3, '1'#1)"},
    SFullCase{"f()", "'f'#5"},
    SFullCase{"f (x, y+1)", "'f'#5('x'#3, '+'#9('y'#3, '1'#1))"},
    SFullCase{"address(1)", "'address'#36('1'#1)"},
    SFullCase{"Address(1)", "'Address'#5('1'#1)"},
    SFullCase{"write('1/2/3'b01, address(\"Licht\"))",
              "'write'#5('\\'1/2/3\\'b01'#21, 'address'#36('\"Licht\"'#4))"},
    SFullCase{"if a then b=1 endif",
              "'if'#14('a'#3, 'then'#0, '='#13('b'#3, '1'#1), 'endif'#0)"},
    SFullCase{"IF a THEN b=1 ENDIF",
              "'IF'#14('a'#3, 'THEN'#0, '='#13('b'#3, '1'#1), 'ENDIF'#0)"},
    SFullCase{"if a then b=1 else b=2 endif",
              "'if'#14('a'#3, 'then'#0, '='#13('b'#3, '1'#1), 'else'#0, '='#13('b'#3, '2'#1), 'endif'#0)"},
    SFullCase{"if a == 1 then write(\"1/2/3\", 1) endif",
              "'if'#14('=='#10('a'#3, '1'#1), 'then'#0, 'write'#5('\"1/2/3\"'#4, '1'#1), 'endif'#0)"},
    SFullCase{"if a then if b then c=1 endif endif",
              "'if'#14('a'#3, 'then'#0, 'if'#14('b'#3, 'then'#0, '='#13('c'#3, '1'#1), 'endif'#0), 'endif'#0)"},
    SFullCase{"if a then { b=1; c=2 } else { d=3 } endif",
              "'if'#14('a'#3, 'then'#0, ''#30('{'#0, ';'#16('='#13('b'#3, '1'#1), '='#13('c'#3, '2'#1)), '}'#0), "
              "'else'#0, ''#30('{'#0, '='#13('d'#3, '3'#1), '}'#0), 'endif'#0)"},
    SFullCase{"if a then b=1", "'if'#29('a'#3, '='#13('b'#3, '1'#1))"},
    SFullCase{"if a then b=1 else b=2", "'if'#28('a'#3, '='#13('b'#3, '1'#1), '='#13('b'#3, '2'#1))"},
    SFullCase{"IF a THEN f(x)", "'IF'#29('a'#3, 'f'#5('x'#3))"},
    SFullCase{"{ a=1; b=2 }",
              "''#30('{'#0, ';'#16('='#13('a'#3, '1'#1), '='#13('b'#3, '2'#1)), '}'#0)"},
    SFullCase{"{ a=1; b=2", "''#30('{'#0, ';'#16('='#13('a'#3, '1'#1), '='#13('b'#3, '2'#1)))"},
    SFullCase{"a=1;b=2;c=3",
              "';'#16('='#13('a'#3, '1'#1), '='#13('b'#3, '2'#1), '='#13('c'#3, '3'#1))"},
    SFullCase{"a=1;b=2;;c=3",
              "';'#16('='#13('a'#3, '1'#1), '='#13('b'#3, '2'#1), '='#13('c'#3, '3'#1))"},
    SFullCase{"a=1;b=2;", "';'#16('='#13('a'#3, '1'#1), '='#13('b'#3, '2'#1))"},
    SFullCase{"a=1;", "';'#16('='#13('a'#3, '1'#1))"},
    SFullCase{"a=1;;", "';'#16(';'#16('='#13('a'#3, '1'#1)))"}));

INSTANTIATE_TEST_SUITE_P(Comments, FullMatch, ::testing::Values(
    SFullCase{"// note", kNote},
    SFullCase{"//abc\r\n", "''#15('//'#0, 'abc'#0, '\\r\\n'#0)"},
    // An empty text has no leaf.
    SFullCase{"a=1 /**/", "'='#13('a'#3, '1'#1, ''#15('/*'#0, '*/'#0))"},
    SFullCase{"//\n", "''#15('//'#0, '\\n'#0)"},
    SFullCase{"f(x) // note", "''#6('f'#5('x'#3), " + kNote + ")"},
    SFullCase{"a=1 // note", "'='#13('a'#3, '1'#1, " + kNote + ")"},
    SFullCase{"x = 1 // note", "'='#13('x'#3, '1'#1, " + kNote + ")"},
    SFullCase{"x = y // note", "'='#13('x'#3, ''#6('y'#3, " + kNote + "))"},
    SFullCase{"/* c */ a=1", "''#35(" + kBlockComment + ", '='#13('a'#3, '1'#1))"},
    SFullCase{"5 // note", "''#14('5'#1, " + kNote + ")"},
    SFullCase{"x = f(a, /* c */ b)",
              "'='#13('x'#3, 'f'#5('a'#3, ''#6(" + kBlockComment + ", 'b'#3)))"},
    SFullCase{"a=1; /* c */ b=2",
              "';'#16('='#13('a'#3, '1'#1), ''#14(" + kBlockComment + ", '='#13('b'#3, '2'#1)))"},
    // An if statement with "endif" takes the comments before it as its first children.
    SFullCase{"a=1; /* c */ if b then c=1 endif",
              "';'#16('='#13('a'#3, '1'#1), 'if'#14(" + kBlockComment +
                  ", 'b'#3, 'then'#0, '='#13('c'#3, '1'#1), 'endif'#0))"},
    SFullCase{"a=1 ; // note", "';'#16('='#13('a'#3, '1'#1), " + kNote + ")"},
    SFullCase{"a=1 /* c */ ;",
              "'='#13('a'#3, '1'#1, ''#15('/*'#0, ' c '#0, '*/'#0, ';'#0))"},
    SFullCase{"/* c */ if a then b=1 endif // note",
              "''#35(" + kBlockComment + ", 'if'#14('a'#3, 'then'#0, '='#13('b'#3, '1'#1), 'endif'#0, " +
                  kNote + "))"}));
// clang-format on

// Lines of thousands of items: their trees must have the same shape as short
// ones, item for item.
struct SLongLineCase {
  std::string name;
  std::string line;
  std::vector<std::size_t> path;  // child positions from the root to the measured node
  std::string label;              // 'text'#tag of the measured node
  std::size_t children;           // its number of children
  std::size_t chain;              // nodes of that label down the first children, itself included
  std::string innermostFirst;     // the first child at the chain's end
  std::string last;               // the measured node's last child
};

std::ostream& operator<<(std::ostream& out, const SLongLineCase& c) { return out << c.name; }

std::string Label(const NVantoComp::ParseTreeNode& node) {
  return "'" + NVantoComp::NodeText(node) + "'#" + std::to_string(NVantoComp::NodeTag(node));
}

std::string Items(const std::string& first, const std::string& pattern, const std::string& separator,
                  int count) {
  std::string out = first;
  for (int i = 1; i < count; ++i) {
    std::string item = pattern;
    item.replace(item.find('#'), 1, std::to_string(i));
    out += separator + item;
  }
  return out;
}

class LongLine : public ::testing::TestWithParam<SLongLineCase> {};

TEST_P(LongLine, KeepsTheShapeOfAShortLine) {
  const SLongLineCase& c = GetParam();
  const SParseResult result = ParseStatement(Grammar(), c.line);
  ASSERT_TRUE(result.full) << "stopped at " << result.stop;
  EXPECT_FALSE(result.tooComplex);
  const NVantoComp::ParseTreeNode* node = &result.tree;
  for (std::size_t at : c.path) {
    ASSERT_LT(at, node->children.size());
    node = &node->children[at];
  }
  EXPECT_EQ(Label(*node), c.label);
  ASSERT_EQ(node->children.size(), c.children);
  EXPECT_EQ(DumpTree(node->children.back()), c.last);
  std::size_t chain = 1;
  const NVantoComp::ParseTreeNode* innermost = node;
  while (!innermost->children.empty() && Label(innermost->children.front()) == c.label) {
    innermost = &innermost->children.front();
    ++chain;
  }
  EXPECT_EQ(chain, c.chain);
  ASSERT_FALSE(innermost->children.empty());
  EXPECT_EQ(DumpTree(innermost->children.front()), c.innermostFirst);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Items, LongLine, ::testing::Values(
    SLongLineCase{"Sum", "x = " + Items("a0", "a#", " + ", 2000), {1}, "'+'#9", 2, 1999, "'a0'#3", "'a1999'#3"},
    SLongLineCase{"Comment", "x = 1 //" + std::string(2000, 'c'), {2}, "''#15", 2, 1, "'//'#0",
                  "'" + std::string(2000, 'c') + "'#0"},
    SLongLineCase{"BlockComment", "/*" + std::string(2000, 'c') + "*/ a=1", {0}, "''#15", 3, 1, "'/*'#0",
                  "'*/'#0"},
    SLongLineCase{"Block", "{ " + Items("a0=1", "a#=1", "; ", 2000) + " }", {1}, "';'#16", 2000, 1,
                  "'='#13('a0'#3, '1'#1)", "'='#13('a1999'#3, '1'#1)"},
    SLongLineCase{"Call", "f(" + Items("a0", "a#", ", ", 2000) + ")", {}, "'f'#5", 2000, 1, "'a0'#3",
                  "'a1999'#3"}),
    [](const ::testing::TestParamInfo<SLongLineCase>& info) { return info.param.name; });
// clang-format on

struct SPartialCase {
  std::string line;
  std::size_t stop;
  std::size_t length;  // characters matched, the blanks skipped between them not counted
};

std::ostream& operator<<(std::ostream& out, const SPartialCase& c) {
  return out << Printable(c.line);
}

class PartialMatch : public ::testing::TestWithParam<SPartialCase> {};

TEST_P(PartialMatch, StopsWhereTheLineGoesWrong) {
  const SPartialCase& c = GetParam();
  const SParseResult result = ParseStatement(Grammar(), c.line);
  EXPECT_TRUE(result.hit);  // the start rule also accepts the empty match
  EXPECT_FALSE(result.full);
  EXPECT_EQ(result.stop, c.stop);
  EXPECT_EQ(result.length, c.length);
}

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, PartialMatch,
    ::testing::Values(SPartialCase{"x = - 1.5", 7, 4},  // after a prefix minus no real literal
                      SPartialCase{"x=2.55%", 6, 6},    // one digit after the point at most
                      SPartialCase{"x=0x123", 6, 6},    // a hex byte has at most two digits
                      SPartialCase{"a=1;;b=2", 5, 5},
                      SPartialCase{"a=b=c", 3, 3},
                      SPartialCase{"x = 1 x", 5, 3},
                      SPartialCase{"f(x) g(y)", 4, 4},
                      SPartialCase{"endif", 0, 0},
                      SPartialCase{"x = else", 1, 1},  // a keyword is no name
                      SPartialCase{"x = $abc", 1, 1},  // a '$' name only as a target
                      SPartialCase{"x = \"a\" b01", 7, 5},  // no blank inside a token
                      SPartialCase{"x = \"a\"\"b\"", 7, 5},
                      SPartialCase{"x = a\xC3\xA4", 5, 3},  // bytes above 127 are no letters
                      SPartialCase{std::string("x=1\0garbage", 11), 3, 3}));

TEST(ParseStatement, StopsBeforeTrailingBlanksAndCountsNoSkippedBlanks) {
  const std::string line = "   x   =\t  y  ";
  const SParseResult result = ParseStatement(Grammar(), line);
  EXPECT_TRUE(result.full);
  EXPECT_EQ(result.stop, 12u);
  EXPECT_EQ(result.length, 3u);
}

TEST(ParseStatement, OwnGrammarObjectGivesTheSameTree) {
  const std::string line = "if a then { b=1; c=f(2) } endif";
  EXPECT_EQ(DumpTree(ParseStatement(line).tree), DumpTree(ParseStatement(Grammar(), line).tree));
}

void ExpectParsedWithinLimits(const std::string& line) {
  const SParseResult result = ParseStatement(Grammar(), line);
  EXPECT_TRUE(result.full);
  EXPECT_FALSE(result.tooComplex);
}

void ExpectRefusedAsTooComplex(const std::string& line) {
  const SParseResult result = ParseStatement(Grammar(), line);
  EXPECT_FALSE(result.full);
  EXPECT_TRUE(result.tooComplex);
}

std::string NestedIfs(int depth, bool withEndif) {
  std::string line;
  for (int i = 0; i < depth; ++i) line += "if a then ";
  line += "x=1";
  for (int i = 0; withEndif && i < depth; ++i) line += " endif";
  return line;
}

TEST(ParseStatement, RefusesNestingTooDeepForTheStack) {
  const auto parenthesised = [](int depth) {
    return "x=" + std::string(depth, '(') + "1" + std::string(depth, ')');
  };
  ExpectRefusedAsTooComplex(parenthesised(5000));
  ExpectParsedWithinLimits(parenthesised(90));
  ExpectRefusedAsTooComplex(NestedIfs(5000, true));
  ExpectParsedWithinLimits(NestedIfs(90, true));
}

// Each bracket, call and if is one level as written, an if's condition
// included; the statement and its value are none. The limit is what the
// refusal says it is (the table of statement_compile_test.cpp compiles each form).
TEST(ParseStatement, MarksTheLineNestedOneLevelTooDeep) {
  const auto calls = [](std::size_t depth) {
    std::string line = "x=";
    for (std::size_t i = 0; i < depth; ++i) line += "max(";
    line += "1";
    for (std::size_t i = 0; i < depth; ++i) line += ",2)";
    return line;
  };
  const std::size_t deepest = NVantoComp::MaxNestingLevels;
  ExpectParsedWithinLimits(calls(deepest));
  const std::string tooDeep = calls(deepest + 1);
  const SParseResult refused = ParseStatement(Grammar(), tooDeep);
  EXPECT_FALSE(refused.full);
  EXPECT_TRUE(refused.tooDeep);
  EXPECT_TRUE(refused.tooComplex);
  EXPECT_FALSE(refused.tooLarge);
  ExpectParsedWithinLimits(NestedIfs(static_cast<int>(deepest), true));
  const std::string ifs = NestedIfs(static_cast<int>(deepest) + 1, true);
  EXPECT_TRUE(ParseStatement(Grammar(), ifs).tooDeep);
  // An if whose condition holds the other levels.
  const std::string condition = "if " + calls(deepest - 1).substr(2) + " then x=1 endif";
  ExpectParsedWithinLimits(condition);
  const std::string tooDeepCondition = "if " + calls(deepest).substr(2) + " then x=1 endif";
  EXPECT_TRUE(ParseStatement(Grammar(), tooDeepCondition).tooDeep);
}

TEST(ParseStatement, ManyAttemptsAreNoNestingTooDeep) {
  const std::string line = NestedIfs(20, false);
  const SParseResult result = ParseStatement(Grammar(), line);
  EXPECT_TRUE(result.tooComplex);
  EXPECT_FALSE(result.tooDeep);
}

std::string Repeated(const std::string& piece, std::size_t times) {
  std::string text;
  text.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

// `operands` operands joined by `sign`: a chain of one rank.
std::string Chain(const std::string& sign, std::size_t operands) {
  return "a" + Repeated(sign + "a", operands - 1);
}

void ExpectRefusedAsTooLarge(const std::string& line) {
  const SParseResult result = ParseStatement(Grammar(), line);
  EXPECT_FALSE(result.full);
  EXPECT_TRUE(result.tooComplex);
  EXPECT_TRUE(result.tooLarge);
  EXPECT_FALSE(result.tooDeep);
}

// A chain counts its operands as the code generator compiles it: the operators
// of every rank down its first operands, through brackets, one chain for all.
// A sign, a call or a right operand begins a chain of its own.
struct SChainCase {
  const char* name;
  std::string (*line)(std::size_t operands);  // a line whose longest chain has `operands`
};

std::ostream& operator<<(std::ostream& out, const SChainCase& c) { return out << c.name; }

class ChainLimit : public ::testing::TestWithParam<SChainCase> {};

TEST_P(ChainLimit, TakesTheLongestChainAndRefusesOneOperandMore) {
  const std::size_t limit = NVantoComp::MaxChainOperands;
  ExpectParsedWithinLimits(GetParam().line(limit));
  ExpectRefusedAsTooLarge(GetParam().line(limit + 1));
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ChainLimit,
    ::testing::Values(
        SChainCase{"OneRank", [](std::size_t n) { return "x=" + Chain("-", n); }},
        SChainCase{"FiveRanks",
                   [](std::size_t n) {
                     return "x=" + Chain("*", n - 4) + "+a==a and a or a";
                   }},
        SChainCase{"ThroughBrackets",
                   [](std::size_t n) { return "x=((" + Chain("/", n - 2000) + ")+" + Chain("+", 1000) + ")==" +
                                              Chain("==", 1000); }},
        SChainCase{"RightOperandsApart",
                   [](std::size_t n) {
                     return "x=" + Chain("*", n - 2) + "-" + Chain("*", n) + "+(" + Chain("+", n) + ")";
                   }},
        SChainCase{"SignBeginsAChain",
                   [](std::size_t n) { return "x=-(" + Chain("+", 3000) + ")+" + Chain("+", n - 1); }},
        SChainCase{"CommentBeginsAChain",
                   [](std::size_t n) { return "x=/*c*/(" + Chain("+", 3000) + ")+" + Chain("+", n - 1); }},
        SChainCase{"CallArgumentsApart",
                   [](std::size_t n) { return "f(" + Chain("+", n) + "," + Chain("+", n) + ")+a"; }},
        SChainCase{"EachStatementApart",
                   [](std::size_t n) { return "{x=" + Chain("+", n) + "; y=" + Chain(" and ", n) + "}"; }}));

// A chain past the limit is refused as soon as it passes it: the parse stops
// there instead of building the tree of the rest of the line.
TEST(ParseStatement, StopsAtTheChainThatPassesTheLimit) {
  const std::string chain = Chain("+", 1000000);
  for (const std::string& line : {"x=" + chain, "x=f(" + chain, "{y=1; x=" + chain + "; z=2}"}) {
    const SParseResult result = ParseStatement(Grammar(), line);
    EXPECT_TRUE(result.tooLarge);
    EXPECT_FALSE(result.full);
    EXPECT_LT(result.stop, line.size() - chain.size() + 2 * NVantoComp::MaxChainOperands + 2);
  }
}

// A line of many short statements, arguments or comments is as large as a
// long chain: past MaxStatementTokens tokens it is refused, there and then. A
// part that is parsed again counts once: the branch of an if without "endif"
// is read three times, its statements (one token each) are counted once.
TEST(ParseStatement, RefusesALinePastTheTokenLimit) {
  // The same check with a smaller bound than a million tokens: a few kilobytes of line.
  const std::size_t limit = 4096;
  struct SBound {
    explicit SBound(std::size_t tokens) { NVantoComp::SetStatementTokenBound(tokens); }
    ~SBound() { NVantoComp::SetStatementTokenBound(NVantoComp::MaxStatementTokens); }
  } bound(limit);
  ExpectParsedWithinLimits("if a then {" + Repeated("a;", limit * 2 / 5) + "a}");
  const std::string statements = "{" + Repeated("a;", 2 * limit) + "a}";
  const SParseResult refused = ParseStatement(Grammar(), statements);
  EXPECT_TRUE(refused.tooLarge);
  EXPECT_FALSE(refused.full);
  EXPECT_LT(refused.stop, statements.size() / 2 + 8);
  ExpectRefusedAsTooLarge("x=max(" + Repeated("a,", limit) + "a)");
  ExpectRefusedAsTooLarge("x=a" + Repeated("/**/", limit));
}

TEST(ParseStatement, ParsesALongLineThatCostsManyAttemptsInAll) {
  // A brace block joined from a thousand lines: each statement costs a few
  // dozen attempts (a name that begins with "IF" is also tried as an if form),
  // more than 50 000 in all, yet the cost only grows with the line.
  const std::string statement = "IF(a)+IF(b)+IF(c)+IF(d)+IF(e)+IF(f)+IF(g)+IF(h)";
  std::string line = "{" + statement;
  for (int i = 0; i < 1200; ++i) line += ";" + statement;
  line += "}";
  ExpectParsedWithinLimits(line);
}

TEST(ParseStatement, GivesUpOnIfFormsNestedWithoutEndif) {
  // Each level without "endif" triples the work; twenty levels would take hours.
  ExpectRefusedAsTooComplex(NestedIfs(20, false));
  // The limits start afresh with the next line.
  ExpectParsedWithinLimits(NestedIfs(2, false));
}

// The dump of a chain is as deep as the chain; it must not take a stack frame
// per level either, nor must destroying the tree. The parser takes no chain
// this long, so the tree is built by hand.
TEST(DumpTree, DumpsAChainOfAMillionOperands) {
  const int operands = 1000000;
  NVantoComp::ParseTreeNode root = NodeForTest("=", Assignment);
  root.children.push_back(NodeForTest("x", Identifier));
  root.children.push_back(ChainForTest("+", Sum, operands));
  std::string expected = "'='#13('x'#3, ";
  for (int i = 1; i < operands; ++i) expected += "'+'#9(";
  expected += "'a'#3";
  for (int i = 1; i < operands; ++i) expected += ", 'a'#3)";
  expected += ")";
  EXPECT_EQ(DumpTree(root), expected);
}

TEST(DumpTree, EscapesQuotesAndControlCharacters) {
  NVantoComp::ParseTreeNode node;
  const std::string text = "a'\\\n\x01";
  node.value = NVantoComp::ParseTreeNode::parse_node_t(text.data(), text.data() + text.size());
  node.value.id(Identifier);
  EXPECT_EQ(DumpTree(node), "'a\\'\\\\\\n\\x01'#3");
}

}  // namespace
