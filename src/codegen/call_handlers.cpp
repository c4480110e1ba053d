// Calls of built-in functions, name(...) and address(...).
//
// A call object's kind is the function's id and its name the lower-cased
// keyword; its arguments become its inputs in order. The argument and result
// types are not checked here but by the call check after the whole program is
// compiled. Functions with rules of their own plug in through codegen/call_rules.h.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "codegen/call_rules.h"
#include "codegen/macro_calls.h"
#include "codegen/node_handlers.h"
#include "codegen/tree_compiler.h"
#include "diagnostics/data_types.h"
#include "diagnostics/error_exits.h"
#include "diagnostics/error_numbers.h"
#include "diagnostics/exceptions.h"
#include "diagnostics/message_catalog.h"
#include "language/argument_kinds.h"
#include "language/language_tables.h"

namespace {

// Suffix of the name of the message output that a bus telegram call sends.
const char MessageOutputSuffix[] = ")--MsgOut";

SOpObject* ObjectAt(const ObjectTable& table, int index) { return table[static_cast<std::size_t>(index)]; }

// Exactly n arguments for n >= 0, at least -n for n < 0; keywords without an
// entry are not counted here.
void CheckArgumentCount(const std::string& lowerName, std::size_t count) {
  const auto arity = FunctionArity().find(lowerName);
  if (arity == FunctionArity().end()) return;
  const int n = arity->second;
  const bool fits = n >= 0 ? count == static_cast<std::size_t>(n) : count >= static_cast<std::size_t>(-n);
  if (!fits)
    throw NMeldungen::CSyntaxError(TranslateParser("Falsche Anzahl von Argumente von "), WrongArgumentCountError);
}

bool ContainsLetter(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
  });
}

bool HasConstantValue(const std::string& name) {
  return VariableValuesU08.count(name) || VariableValuesFloat.count(name) || VariableValues16.count(name) ||
         VariableValues32.count(name);
}

// An argument at a position that must be constant: a constant, a form whose
// written text holds no letter (an operator such as 1+2), or a variable that was
// assigned a typed constant, whose constant then takes the variable's place
// among the call's inputs.
void CheckConstantArgument(const ParseTreeNode& argument, SOpObject* call) {
  if (call->inputs.empty()) return;
  SOpObject*& linked = call->inputs.back();
  // Typed and hexadecimal constants carry letters in their text (5u08, 0x05)
  // and are constants all the same.
  if (linked->kind == KindConstant) return;
  const std::string written = NVantoComp::NodeText(OperandNode(argument));
  if (!ContainsLetter(written)) return;
  if (!HasConstantValue(written))
    throw NMeldungen::CRuntimeError(TranslateTypes("Konstantes Argument erwartet:") + " >" + written + "<",
                                    ConstantArgumentError);
  const auto constant = VariableValueObjects.find(written);
  if (constant != VariableValueObjects.end()) linked = constant->second;
}

// The message output of a bus telegram: re-evaluated whenever the call changes,
// with the call as its only input.
void AppendMessageOutput(ObjectTable& table, SOpObject* call, const std::string& callText) {
  SOpObject* output = ObjectAt(table, AppendNewObject(table));
  output->name = callText + MessageOutputSuffix;
  output->kind = KindMessageOutput;
  AddTrigger(call, output);
  output->inputs.push_back(call);
}

// The arguments of a call without a rule of its own: each becomes the next input
// of the call object and, unless the function is evaluated late, re-evaluates it.
void CompileCommonArguments(const ParseTreeNode& node, int id, ObjectTable& table, int callIndex,
                            const SCompileArgs& args, std::string& text) {
  SOpObject* call = ObjectAt(table, callIndex);
  text += "(";
  const bool argumentsTrigger = !IsMember(NoArgumentTriggerKinds(), id);
  const auto constantList = ArgumentIndexLists().find(id);
  const std::vector<int> noPositions;
  const std::vector<int>& constantPositions =
      constantList == ArgumentIndexLists().end() ? noPositions : constantList->second;

  for (std::size_t i = 0; i < node.children.size(); ++i) {
    const ParseTreeNode& argument = node.children[i];
    const bool first = i == 0;
    SCompileArgs argumentArgs;
    argumentArgs.contextKind = first && IsMember(AddressArgumentKinds(), id) ? KindAddressContext : id;
    argumentArgs.parentIndex = callIndex;
    argumentArgs.addAsInput = true;
    argumentArgs.triggersParent = argumentsTrigger;
    argumentArgs.triggeredByParent = false;
    argumentArgs.passive = first ? false : args.passive;
    argumentArgs.gateIndex = args.gateIndex;

    const std::string argumentText = CompileNode(argument, table, argumentArgs);
    if (!first) text += ",";
    text += argumentText;
    const int position = static_cast<int>(i);
    CheckArgumentKind(id, OperandNode(argument), position);
    ApplyRuleAfterArgument(id, argument, position, table, callIndex);
    if (std::find(constantPositions.begin(), constantPositions.end(), position) != constantPositions.end())
      CheckConstantArgument(argument, call);
  }

  if (IsMember(BusMessageKinds(), id)) {
    ApplyRuleBeforeMessageOutput(node, id, table, callIndex);
    AppendMessageOutput(table, call, text);
  }
  ApplyRuleAfterArguments(id, table, callIndex);
}

}  // namespace

void CompileCall(const ParseTreeNode& node, ObjectTable& table, const SCompileArgs& args, std::string& text) {
  const std::string lowerName = ToLowerAscii(text);
  text = lowerName;
  // A built-in function, unless it is one of the input functions.
  const auto function = FunctionIds().find(lowerName);
  if (function == FunctionIds().end() || InputFunctionIds().count(lowerName) != 0) {
    if (CompileMacroCall(node, lowerName, table, args, text)) return;
    throw NMeldungen::CSyntaxError(TranslateParser("Funktion unbekannt"), UnknownFunctionError);
  }

  const int id = function->second;
  const bool topOfStatement = args.contextKind == KindUnset;
  if (topOfStatement && IsMember(ThenBranchOnlyKinds(), id))
    throw NMeldungen::CSyntaxError(TranslateParser("Funktion darf nur im then-Zweig stehen: "), ThenBranchOnlyError);
  if (id == KindInitGa) {
    if (!topOfStatement)
      throw NMeldungen::CSyntaxError(TranslateParser("Funktion hat keine Abhängigkeit und Rückgabewert") + lowerName,
                                     NoDependencyError);
    CompileInitGaStatement(node, table, args, text);
    return;
  }

  const int callIndex = AppendNewObject(table);
  SOpObject* call = ObjectAt(table, callIndex);
  call->name = lowerName;
  call->kind = id;
  CheckArgumentCount(lowerName, node.children.size());
  LinkObjects(table, callIndex, args);

  ApplyRuleBeforeArguments(id, table, callIndex);
  if (!CompileOwnArguments(node, id, table, callIndex, args, text))
    CompileCommonArguments(node, id, table, callIndex, args, text);

  text += ")";
  DeclareVariable(call, text);
  ApplyRuleAtCallEnd(id, table, callIndex);
  if (IsMember(AliasKinds(), id)) {
    if (call->inputs.empty()) InternalError(AliasWithoutInputError);
    call->aliasOf = call->inputs.front();
  }
}
