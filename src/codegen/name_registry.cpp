#include "codegen/name_registry.h"

#include "codegen/tree_compiler.h"
#include "diagnostics/error_exits.h"
#include "diagnostics/error_numbers.h"
#include "diagnostics/exceptions.h"
#include "diagnostics/message_catalog.h"
#include "language/compile_context.h"

void LookupGroupAddress(const std::string& name, ObjectTable& table, int kind, NEibHelfer::ECalcType calcType,
                        NEibHelfer::EBitLen bitLen, bool create) {
  if (ImportedAddressMap.count(name)) return;
  if (!create)
    throw NMeldungen::CSyntaxError(
        TranslateParser("EIB-Adresse nicht bekannt. Überprüfen Sie den ETS Export oder die Schreibweise."),
        UnknownAddressError);
  SOpObject* object = table[static_cast<std::size_t>(AppendNewObject(table))];
  ImportedAddressMap[name] = object;
  object->name = name;
  CheckConstantType(object, SDataType{bitLen, calcType});
  object->kind = kind;
}

int ParseImportedAddress(const std::string& name, const ObjectTable& table) {
  const auto found = ImportedAddressMap.find(name);
  if (found == ImportedAddressMap.end())
    ApplicationError(ImportedAddressUnknownError,
                     TranslateParser("EIB-Adresse fehlerhaft importiert oder falsche ETS3 Version") + ":>" + name + "<");
  return ObjectPosition(table, found->second);
}

int FindObjectIndexByName(const std::string& text, ObjectTable& table) {
  const auto found = VariableMap.find(text);
  if (found != VariableMap.end()) {
    const int index = ObjectPosition(table, found->second);
    if (index != NoObjectIndex) return index;
  }
  return AppendNewObject(table);
}

void DeclareVariable(SOpObject* object, const std::string& text) {
  const int phase = CompileContext.phase;
  if (text == object->name) {
    if (object->exprText.empty() && object->kind == KindGroupAddress) object->exprText = text;
  } else if (object->exprText.empty()) {
    object->exprText = text;
    if (object->kind == KindInput) VariableMap[text] = object;
  } else if (object->predefined) {
    if (phase == PhasePredefined) InternalError(PredefinedRedefinedInternalError);
    RefusePredefinedRedefinition();
  } else {
    object->exprText += ExprTextSeparator;
    object->exprText += text;
    if ((phase == PhaseProgram || phase == PhaseMacroExpansion) && object->kind == KindVariable)
      throw NMeldungen::CSyntaxError(TranslateParser("Deklaration der Variable muss eindeutig sein"),
                                     VariableDeclaredTwiceError);
  }
  if (object->kind == KindConstant) object->valueText = object->name;
}

void RefusePredefinedRedefinition() {
  throw NMeldungen::CSyntaxError(TranslateParser("Vordefinierte Variable kann nicht neu definiert werden"),
                                 PredefinedRedefinedError);
}

void ResetNameRegistryState() {
  ImportedAddressMap.clear();
  VariableMap.clear();
}
