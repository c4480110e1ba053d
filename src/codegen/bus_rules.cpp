// Rules of bus and port access: the serial-port functions are refused while the
// bus interface uses the serial port, read and the event functions accept only
// what can deliver a telegram as their first argument, and the initga statement
// marks group addresses to be read when the controller starts.
#include <cctype>
#include <string>

#include "codegen/call_rules.h"
#include "diagnostics/error_exits.h"
#include "diagnostics/error_numbers.h"
#include "diagnostics/exceptions.h"
#include "diagnostics/message_catalog.h"
#include "language/language_tables.h"
#include "program/options.h"

namespace {

// The interface setting that selects the FT1.2 group monitor on the serial port.
const char GroupMonitorInterface[] = "GM";

SOpObject* ObjectAt(const ObjectTable& table, int index) { return table[static_cast<std::size_t>(index)]; }

[[noreturn]] void RefuseArgument() {
  throw NMeldungen::CSyntaxError(TranslateParser("Unerlaubter Argumenttyp in "), ForbiddenArgumentError);
}

bool IsEventFunction(int id) {
  return id == KindEvent || id == KindEventRead || id == KindEventResponse || id == KindEventWrite;
}

// "!" before the argument of read or an event function is dropped: the not
// object becomes an alias of its operand, which must deliver telegrams itself.
void DropNot(SOpObject* notObject) {
  if (notObject->inputs.empty()) InternalError(NotWithoutOperandError);
  SOpObject* operand = notObject->inputs.front();
  notObject->aliasOf = operand;
  if (operand->kind != KindReadKnx && operand->kind != KindAddress && operand->kind != KindInput) RefuseArgument();
}

void CheckReadArgument(SOpObject* call) {
  if (call->inputs.empty()) return;
  SOpObject* argument = call->inputs.front();
  if (argument->kind == KindNot) DropNot(argument);
}

// An event function watches an input object, a receive function or an address
// call; an address call becomes an input object of its own.
void CheckEventArgument(SOpObject* call) {
  if (call->inputs.empty()) return;
  SOpObject* argument = call->inputs.front();
  switch (argument->kind) {
    case KindAddress:
      argument->kind = KindInput;
      if (argument->aliasOf == nullptr) InternalError(AddressWithoutAliasError);
      argument->aliasOf = nullptr;
      return;
    case KindNot:
      DropNot(argument);
      return;
    case KindReadUdp:
    case KindReadTcp:
    case KindReadKnx:
    case KindReadRs232:
    case KindReadRawKnx:
    case KindInput:
      return;
    default:
      RefuseArgument();
  }
}

// --- initga ---------------------------------------------------------------------------

bool IsGroupAddressTag(int tag) {
  return tag == TypedGroupAddress || tag == TypedGroupAddressName || tag == GroupAddressName;
}

// Marks the first group address named `name`; an unknown name is refused with
// the statement's text so far. A group address is registered under its name,
// and no two carry one name, so the registry finds it without a walk over the
// table for every statement.
void MarkAddress(const ObjectTable& table, const std::string& name, const std::string& text) {
  const auto registered = ImportedAddressMap.find(name);
  if (registered != ImportedAddressMap.end() && MarkInitialRead(registered->second, name)) return;
  for (SOpObject* object : table)
    if (MarkInitialRead(object, name)) return;
  throw NMeldungen::CSyntaxError(TranslateParser("Adresse nicht bekannt") + text, InitGaArgumentError);
}

// The object that reads the address; the one input object of an address text is
// registered under that text when it is first declared.
SOpObject* AddressReader(const ObjectTable& table, const std::string& name) {
  const std::string readText = "input(" + name + ")";
  const auto registered = VariableMap.find(readText);
  if (registered != VariableMap.end() && registered->second->exprText == readText) return registered->second;
  return FindAddressReader(table, name);
}

// The name of a group-address argument and its type suffix: a double-quoted name
// (after optional blanks and tabs) is followed by its suffix; a single-quoted
// address literal keeps its type letters, as its group address is named with them.
void SplitAddressText(const std::string& text, std::string& name, std::string& suffix) {
  const std::size_t start = text.find_first_not_of(" \t");
  if (start != std::string::npos && text[start] == '"') {
    const std::size_t close = text.find('"', start + 1);
    if (close != std::string::npos) {
      name = text.substr(0, close + 1);
      suffix = text.substr(close + 1);
      return;
    }
  }
  if (!text.empty() && text[0] == '\'') {
    const std::size_t close = text.find('\'', 1);
    if (close != std::string::npos) {
      std::size_t end = close + 1;
      while (end < text.size() && std::isalnum(static_cast<unsigned char>(text[end]))) ++end;
      name = text.substr(0, end);
      suffix = text.substr(end);
      return;
    }
  }
  name = text;
  suffix.clear();
}

// initga("name"), initga("name"u08), initga('1/2/3'u08): the address is compiled
// as a value (an address the program does not know is refused there), marked,
// and the type of a suffix is applied to the object that reads it.
void CompileDirectInitGa(const ParseTreeNode& argument, ObjectTable& table, std::string& text) {
  const std::string written = NVantoComp::NodeText(argument);
  // Linked to nothing, as a statement is: every flag is off.
  CompileNode(argument, table, SCompileArgs().WithContext(KindInitGa));
  text += "(" + written + ")";
  std::string name, suffix;
  SplitAddressText(written, name, suffix);
  MarkAddress(table, name, text);
  if (suffix.empty()) return;
  const std::string typeName = ToLowerAscii(suffix);
  if (!TypeRanges().count(typeName))
    throw NMeldungen::CSyntaxError(TranslateParser("Ungültiger Datentyp"), InvalidDataTypeError);
  if (SOpObject* reader = AddressReader(table, name))
    CheckConstantType(reader, SDataType{ParseBitLen(typeName), ParseCalcType(typeName)});
}

// initga(!"name"): only marks; the operator and its operand are not compiled.
void CompileNotInitGa(const ParseTreeNode& unary, const ObjectTable& table, std::string& text) {
  const ParseTreeNode* operand = unary.children.empty() ? nullptr : &OperandNode(unary.children.front());
  if (operand == nullptr || !IsGroupAddressTag(NVantoComp::NodeTag(*operand)))
    throw NMeldungen::CSyntaxError(TranslateParser("Unerlaubter Argumenttyp"), InitGaArgumentError);
  const std::string name = NVantoComp::NodeText(*operand);
  text += "(" + name + ")";
  MarkAddress(table, name, text);
  if (unary.children.size() != 1)
    throw NMeldungen::CSyntaxError(TranslateParser("Falsche Anzahl von Argumente von "), WrongArgumentCountError);
}

// initga(comobject(a, b, ...)): marks every address in order; nothing is compiled.
void CompileComObjectInitGa(const ParseTreeNode& call, const ObjectTable& table, std::string& text) {
  text += "(comobject(";
  for (const ParseTreeNode& child : call.children) {
    const ParseTreeNode& address = OperandNode(child);
    const std::string name = NVantoComp::NodeText(address);
    text += name + ",";
    if (!IsGroupAddressTag(NVantoComp::NodeTag(address)))
      throw NMeldungen::CSyntaxError(TranslateParser("Unerlaubter Argumenttyp"), InitGaArgumentError);
    MarkAddress(table, name, text);
  }
  text.back() = ')';
  text += ")";
}

}  // namespace

void ApplyRuleBeforeArguments(int functionId, ObjectTable&, int) {
  if (functionId != KindReadRs232 && functionId != KindSendRs232) return;
  if (Options.busInterface.empty() || Options.busInterface == GroupMonitorInterface)
    ApplicationError(SerialPortTakenError,
                     TranslateTypes("Die RS232-Schnittstelle des Direro wird von der FT1.2 Schnittstelle bereits "
                                    "belegt. Ändern Sie bitte Ihre Konfiguration."));
}

void ApplyRuleAtCallEnd(int functionId, ObjectTable& table, int callIndex) {
  if (functionId == KindRead) CheckReadArgument(ObjectAt(table, callIndex));
  if (IsEventFunction(functionId)) CheckEventArgument(ObjectAt(table, callIndex));
}

void CompileInitGaStatement(const ParseTreeNode& node, ObjectTable& table, const SCompileArgs&, std::string& text) {
  if (node.children.size() != 1)
    throw NMeldungen::CSyntaxError(TranslateParser("Falsche Anzahl von Argumente von "), WrongArgumentCountError);
  const ParseTreeNode& argument = OperandNode(node.children.front());
  const int tag = NVantoComp::NodeTag(argument);
  if (IsGroupAddressTag(tag)) {
    CompileDirectInitGa(argument, table, text);
  } else if (tag == Unary) {
    CompileNotInitGa(argument, table, text);
  } else if (tag == FunctionCall && NVantoComp::NodeText(argument) == "comobject") {
    CompileComObjectInitGa(argument, table, text);
  } else {
    throw NMeldungen::CSyntaxError(TranslateParser("Unerlaubter Argumenttyp in "), InitGaArgumentError);
  }
}
