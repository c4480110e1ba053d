// The written forms admitted for the arguments of the bus and event functions.
#include <string>

#include <gtest/gtest.h>

#include "diagnostics/exceptions.h"
#include "language/argument_kinds.h"
#include "language/language_tables.h"

namespace {

// 0 when accepted, else the id of the CSyntaxError.
int KindError(int functionId, int tag, int position) {
  try {
    CheckArgumentKind(functionId, tag, position);
  } catch (const NMeldungen::CSyntaxError& error) {
    EXPECT_EQ(error.message, "Ungültiger Datentyp");
    return error.id;
  }
  return 0;
}

struct SKindCase {
  int functionId;
  int position;
  int tag;
  int error;
};

TEST(ArgumentKinds, TagTable) {
  const SKindCase cases[] = {
      // write, writeresponse, callscene, storescene: a group address, then anything
      {46, 0, TypedGroupAddress, 0},     {46, 0, GroupAddressName, 0},   {46, 0, TypedGroupAddressName, 0},
      {46, 0, AddressCall, 0},           {46, 0, Identifier, 18},        {46, 0, FunctionCall, 18},
      {46, 0, Unary, 18},                {46, 0, Primary, 18},           {46, 1, Identifier, 0},
      {46, 1, Sum, 0},                   {45, 0, Identifier, 18},        {45, 1, IntegerLiteral, 0},
      {55, 0, GroupAddressName, 0},      {55, 0, Identifier, 18},        {54, 0, AddressCall, 0},
      {54, 1, FunctionCall, 0},
      // tinmarmaster: one group address
      {183, 0, TypedGroupAddress, 0},    {183, 0, Identifier, 18},
      // read: also a prefix operator, but no call
      {44, 0, Unary, 0},                 {44, 0, GroupAddressName, 0},   {44, 0, Identifier, 18},
      {44, 0, FunctionCall, 18},
      // event functions: also a prefix operator or a call, at any position
      {60, 0, FunctionCall, 0},          {60, 0, Unary, 0},              {60, 3, TypedGroupAddress, 0},
      {60, 0, Identifier, 18},           {137, 0, FunctionCall, 0},      {138, 0, AddressCall, 0},
      {139, 0, Identifier, 18},
      // scene: also a variable name
      {50, 0, Identifier, 0},            {50, 1, TypedGroupAddressName, 0}, {50, 0, Unary, 18},
      // no signature: any form
      {23, 0, Primary, 0},               {41, 5, Comment, 0},            {0xfffd, 0, Identifier, 0},
  };
  for (const SKindCase& c : cases) {
    EXPECT_EQ(KindError(c.functionId, c.tag, c.position), c.error)
        << "function " << c.functionId << " position " << c.position << " tag " << c.tag;
  }
}

TEST(ArgumentKinds, SignatureWithoutThePositionIsAnInternalError) {
  EXPECT_EXIT(CheckArgumentKind(183, TypedGroupAddress, 1), ::testing::ExitedWithCode(124), "");
}

// Every signature covers each position its function can be called with.
TEST(ArgumentKinds, SignaturesCoverEveryArgument) {
  EXPECT_EQ(ArgumentKindSignatures().size(), 11u);
  for (const auto& signature : ArgumentKindSignatures()) {
    const std::string keyword = FunctionKeywordOfId(signature.first);
    ASSERT_FALSE(keyword.empty()) << signature.first;
    if (signature.second.count(-1)) continue;
    const int arity = FunctionArity().at(keyword);
    ASSERT_GE(arity, 0) << keyword;
    for (int position = 0; position < arity; ++position) {
      EXPECT_EQ(signature.second.count(position), 1u) << keyword << " " << position;
    }
  }
}

// 0 when every argument of the call written in `line` has an admitted form.
int CallError(const std::string& line) {
  const NVantoComp::SParseResult result = NVantoComp::ParseStatement(line);
  EXPECT_TRUE(result.full) << line;
  const NVantoComp::ParseTreeNode& call = result.tree;
  EXPECT_EQ(NVantoComp::NodeTag(call), FunctionCall) << line;
  const int functionId = FunctionIds().at(NVantoComp::NodeText(call));
  try {
    for (std::size_t i = 0; i < call.children.size(); ++i) {
      CheckArgumentKind(functionId, call.children[i], static_cast<int>(i));
    }
  } catch (const NMeldungen::CSyntaxError& error) {
    return error.id;
  }
  return 0;
}

TEST(ArgumentKinds, ParsedCalls) {
  const std::pair<const char*, int> cases[] = {
      {"write('1/2/3'b01, 1)", 0},
      {"write(\"Licht\", 1)", 0},
      {"write(\"Licht\"b01, 1)", 0},
      {"write(address(x), y)", 0},
      {"write(('1/2/3'b01), x+1)", 0},  // the parentheses leave no node
      {"write(x, 1)", 18},
      {"scene(x)", 0},
      {"read(x)", 18},
      {"read(!'1/2/3'b01)", 0},
      {"read(sun())", 18},
      {"event(-'1/2/3'u08)", 0},
      {"event(sun())", 0},
      {"eventwrite(\"Licht\")", 0},
      {"tinmarmaster(y)", 18},
  };
  for (const auto& c : cases) EXPECT_EQ(CallError(c.first), c.second) << c.first;
}

}  // namespace
