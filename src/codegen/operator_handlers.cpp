// Operators: unary ! and -, * and /, + and -, the comparisons, and, or, xor.
//
// The grammar makes the operator the root of its node with the operands as
// children. Each operator becomes one object whose kind is its operation code
// (shared with the built-in functions and, or, add, mult and div where both
// exist, so that the call check treats it like that call); its operands become
// its inputs and re-evaluate it when they change. Texts carry no parentheses:
// (a+b)*c and a+b*c have the same text and different objects.
#include <string>
#include <utility>
#include <vector>

#include "codegen/node_handlers.h"
#include "codegen/tree_compiler.h"
#include "diagnostics/data_types.h"
#include "diagnostics/error_exits.h"
#include "diagnostics/error_numbers.h"

namespace {

struct SOperatorSign {
  const char* sign;
  int kind;
};

const SOperatorSign UnarySigns[] = {{"!", KindNot}, {"-", KindNegate}};
const SOperatorSign MultiplicativeSigns[] = {{"*", KindMultiply}, {"/", KindDivide}};
const SOperatorSign AdditiveSigns[] = {{"+", KindAdd}, {"-", KindSubtract}};
const SOperatorSign ComparisonSigns[] = {
    {"==", KindEqual}, {">", KindGreater},    {">=", KindGreaterEqual}, {"=>", KindGreaterEqual},
    {"<", KindLess},   {"<=", KindLessEqual}, {"=<", KindLessEqual},    {"!=", KindNotEqual},
};

// Sentinel for a sign that is not in a table.
constexpr int NoOperatorKind = -1;

template <std::size_t N>
int KindOfSign(const SOperatorSign (&signs)[N], const std::string& sign) {
  for (const SOperatorSign& entry : signs)
    if (sign == entry.sign) return entry.kind;
  return NoOperatorKind;
}

SOpObject* ObjectAt(const ObjectTable& table, int index) { return table[static_cast<std::size_t>(index)]; }

// Creates the operator object (linked before its kind is set, so it takes the
// caller's gate whatever its kind), names it and gives the arguments its
// operands are compiled with.
SCompileArgs CreateOperatorObject(ObjectTable& table, const SCompileArgs& args, int kind, const std::string& name,
                                  int& index) {
  index = AppendNewObject(table);
  LinkObjects(table, index, args);
  SOpObject* object = ObjectAt(table, index);
  object->name = name;
  object->kind = kind;
  return SCompileArgs::ForChild(kind, index, LinkAsInput | LinkTriggersParent, args.gateIndex);
}

// --- Chains of binary operators ---------------------------------------------------
//
// The grammar makes a chain such as a+b-c*d+e left-deep: each operator node has
// the operators before it as its left operand, so the tree is as deep as the
// chain is long. The handlers below compile a node together with every binary
// operator down its left side in one loop: the objects are created top down,
// the leftmost operand is compiled, then each level compiles its right operand
// and takes its text, bottom up. That is the order (and the texts, links and
// node contexts of errors) that compiling each left operand with CompileNode
// would give, without a stack frame per operand. The parser refuses a chain of
// more than MaxChainOperands operands (language/grammar.h), so that its texts
// (see MaxStatementText) and objects stay small.

// The binary operator forms, one per handler.
enum EBinaryForm { NoBinaryForm, MultiplicativeForm, AdditiveForm, ComparisonForm, AndForm, OrForm };

// The form of the handler that CompileNode would run for the node; none when
// the node's tag has another handler.
EBinaryForm BinaryFormOf(const ParseTreeNode& node) {
  const int tag = NVantoComp::NodeTag(node);
  if (tag == NoRule) return NoBinaryForm;
  const NodeHandler handler = FindNodeHandler(tag);
  if (handler == CompileMultiplicative) return MultiplicativeForm;
  if (handler == CompileAdditive) return AdditiveForm;
  if (handler == CompileComparison) return ComparisonForm;
  if (handler == CompileAnd) return AndForm;
  if (handler == CompileOr) return OrForm;
  return NoBinaryForm;
}

// One operator of a chain while it is compiled.
struct SChainLevel {
  const ParseTreeNode* node = nullptr;
  EBinaryForm form = NoBinaryForm;
  std::string text;  // the node's text, its canonical text once its operands are done
  int index = NoObjectIndex;
  SCompileArgs operandArgs;
};

// The object's kind and name; an unknown sign of + and - or of a comparison is
// an internal error.
int KindOfLevel(const SChainLevel& level, std::string& name) {
  name = level.text;
  switch (level.form) {
    case MultiplicativeForm: {
      // The grammar gives only * and /; anything else divides, as the table's last row.
      const int kind = KindOfSign(MultiplicativeSigns, level.text);
      return kind == NoOperatorKind ? KindDivide : kind;
    }
    case AdditiveForm: {
      const int kind = KindOfSign(AdditiveSigns, level.text);
      if (kind == NoOperatorKind) InternalError(UnknownAdditiveError);
      return kind;
    }
    case ComparisonForm: {
      const int kind = KindOfSign(ComparisonSigns, level.text);
      if (kind == NoOperatorKind) InternalError(UnknownComparisonError);
      return kind;
    }
    case AndForm:
      return KindAnd;
    default:
      // or and xor keep their lower-cased sign as name.
      name = ToLowerAscii(level.text);
      return name == "xor" ? KindXor : KindOr;
  }
}

// The level's text from its operands' texts, and what the level does once its
// operands are compiled.
void FinishLevel(SChainLevel& level, const std::string& left, const std::string& right, ObjectTable& table) {
  SOpObject* object = ObjectAt(table, level.index);
  // or and xor always join their operands with " or "; the others with their sign as written.
  level.text = left + (level.form == OrForm ? std::string(" or ") : level.text) + right;
  DeclareVariable(object, level.text);
  if (level.form == ComparisonForm) {
    // A comparison is a 1-bit value whatever its operands are.
    object->bitLen = NEibHelfer::BitLen1Bit;
    object->calcType = NEibHelfer::CalcBit;
    object->bitLenFixed = true;
    object->calcTypeFixed = true;
  }
}

// Gives a diagnostic the contexts of the open levels below the first, innermost
// first, as their CompileNode calls would have; the first level's context is
// added by the CompileNode that runs this handler.
template <typename Diagnostic>
[[noreturn]] void RethrowWithLevelContexts(Diagnostic& error, const std::vector<SChainLevel>& levels,
                                           std::size_t open) {
  for (std::size_t i = open; i-- > 1;) AddNodeContext(error, levels[i].text);
  throw;
}

void CompileChain(const ParseTreeNode& top, EBinaryForm form, ObjectTable& table, const SCompileArgs& args,
                  std::string& text) {
  std::vector<SChainLevel> levels(1);
  levels[0].node = &top;
  levels[0].form = form;
  for (const ParseTreeNode* node = &top; !node->children.empty();) {
    node = &node->children[0];
    const EBinaryForm below = BinaryFormOf(*node);
    if (below == NoBinaryForm) break;
    levels.emplace_back();
    levels.back().node = node;
    levels.back().form = below;
  }
  levels[0].text = text;
  std::size_t open = 0;  // the levels whose compiling has begun and not ended
  try {
    const SCompileArgs* levelArgs = &args;
    for (SChainLevel& level : levels) {
      ++open;
      if (open > 1) level.text = NVantoComp::NodeText(*level.node);
      std::string name;
      const int kind = KindOfLevel(level, name);
      level.operandArgs = CreateOperatorObject(table, *levelArgs, kind, name, level.index);
      levelArgs = &level.operandArgs;
    }
    const ParseTreeNode& bottom = *levels.back().node;
    std::string left = bottom.children.empty() ? std::string()
                                                : CompileNode(bottom.children[0], table, levels.back().operandArgs);
    for (; open > 0; --open) {
      SChainLevel& level = levels[open - 1];
      const std::vector<ParseTreeNode>& operands = level.node->children;
      const std::string right =
          operands.size() < 2 ? std::string() : CompileNode(operands[1], table, level.operandArgs);
      FinishLevel(level, left, right, table);
      // The top level's text is counted by the CompileNode that runs this handler.
      if (open > 1) CountStatementText(level.text.size());
      left = std::move(level.text);
    }
    text = std::move(left);
  } catch (NMeldungen::CSyntaxError& error) {
    // Apart: some syntax errors pass without context, as their own AddNodeContext knows.
    text = levels[0].text;
    RethrowWithLevelContexts(error, levels, open);
  } catch (NMeldungen::CDiagnostic& error) {
    text = levels[0].text;
    RethrowWithLevelContexts(error, levels, open);
  }
}

}  // namespace

void CompileUnary(const ParseTreeNode& node, ObjectTable& table, const SCompileArgs& args, std::string& text) {
  const int kind = KindOfSign(UnarySigns, text);
  if (kind == NoOperatorKind) InternalError(UnknownUnaryError);
  int index = NoObjectIndex;
  const SCompileArgs operandArgs = CreateOperatorObject(table, args, kind, text, index);
  if (!node.children.empty()) text += CompileNode(node.children[0], table, operandArgs);
  DeclareVariable(ObjectAt(table, index), text);
}

void CompileMultiplicative(const ParseTreeNode& node, ObjectTable& table, const SCompileArgs& args,
                           std::string& text) {
  CompileChain(node, MultiplicativeForm, table, args, text);
}

void CompileAdditive(const ParseTreeNode& node, ObjectTable& table, const SCompileArgs& args, std::string& text) {
  CompileChain(node, AdditiveForm, table, args, text);
}

void CompileComparison(const ParseTreeNode& node, ObjectTable& table, const SCompileArgs& args,
                       std::string& text) {
  CompileChain(node, ComparisonForm, table, args, text);
}

void CompileAnd(const ParseTreeNode& node, ObjectTable& table, const SCompileArgs& args, std::string& text) {
  CompileChain(node, AndForm, table, args, text);
}

void CompileOr(const ParseTreeNode& node, ObjectTable& table, const SCompileArgs& args, std::string& text) {
  CompileChain(node, OrForm, table, args, text);
}
