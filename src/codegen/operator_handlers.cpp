// Operators: unary ! and -, * and /, + and -, the comparisons, and, or, xor.
//
// The grammar makes the operator the root of its node with the operands as
// children. Each operator becomes one object whose kind is its operation code
// (shared with the built-in functions and, or, add, mult and div where both
// exist, so that the call check treats it like that call); its operands become
// its inputs and re-evaluate it when they change. Texts carry no parentheses:
// (a+b)*c and a+b*c have the same text and different objects.
#include <string>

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
// caller's gate whatever its kind), names it and compiles its operands into its
// inputs. Returns the operands' texts in `operandTexts`.
int CompileOperator(const ParseTreeNode& node, ObjectTable& table, const SCompileArgs& args, int kind,
                    const std::string& name, std::size_t operandCount, std::string operandTexts[]) {
  const int index = AppendNewObject(table);
  LinkObjects(table, index, args);
  SOpObject* object = ObjectAt(table, index);
  object->name = name;
  object->kind = kind;
  const SCompileArgs operandArgs = SCompileArgs::ForChild(kind, index, true, true, false, args.gateIndex);
  for (std::size_t i = 0; i < operandCount && i < node.children.size(); ++i)
    operandTexts[i] = CompileNode(node.children[i], table, operandArgs);
  return index;
}

void CompileUnary(const ParseTreeNode& node, ObjectTable& table, const SCompileArgs& args, std::string& text) {
  const int kind = KindOfSign(UnarySigns, text);
  if (kind == NoOperatorKind) InternalError(UnknownUnaryError);
  std::string operand[1];
  const int index = CompileOperator(node, table, args, kind, text, 1, operand);
  text += operand[0];
  DeclareVariable(ObjectAt(table, index), text);
}

// The binary operators whose text is left operand, sign as written, right operand.
// Returns the object's index.
int CompileBinary(const ParseTreeNode& node, ObjectTable& table, const SCompileArgs& args, std::string& text,
                  int kind) {
  std::string operands[2];
  const int index = CompileOperator(node, table, args, kind, text, 2, operands);
  text = operands[0] + text + operands[1];
  DeclareVariable(ObjectAt(table, index), text);
  return index;
}

void CompileMultiplicative(const ParseTreeNode& node, ObjectTable& table, const SCompileArgs& args,
                           std::string& text) {
  // The grammar gives only * and /; anything else divides, as the table's last row.
  const int kind = KindOfSign(MultiplicativeSigns, text);
  CompileBinary(node, table, args, text, kind == NoOperatorKind ? KindDivide : kind);
}

void CompileAdditive(const ParseTreeNode& node, ObjectTable& table, const SCompileArgs& args, std::string& text) {
  const int kind = KindOfSign(AdditiveSigns, text);
  if (kind == NoOperatorKind) InternalError(UnknownAdditiveError);
  CompileBinary(node, table, args, text, kind);
}

// A comparison is a 1-bit value whatever its operands are.
void CompileComparison(const ParseTreeNode& node, ObjectTable& table, const SCompileArgs& args,
                       std::string& text) {
  const int kind = KindOfSign(ComparisonSigns, text);
  if (kind == NoOperatorKind) InternalError(UnknownComparisonError);
  const int index = CompileBinary(node, table, args, text, kind);
  SOpObject* object = ObjectAt(table, index);
  object->bitLen = NEibHelfer::BitLen1Bit;
  object->calcType = NEibHelfer::CalcBit;
  object->bitLenFixed = true;
  object->calcTypeFixed = true;
}

void CompileAnd(const ParseTreeNode& node, ObjectTable& table, const SCompileArgs& args, std::string& text) {
  CompileBinary(node, table, args, text, KindAnd);
}

// or and xor keep their lower-cased sign as name; their text always joins the
// operands with " or ".
void CompileOr(const ParseTreeNode& node, ObjectTable& table, const SCompileArgs& args, std::string& text) {
  const std::string sign = ToLowerAscii(text);
  const int kind = sign == "xor" ? KindXor : KindOr;
  std::string operands[2];
  const int index = CompileOperator(node, table, args, kind, sign, 2, operands);
  text = operands[0] + " or " + operands[1];
  DeclareVariable(ObjectAt(table, index), text);
}

}  // namespace

void RegisterOperatorHandlers() {
  RegisterNodeHandler(Unary, CompileUnary);
  RegisterNodeHandler(Product, CompileMultiplicative);
  RegisterNodeHandler(Sum, CompileAdditive);
  RegisterNodeHandler(Comparison, CompileComparison);
  RegisterNodeHandler(Conjunction, CompileAnd);
  RegisterNodeHandler(Expression, CompileOr);
}
