// The if statement and the assignments inside its branches.
//
// An if statement becomes an if_then object: triggered by its condition, it
// triggers and gates the statements of the then-branch. With an else-branch an
// if_else object is built the same way over a second compile of the condition.
// An assignment inside a branch becomes a set object that the if object runs.
#include <string>

#include "codegen/branch_rules.h"
#include "codegen/node_handlers.h"
#include "codegen/tree_compiler.h"
#include "diagnostics/data_types.h"
#include "diagnostics/error_exits.h"
#include "diagnostics/error_numbers.h"
#include "diagnostics/exceptions.h"
#include "diagnostics/message_catalog.h"
#include "language/language_tables.h"

using NVantoComp::NodeTag;
using NVantoComp::NodeText;

namespace {

// The keyword children of an if node, compared byte for byte.
const char* const ThenKeyword = "then";
const char* const ElseKeyword = "else";
const char* const EndifKeyword = "endif";

// What a branch assignment's name ends with.
const char* const SetSuffix = "--Set";

// An assignment has a target, a value and at most a trailing comment.
void CheckBranchAssignmentChildren(const ParseTreeNode& node) {
  const std::size_t count = node.children.size();
  if (count == 2 || (count == 3 && IsCommentNode(node.children[2]))) return;
  throw NMeldungen::CSyntaxError(TranslateParser("Deklaration erwartet: x=y"), DeclarationExpectedError);
}

// A new if_then or if_else object: a one-bit truth value of settled type.
int AppendIfObject(ObjectTable& table, int kind, const char* name) {
  const int index = AppendNewObject(table);
  SOpObject* object = table[static_cast<std::size_t>(index)];
  object->kind = kind;
  object->name = name;
  object->bitLen = NEibHelfer::BitLen1Bit;
  object->calcType = NEibHelfer::CalcBit;
  object->bitLenFixed = true;
  object->calcTypeFixed = true;
  return index;
}

// The condition of an if statement, compiled as the first input of the if
// object at `ifIndex`, which it triggers. Inside a branch the condition is also
// gated by the enclosing if object, which reads the inner one passively.
std::string CompileCondition(const ParseTreeNode& condition, ObjectTable& table, const SCompileArgs& args,
                             int ifKind, int ifIndex) {
  const bool nested = args.contextKind != KindUnset;
  SCompileArgs conditionArgs = SCompileArgs::ForChild(ifKind, ifIndex, LinkAsInput | LinkTriggersParent,
                                                      nested ? args.gateIndex : NoObjectIndex);
  conditionArgs.passive = nested;
  return CompileNode(condition, table, conditionArgs);
}

// The position of the condition: the child before "then".
std::size_t FindCondition(const ParseTreeNode& node) {
  SFoundChild found;
  if (!FindChildByText(node, ThenKeyword, found))
    ApplicationError(IfStructureError, TranslateTypes("Die Bedingung des if-Ausdrucks fehlt!"));
  return found.index;
}

// An untagged keyword child after `from` that reads "else" in another letter
// case. The grammar takes the keyword in any case, but only the lower-case one
// opens an else-branch; any other would leave the else-branch to be compiled as
// the then-branch.
bool HasMiscasedElse(const ParseTreeNode& node, std::size_t from) {
  for (std::size_t i = from; i < node.children.size(); ++i) {
    const ParseTreeNode& child = node.children[i];
    if (NodeTag(child) != NoRule) continue;
    const std::string keyword = NodeText(child);
    if (keyword != ElseKeyword && ToLowerAscii(keyword) == ElseKeyword) return true;
  }
  return false;
}

// Runs a compiled branch: the if object links to its caller, its statements are
// checked and the branch actions attached.
void FinishIfObject(ObjectTable& table, int ifIndex, const SCompileArgs& args, const std::string& text) {
  SOpObject* ifObject = table[static_cast<std::size_t>(ifIndex)];
  if (!ifObject->inputs.empty()) ifObject->inputs.front()->usedAsCondition = true;
  DeclareVariable(ifObject, text);
  LinkObjects(table, ifIndex, args);
  CheckBranchRestrictions(ifObject);
  AttachBranchActions(ifObject);
}

// The else side; `text` becomes the if_else text, which an error passing shows.
void CompileElseSide(const ParseTreeNode& node, ObjectTable& table, const SCompileArgs& args,
                     std::size_t conditionPosition, std::string& text) {
  text = "if_else";
  const int elseIndex = AppendIfObject(table, KindIfElse, "if_else");
  const ParseTreeNode& condition = node.children[FindCondition(node)];
  text += " " + CompileCondition(condition, table, args, KindIfElse, elseIndex);
  CheckElseDependency(table[static_cast<std::size_t>(elseIndex)]);

  SFoundChild found;
  found.index = conditionPosition + 2;
  FindChildByText(node, ElseKeyword, found);
  found.index += 1;
  if (!FindChildByText(node, EndifKeyword, found))
    ApplicationError(IfStructureError, TranslateTypes("Keine Anweisung im else-Zweig vorhanden"));
  const SCompileArgs branchArgs = SCompileArgs::ForChild(KindIfElse, elseIndex, LinkTriggeredByParent, elseIndex);
  text += " then " + CompileNode(node.children[found.index], table, branchArgs) + " endif ";
  FinishIfObject(table, elseIndex, args, text);
}

}  // namespace

// An assignment inside a then- or else-branch: a set object with the target and
// the value as inputs, run by the if object that gates it.
void CompileBranchAssignment(const ParseTreeNode& node, ObjectTable& table, const SCompileArgs& args,
                             std::string& text) {
  CheckBranchAssignmentChildren(node);
  // Linked while its kind is still unset, so that it takes the branch's gate.
  const int setIndex = AppendNewObject(table);
  LinkObjects(table, setIndex, args);
  SOpObject* set = table[static_cast<std::size_t>(setIndex)];
  set->name = text;
  set->kind = KindConditionalAssignment;

  const SCompileArgs operandArgs =
      SCompileArgs::ForChild(KindConditionalAssignment, setIndex, LinkAsInput, args.gateIndex);
  text = CompileNode(node.children[0], table, operandArgs) + text;
  const std::size_t sizeAfterTarget = table.size();
  text += CompileNode(node.children[1], table, operandArgs) + SetSuffix;

  // A call that delivers its result later runs the assignment itself, ungated.
  if (set->inputs.size() > 1) {
    SOpObject* value = set->inputs[1];
    if (IsMember(UngatedKinds(), value->kind)) {
      AddTrigger(value, set);
      set->gate = nullptr;
    }
  }
  DeclareVariable(set, text);
  // The set object runs after the objects of its value.
  if (table.size() > sizeAfterTarget) table.Swap(static_cast<std::size_t>(table.PositionOf(set)), table.size() - 1);
}

// An if statement (a statement node whose text is the keyword). Returns the
// if_then text also when there is an else-branch.
void CompileIfStatement(const ParseTreeNode& node, ObjectTable& table, const SCompileArgs& args, std::string& text) {
  text = "if_then";
  const int thenIndex = AppendIfObject(table, KindIfThen, "if_then");
  const std::size_t conditionPosition = FindCondition(node);
  text += " " + CompileCondition(node.children[conditionPosition], table, args, KindIfThen, thenIndex);

  SFoundChild found;
  found.index = conditionPosition + 2;
  const bool hasElse = FindChildByText(node, ElseKeyword, found);
  if (!hasElse) {
    found = SFoundChild();
    found.index = conditionPosition + 2;
    if (HasMiscasedElse(node, found.index) || !FindChildByText(node, EndifKeyword, found))
      ApplicationError(IfStructureError, TranslateTypes("Keine Anweisung im then-Zweig vorhanden"));
  }
  const SCompileArgs branchArgs = SCompileArgs::ForChild(KindIfThen, thenIndex, LinkTriggeredByParent, thenIndex);
  text += " then " + CompileNode(node.children[found.index], table, branchArgs) + " endif ";
  FinishIfObject(table, thenIndex, args, text);

  if (hasElse) {
    const std::string thenText = text;
    CompileElseSide(node, table, args, conditionPosition, text);
    text = thenText;
  }
}
