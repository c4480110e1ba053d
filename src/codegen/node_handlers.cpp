/*
 * Maps each rule tag of the parse tree to the function that compiles its node. The constexpr list
 * RuleHandlers is copied into an array indexed by tag, so a lookup is one bounds check and one
 * index. A static_assert checks the list when the program is built. FindNodeHandler reads the
 * array, and ReplaceNodeHandlerForTest can swap one entry and hands back the old one so that a
 * test can restore it.
 */
#include "codegen/node_handlers.h"

#include <array>

#include "language/rule_tags.h"

namespace {

// One past the highest rule tag.
constexpr int RuleTagCount = StringN + 1;

struct SRuleHandler {
  RuleTag tag;
  NodeHandler handler;
};

// The handler of every rule tag.
constexpr SRuleHandler RuleHandlers[] = {
    {IntegerLiteral, CompileInteger},
    {RealLiteral, CompileReal},
    {Identifier, CompileIdentifier},
    {GroupAddressName, CompileGroupAddress},
    {FunctionCall, CompileCall},
    {Primary, CompilePrimary},
    {Unary, CompileUnary},
    {Product, CompileMultiplicative},
    {Sum, CompileAdditive},
    {Comparison, CompileComparison},
    {Conjunction, CompileAnd},
    {Expression, CompileOr},
    {Assignment, CompileAssignment},
    {Statement, CompileStatement},
    {Comment, CompileTextOnly},
    {StatementList, CompileStatementList},
    {Line, CompileEveryChild},
    {TypedInteger, CompileTypedInteger},
    {TypedReal, CompileTypedReal},
    {Percent, CompilePercent},
    {TypedGroupAddress, CompileGroupAddress},
    {DollarName, CompileDollarName},
    {Blank, CompileTextOnly},
    {TypedGroupAddressName, CompileGroupAddress},
    {String14, CompileString14},
    {String1400, CompileString1400},
    {DottedQuad, CompileDottedQuad},
    {IfElseNoEndif, RefuseIfWithoutEndif},
    {IfNoEndif, RefuseIfWithoutEndif},
    {Block, CompileBlock},
    {HexByte, CompileHexByte},
    {TypedHex, CompileTypedHex},
    {ReservedName, CompileIdentifier},
    {DottedTriple, CompileDottedTriple},
    {LineBody, CompileEveryChild},
    {AddressCall, CompileCall},
    {StringN, CompileStringN},
};

using HandlerTable = std::array<NodeHandler, RuleTagCount>;

constexpr HandlerTable BuildHandlerTable() {
  HandlerTable table{};
  // Slots no entry names, NoRule among them, keep the null value that table{} gave them.
  for (const SRuleHandler& entry : RuleHandlers) table[entry.tag] = entry.handler;
  return table;
}

// Every tag but NoRule has a handler, listed once.
constexpr bool EveryTagHandledOnce() {
  int listed[RuleTagCount] = {};
  for (const SRuleHandler& entry : RuleHandlers) {
    // Also keeps the ++listed below inside the array during constant evaluation; an out-of-range
    // tag makes the build fail rather than write outside it.
    if (entry.tag <= NoRule || entry.tag >= RuleTagCount) return false;
    ++listed[entry.tag];
  }
  // A tag listed twice, or not at all, gives a count other than 1 and stops the build.
  for (int tag = NoRule + 1; tag < RuleTagCount; ++tag)
    if (listed[tag] != 1) return false;
  return true;
}
static_assert(EveryTagHandledOnce(), "every rule tag needs exactly one handler");

// Indexed by rule tag; only ReplaceNodeHandlerForTest changes an entry.
HandlerTable handlers = BuildHandlerTable();

bool IsRuleTag(int tag) { return tag >= 0 && tag < RuleTagCount; }

}  // namespace

NodeHandler FindNodeHandler(int ruleTag) {
  // Gives nullptr for negative or too-large tags and for a tag without an entry, so callers must
  // test the result before calling it.
  return IsRuleTag(ruleTag) ? handlers[static_cast<std::size_t>(ruleTag)] : nullptr;
}

NodeHandler ReplaceNodeHandlerForTest(int ruleTag, NodeHandler handler) {
  if (!IsRuleTag(ruleTag)) return nullptr;
  // The caller keeps the returned handler and passes it back here to undo the change.
  const NodeHandler previous = handlers[static_cast<std::size_t>(ruleTag)];
  handlers[static_cast<std::size_t>(ruleTag)] = handler;
  return previous;
}
