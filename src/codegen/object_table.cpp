#include "codegen/object_table.h"

#include <deque>

#include "diagnostics/exceptions.h"
#include "diagnostics/message_catalog.h"

using NEibHelfer::EBitLen;
using NEibHelfer::ECalcType;

SOpObject::SOpObject()
    : kind(KindUnset),
      bitLen(NEibHelfer::BitLenNone),
      calcType(NEibHelfer::CalcNone),
      aliasOf(nullptr),
      bitLenFixed(false),
      usedAsCondition(false),
      calcTypeFixed(false),
      typeFixed(false),
      stringLength(0),
      predefined(false),
      notImported(true),
      initialRead(false),
      gate(nullptr) {}

const char* const ExprTextSeparator = "|";

std::map<SOpObject*, int> ObjectIndexMap;
std::map<std::string, SOpObject*> VariableMap;
std::map<std::string, SOpObject*> ImportedAddressMap;
std::map<std::string, std::string> VariableValuesU08;
std::map<std::string, std::string> VariableValues16;
std::map<std::string, std::string> VariableValues32;
std::map<std::string, std::string> VariableValuesFloat;
std::map<std::string, SOpObject*> VariableValueObjects;

namespace {
// A deque never moves what it holds, so the pointers stay valid as it grows.
std::deque<SOpObject> objectPool;
}  // namespace

SOpObject* NewObject() {
  objectPool.emplace_back();
  return &objectPool.back();
}

void ClearObjectPool() { objectPool.clear(); }

std::size_t ObjectPoolSize() { return objectPool.size(); }

SOpObject* AppendObjectZero(ObjectTable& objects) {
  SOpObject* zero = NewObject();
  objects.push_back(zero);
  zero->name = "0";
  zero->calcType = NEibHelfer::CalcBit;
  zero->bitLen = NEibHelfer::BitLen8Bit;
  zero->calcTypeFixed = true;
  zero->bitLenFixed = true;
  zero->kind = KindConstant;
  return zero;
}

bool MarkInitialRead(SOpObject* object, const std::string& name) {
  if (object->kind != KindGroupAddress || object->name != name) return false;
  object->initialRead = true;
  return true;
}

SOpObject* FindAddressReader(const ObjectTable& objects, const std::string& addressText) {
  const std::string readText = "input(" + addressText + ")";
  for (SOpObject* object : objects)
    if (object->exprText == readText) return object;
  return nullptr;
}

namespace {

void ThrowWrongType(const std::string& germanText) {
  throw NMeldungen::CRuntimeError(TranslateTypes(germanText), 12);
}

// A bit length is refused whenever the object already has another one, settled or not.
bool ApplyBitLen(SOpObject* object, EBitLen required) {
  if (required == 0) return false;
  if (object->bitLen != 0 && object->bitLen != required) ThrowWrongType("Falscher Datentyp");
  object->bitLen = required;
  object->bitLenFixed = true;
  return true;
}

// A calculation type is refused when the object's one is settled; a constant
// never takes a different one.
bool ApplyCalcType(SOpObject* object, ECalcType required) {
  if (required == 0) return false;
  if (object->kind == KindConstant && object->calcType != required) ThrowWrongType("Falscher Datentyp");
  if (object->calcTypeFixed && object->calcType != required)
    ThrowWrongType("Falscher Datentyp oder nicht konstant ");
  object->calcType = required;
  object->calcTypeFixed = true;
  return true;
}

}  // namespace

bool CheckConstantType(SOpObject* object, const SDataType& required) {
  bool changed = ApplyBitLen(object, required.bitLen);
  changed = ApplyCalcType(object, required.calcType) || changed;
  if (object->bitLenFixed && object->calcTypeFixed) object->typeFixed = true;
  return changed;
}
