// Statement-level handlers: assignment outside branches, the statement wrapper,
// statement lists, blocks, the primary wrapper, comments, the start rule and the
// program node, and the if forms that lack their "endif".
#include <iostream>

#include "codegen/compile_driver.h"
#include "codegen/node_handlers.h"
#include "codegen/tree_compiler.h"
#include "diagnostics/console.h"
#include "diagnostics/error_exits.h"
#include "diagnostics/error_numbers.h"
#include "diagnostics/exceptions.h"
#include "diagnostics/message_catalog.h"
#include "language/compile_context.h"
#include "language/predefined.h"
#include "program/options.h"

using NVantoComp::NodeTag;
using NVantoComp::NodeText;

namespace {

const char* const MissingEndifText = "\"endif\" fehlt.";

// The name that the held-back version line defines (the last predefined line).
std::string VersionVariableName() {
  if (PredefinedLines.empty()) return std::string();
  const std::string& line = PredefinedLines.back();
  return line.substr(0, line.find('='));
}

// The grammar wraps a statement and the comments before it in a statement node
// without text. The only statement node with a text is an if, whose text is the
// keyword as written: "if", "IF", "If" and "iF" alike.
bool IsCommentWrapperText(const std::string& text) { return text.empty(); }

bool IsUnpackedStatement(const ParseTreeNode& node) {
  return NodeTag(node) == Statement && IsCommentWrapperText(NodeText(node));
}

// An assignment has a target, a value and at most a trailing comment.
void CheckAssignmentChildren(const ParseTreeNode& node) {
  const std::size_t count = node.children.size();
  if (count == 2 || (count == 3 && IsCommentNode(node.children[2]))) return;
  throw NMeldungen::CSyntaxError(TranslateParser("Deklaration erwartet: x=y"), DeclarationExpectedError);
}

// A constant of one of the number types that the web pages and the configuration
// readers look up by the variable's name, recorded without its type suffix.
void RecordConstantValue(const std::string& target, SOpObject* variable) {
  SOpObject* constant = variable->inputs.empty() ? variable : variable->inputs.front();
  if (constant->kind != KindConstant) return;
  using namespace NEibHelfer;
  const EBitLen bits = constant->bitLen;
  const ECalcType calc = constant->calcType;
  const bool integer = calc == CalcUnsigned || calc == CalcSigned;
  std::map<std::string, std::string>* values = nullptr;
  if (bits == BitLen8Bit && calc == CalcUnsigned)
    values = &VariableValuesU08;
  else if (bits == BitLen32Bit && integer)
    values = &VariableValues32;
  else if (bits == BitLen16Bit && integer)
    values = &VariableValues16;
  else if ((bits == BitLen16Bit || bits == BitLen32Bit) && calc == CalcFloat)
    values = &VariableValuesFloat;
  if (values == nullptr) return;
  (*values)[target] = WithoutTypeSuffix(constant->valueText);
  VariableValueObjects[target] = constant;
}

// Links the target variable of a plain assignment to the caller's object. A
// recursion found there is only reported (with --verbose); the assignment goes on.
void LinkAssignmentTarget(ObjectTable& table, int index, const SCompileArgs& args, const std::string& target) {
  try {
    LinkObjects(table, index, args);
  } catch (const NMeldungen::CWarnung& warning) {
    if (Console.verbosity != 0)
      std::cout << LineEnd << " !" << TranslateTypes("Warnung") << ": " << warning.message << " >" << target
                << "< " << LineEnd;
  }
}

void CompilePlainAssignment(const ParseTreeNode& node, ObjectTable& table, const SCompileArgs& args,
                            std::string& text) {
  const int phase = CompileContext.phase;
  const ParseTreeNode& targetNode = node.children[0];
  const std::string target = NodeText(targetNode);
  // The version line is compiled after the program; a program that takes its
  // name would only fail there, without a position.
  if ((phase == PhaseProgram || phase == PhaseMacroExpansion) && !CompilingGeneratedLines() &&
      target == VersionVariableName())
    RefusePredefinedRedefinition();

  const SCompileArgs targetArgs = SCompileArgs::ForChild(KindVariable, 0, LinkNone, args.gateIndex);
  CompileNode(targetNode, table, targetArgs);
  const auto registered = ImportedAddressMap.find(target);
  if (registered == ImportedAddressMap.end())
    InternalError(phase == PhasePredefined ? UnregisteredPredefinedTargetError : UnregisteredTargetError);
  SOpObject* variable = registered->second;
  const int index = table.PositionOf(variable);
  variable->name = target;
  if (phase == PhasePredefined) variable->predefined = true;
  LinkAssignmentTarget(table, index, args, target);

  const std::string value =
      CompileNode(node.children[1], table,
                  SCompileArgs::ForChild(KindVariable, index, LinkAsInput | LinkTriggersParent, args.gateIndex));
  text = target + text + value;
  DeclareVariable(variable, text);
  RecordConstantValue(target, variable);
}

// Compiles the children of a statement node without text one by one, appending
// each non-empty result followed by `after`.
void CompileUnpacked(const ParseTreeNode& node, ObjectTable& table, const SCompileArgs& args, std::string& text,
                     const char* after) {
  for (const ParseTreeNode& child : node.children) {
    const std::string part = CompileNode(child, table, args);
    if (!part.empty()) text += part + after;
  }
}

}  // namespace

// Tag 13.
void CompileAssignment(const ParseTreeNode& node, ObjectTable& table, const SCompileArgs& args, std::string& text) {
  if (args.contextKind == KindIfThen || args.contextKind == KindIfElse) {
    CompileBranchAssignment(node, table, args, text);
    return;
  }
  if (CompileContext.phase == PhaseImport) {
    // The imported definition lines only make every address used once as a value.
    if (node.children.size() < 2) CheckAssignmentChildren(node);
    text += CompileNode(node.children[1], table,
                        SCompileArgs::ForChild(KindVariable, 0, LinkNone, args.gateIndex));
    return;
  }
  CheckAssignmentChildren(node);
  CompilePlainAssignment(node, table, args, text);
}

// Tag 14: an if statement goes to its handler; any other statement node only
// wraps a statement in comments and is compiled child by child.
void CompileStatement(const ParseTreeNode& node, ObjectTable& table, const SCompileArgs& args, std::string& text) {
  if (IsCommentWrapperText(text)) {
    text.clear();
    CompileUnpacked(node, table, args, text, "");
    return;
  }
  CompileIfStatement(node, table, args, text);
}

// Tag 16.
void CompileStatementList(const ParseTreeNode& node, ObjectTable& table, const SCompileArgs& args,
                          std::string& text) {
  text.clear();
  for (std::size_t i = 0; i < node.children.size(); ++i) {
    if (i > 0) text += ";";
    const ParseTreeNode& child = node.children[i];
    if (IsUnpackedStatement(child))
      CompileUnpacked(child, table, args, text, ";");
    else
      text += CompileNode(child, table, args);
  }
}

// Tag 30.
void CompileBlock(const ParseTreeNode& node, ObjectTable& table, const SCompileArgs& args, std::string& text) {
  text = "{";
  if (node.children.empty())
    throw NMeldungen::CSyntaxError(TranslateParser(MissingEndifText), MissingEndifError);
  SFoundChild found;
  if (FindChildByText(node, ";", found)) {
    text += CompileNode(node.children[found.index + 1], table, args) + "}";
    return;
  }
  if (FindChildByText(node, "}", found)) {
    const ParseTreeNode& inner = node.children[found.index];
    if (IsUnpackedStatement(inner))
      CompileUnpacked(inner, table, args, text, " }");
    else
      text += CompileNode(inner, table, args) + "}";
    return;
  }
  // The grammar lets the closing brace miss (a comment or a string may have taken
  // it); the statements after the opening brace still belong to the program.
  for (std::size_t i = 1; i < node.children.size(); ++i) {
    const ParseTreeNode& inner = node.children[i];
    if (IsUnpackedStatement(inner))
      CompileUnpacked(inner, table, args, text, "");
    else
      text += CompileNode(inner, table, args);
  }
  text += "}";
}

// Tag 6: an operand wrapped in comments. The operand is compiled in the caller's
// place, context kind included; the comments give nothing.
void CompilePrimary(const ParseTreeNode& node, ObjectTable& table, const SCompileArgs& args, std::string& text) {
  const ParseTreeNode* operand = FirstNonCommentChild(node);
  if (operand != nullptr) text += CompileNode(*operand, table, args);
}

// Tags 28 and 29.
void RefuseIfWithoutEndif(const ParseTreeNode&, ObjectTable&, const SCompileArgs&, std::string&) {
  throw NMeldungen::CSyntaxError(TranslateParser(MissingEndifText), MissingEndifError);
}

// Tags 17 and 35: the children in order; their texts are not kept.
void CompileEveryChild(const ParseTreeNode& node, ObjectTable& table, const SCompileArgs& args, std::string&) {
  for (const ParseTreeNode& child : node.children) CompileNode(child, table, args);
}

// Tags 15 and 23: a comment or a blank line creates nothing and keeps its text.
void CompileTextOnly(const ParseTreeNode&, ObjectTable&, const SCompileArgs&, std::string&) {}
