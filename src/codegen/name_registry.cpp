/*
 * Keeps named objects findable by their text. The group-address, NamedObjectIndex and
 * imported-address lookups all key ImportedAddressMap by name, appending and registering a new
 * object the first time a name is seen; VariableMap finds input objects by their declared text.
 * DeclareVariable records each text an object is written under, and TypeNamed caches what type
 * names stand for.
 */
#include "codegen/name_registry.h"

#include <unordered_map>

#include "codegen/tree_compiler.h"
#include "diagnostics/error_exits.h"
#include "diagnostics/error_numbers.h"
#include "diagnostics/exceptions.h"
#include "diagnostics/message_catalog.h"
#include "language/compile_context.h"

namespace {

[[noreturn]] void ThrowUnknownAddress() {
  throw NMeldungen::CSyntaxError(
      TranslateParser("EIB-Adresse nicht bekannt. Überprüfen Sie den ETS Export oder die Schreibweise."),
      UnknownAddressError);
}

// Registers the new object appended at `index` under the entry's name and gives it
// its kind and type.
int FillNewObject(ObjectTable& table, int index, SOpObject*& entry, const std::string& name, int kind,
                  const SDataType& type) {
  // The slot is a reference into ImportedAddressMap, filled only here. The type is applied before
  // the kind is set, so ApplyCalcType's constant rule sees the kind the object had when it was
  // appended.
  SOpObject* object = table[static_cast<std::size_t>(index)];
  entry = object;
  object->name = name;
  CheckConstantType(object, type);
  object->kind = kind;
  return index;
}

}  // namespace

void LookupGroupAddress(const std::string& name, ObjectTable& table, int kind, NEibHelfer::ECalcType calcType,
                        NEibHelfer::EBitLen bitLen, bool create) {
  if (!create) {
    if (ImportedAddressMap.find(name) == ImportedAddressMap.end()) ThrowUnknownAddress();
    return;
  }
  // try_emplace reserves the slot with nullptr, so one hash both tests and inserts. A name already
  // present is left untouched, whatever kind or type it was given before.
  const auto entry = ImportedAddressMap.try_emplace(name, nullptr);
  if (entry.second)
    FillNewObject(table, AppendNewObject(table), entry.first->second, name, kind, SDataType{bitLen, calcType});
}

int NamedObjectIndex(const std::string& name, ObjectTable& table, int kind, const SDataType& type) {
  const auto entry = ImportedAddressMap.try_emplace(name, nullptr);
  // A known name returns its current position, which is NoTableIndex when its object no longer
  // stands in this table.
  if (!entry.second) return table.PositionOf(entry.first->second);
  return FillNewObject(table, AppendNewObject(table), entry.first->second, name, kind, type);
}

int NamedObjectIndex(const std::string& name, ObjectTable& table, int kind, const std::string& typeName) {
  const auto entry = ImportedAddressMap.try_emplace(name, nullptr);
  if (!entry.second) return table.PositionOf(entry.first->second);
  return FillNewObject(table, AppendNewObject(table), entry.first->second, name, kind, TypeNamed(typeName));
}

SDataType TypeNamed(const std::string& typeName) {
  // Only the first 64 distinct names are kept; any further name is parsed again on every call and
  // never stored, so the cache cannot grow without bound.
  constexpr std::size_t KeptNames = 64;
  static std::unordered_map<std::string, SDataType> known;
  const auto found = known.find(typeName);
  if (found != known.end()) return found->second;
  // For example, "u08" gives ParseBitLen("u08") and ParseCalcType("u08"), and that pair is stored
  // under "u08".
  const SDataType type{ParseBitLen(typeName), ParseCalcType(typeName)};
  if (known.size() < KeptNames) known.emplace(typeName, type);
  return type;
}

int ParseImportedAddress(const std::string& name, const ObjectTable& table) {
  const auto found = ImportedAddressMap.find(name);
  // ApplicationError is taken to end the run here, as the header states, so found is dereferenced
  // only for a registered name.
  if (found == ImportedAddressMap.end())
    ApplicationError(ImportedAddressUnknownError,
                     TranslateParser("EIB-Adresse fehlerhaft importiert oder falsche ETS3 Version") + ":>" + name + "<");
  return table.PositionOf(found->second);
}

int FindObjectIndexByName(const std::string& text, ObjectTable& table) {
  const auto found = VariableMap.find(text);
  if (found != VariableMap.end()) {
    const int index = table.PositionOf(found->second);
    // An entry whose object has left the table falls through and gets a fresh, unregistered object
    // instead.
    if (index != NoObjectIndex) return index;
  }
  return AppendNewObject(table);
}

void DeclareVariable(SOpObject* object, const std::string& text) {
  const int phase = CompileContext.phase;
  // Writing an object under its own name adds nothing, except that a group address records its
  // name as its first exprText.
  if (text == object->name) {
    if (object->exprText.empty() && object->kind == KindGroupAddress) object->exprText = text;
  } else if (object->exprText.empty()) {
    object->exprText = text;
    // Only input objects become findable by their declared text, for example "input(\"1/2/3\")".
    if (object->kind == KindInput) VariableMap[text] = object;
  } else if (object->predefined) {
    if (phase == PhasePredefined) InternalError(PredefinedRedefinedInternalError);
    RefusePredefinedRedefinition();
  } else {
    // For example, an object declared as "a" and then "b" ends with exprText "a|b". The throw
    // below comes after this append, so the text is already recorded when the error propagates.
    object->exprText += ExprTextSeparator;
    object->exprText += text;
    if ((phase == PhaseProgram || phase == PhaseMacroExpansion) && object->kind == KindVariable)
      throw NMeldungen::CSyntaxError(TranslateParser("Deklaration der Variable muss eindeutig sein"),
                                     VariableDeclaredTwiceError);
  }
  // Runs on every path that does not throw, so each declaration keeps a constant's valueText equal
  // to its name.
  if (object->kind == KindConstant && object->valueText != object->name) object->valueText = object->name;
}

void RefusePredefinedRedefinition() {
  throw NMeldungen::CSyntaxError(TranslateParser("Vordefinierte Variable kann nicht neu definiert werden"),
                                 PredefinedRedefinedError);
}

void ResetNameRegistryState() {
  // Only the maps are emptied; the objects they pointed to stay in the pool.
  ImportedAddressMap.clear();
  VariableMap.clear();
}
