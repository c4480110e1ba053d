/*
 * Defines the compiled-object record and its storage. NewObject hands out objects from fixed
 * blocks of 512 that never move, so pointers stay valid until ClearObjectPool. ObjectTable orders
 * those pointers and keeps each object's tableIndex in step, so PositionOf needs only one
 * comparison. The file also holds the global name and constant-value maps, the rules that apply a
 * required data type to an object, and the packing of group addresses "main/middle/sub" into one
 * number.
 */
#include "codegen/object_table.h"

#include <cstdlib>
#include <iostream>
#include <iterator>
#include <memory>
#include <utility>

#include "diagnostics/error_exits.h"
#include "diagnostics/error_numbers.h"
#include "diagnostics/exceptions.h"
#include "diagnostics/message_catalog.h"
#include "diagnostics/text_helpers.h"
#include "language/language_tables.h"

using NEibHelfer::EBitLen;
using NEibHelfer::ECalcType;

// An object starts with no position and the number -1. Only NewObject numbers it, and only Append
// or a renumbering gives it a place.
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
      gate(nullptr),
      tableIndex(NoTableIndex),
      number(-1) {}

const char* const ExprTextSeparator = "|";

std::unordered_map<std::string, SOpObject*> VariableMap;
std::unordered_map<std::string, SOpObject*> ImportedAddressMap;
std::map<std::string, std::string> VariableValuesU08;
std::map<std::string, std::string> VariableValues16;
std::map<std::string, std::string> VariableValues32;
std::map<std::string, std::string> VariableValuesFloat;
std::map<std::string, SOpObject*> VariableValueObjects;

namespace {

using ConstantVariables = std::map<std::string, std::string>;

// The constant-variable map of a type; nullptr for a type that has none.
const ConstantVariables* ConstantVariablesOfType(ECalcType calcType, EBitLen bitLen) {
  // For example, u with 8 bits uses VariableValuesU08, while s with 8 bits has no map and gives
  // nullptr. Floats share one map whatever their length.
  if (calcType == NEibHelfer::CalcUnsigned && bitLen == NEibHelfer::BitLen8Bit) return &VariableValuesU08;
  if (calcType == NEibHelfer::CalcUnsigned || calcType == NEibHelfer::CalcSigned) {
    if (bitLen == NEibHelfer::BitLen16Bit) return &VariableValues16;
    if (bitLen == NEibHelfer::BitLen32Bit) return &VariableValues32;
    return nullptr;
  }
  if (calcType == NEibHelfer::CalcFloat) return &VariableValuesFloat;
  return nullptr;
}

// The pool hands out the objects of blocks made whole, in order. A block never
// moves, so the pointers stay valid as the pool grows.
constexpr std::size_t ObjectsPerBlock = 512;
std::vector<std::unique_ptr<SOpObject[]>> objectBlocks;
std::size_t objectsHandedOut = 0;
}  // namespace

bool IsDefinedVariableOfType(const std::string& name, std::string& value, ECalcType calcType, EBitLen bitLen) {
  const ConstantVariables* variables = ConstantVariablesOfType(calcType, bitLen);
  // A program without any variable of the type simply does not define this one.
  if (!variables) return false;
  const auto variable = variables->find(name);
  if (variable == variables->end()) return false;
  value = variable->second;
  return true;
}

SOpObject* NewObject() {
  // The pool is full exactly when the count reaches the capacity: 0 before the first call, then
  // 512 when object 512 is asked for. That object opens the second block at slot 512 % 512 = 0.
  if (objectsHandedOut == objectBlocks.size() * ObjectsPerBlock)
    objectBlocks.push_back(std::make_unique<SOpObject[]>(ObjectsPerBlock));
  SOpObject* object = &objectBlocks.back()[objectsHandedOut % ObjectsPerBlock];
  // The number equals the object's position in the pool, which ClearTableIndexes relies on to find
  // it again.
  object->number = static_cast<int>(objectsHandedOut++);
  return object;
}

void ClearObjectPool() {
  // Every pointer NewObject handed out dangles from here on, including those held in the maps and
  // tables.
  objectBlocks.clear();
  objectsHandedOut = 0;
}

std::size_t ObjectPoolSize() { return objectsHandedOut; }

ObjectTable::ObjectTable(std::initializer_list<SOpObject*> objects) {
  // An object given twice keeps its first index, because Append does not renumber it.
  objects_.reserve(objects.size());
  for (SOpObject* object : objects) Append(object);
}

int ObjectTable::Append(SOpObject* object) {
  const int index = static_cast<int>(objects_.size());
  // For example, with table [A], Append(A) returns 1 but A keeps tableIndex 0. A tableIndex left
  // over from another table fails PositionOf here and is overwritten.
  if (PositionOf(object) == NoTableIndex) object->tableIndex = index;
  objects_.push_back(object);
  return index;
}

void ObjectTable::Swap(std::size_t first, std::size_t second) {
  // Both indexes must be below size(); operator[] does not check them.
  std::swap(objects_[first], objects_[second]);
  objects_[first]->tableIndex = static_cast<int>(first);
  objects_[second]->tableIndex = static_cast<int>(second);
}

void NumberTableObjects(const ObjectTable& objects) {
  // Needed after any edit through List(), which leaves tableIndex values stale.
  for (std::size_t i = 0; i < objects.size(); ++i) objects[i]->tableIndex = static_cast<int>(i);
}

void ClearTableIndexes() {
  // Walks the pool rather than a table, so objects already dropped from every table lose their
  // position too; i / 512 picks the block, and i % 512 the slot within it.
  for (std::size_t i = 0; i < objectsHandedOut; ++i)
    objectBlocks[i / ObjectsPerBlock][i % ObjectsPerBlock].tableIndex = NoTableIndex;
}

void ResetObjectModelState() {
  // The pool is freed together with the maps, so no map keeps a pointer into freed blocks.
  ClearObjectPool();
  VariableMap.clear();
  ImportedAddressMap.clear();
  VariableValuesU08.clear();
  VariableValues16.clear();
  VariableValues32.clear();
  VariableValuesFloat.clear();
  VariableValueObjects.clear();
}

SOpObject* AppendObjectZero(ObjectTable& objects) {
  // Appended before its fields are set; on an empty table it lands at index 0.
  SOpObject* zero = NewObject();
  objects.Append(zero);
  zero->name = "0";
  zero->calcType = NEibHelfer::CalcBit;
  zero->bitLen = NEibHelfer::BitLen8Bit;
  // With both parts fixed, CheckConstantType refuses any other type for this constant.
  zero->calcTypeFixed = true;
  zero->bitLenFixed = true;
  zero->kind = KindConstant;
  return zero;
}

void RefuseTooManyObjects() {
  ApplicationError(TooManyObjectsError, TranslateTypes("Eibprogramm übersteigt die maximale Anzahl der Objekte"));
}

bool MarkInitialRead(SOpObject* object, const std::string& name) {
  // The names must match exactly, quotes included.
  if (object->kind != KindGroupAddress || object->name != name) return false;
  object->initialRead = true;
  return true;
}

SOpObject* FindAddressReader(const ObjectTable& objects, const std::string& addressText) {
  const std::string readText = InputKey(addressText);
  // Only an exact match counts, so an object whose exprText has gathered several texts joined by
  // "|" is not found.
  for (SOpObject* object : objects)
    if (object->exprText == readText) return object;
  return nullptr;
}

namespace {

void ThrowWrongType(const std::string& germanText) {
  throw NMeldungen::CRuntimeError(TranslateTypes(germanText), WrongTypeError);
}

// A bit length is refused whenever the object already has another one, settled or not.
bool ApplyBitLen(SOpObject* object, EBitLen required) {
  // A part that is 0 means no requirement and leaves the object unchanged.
  if (required == 0) return false;
  // bitLenFixed is not consulted: any differing non-zero length throws. For example, 16 applied to
  // an empty length fixes 16, and a later 32 throws.
  if (object->bitLen != 0 && object->bitLen != required) ThrowWrongType("Falscher Datentyp");
  object->bitLen = required;
  object->bitLenFixed = true;
  return true;
}

// A calculation type is refused when the object's one is settled; a constant
// never takes a different one.
bool ApplyCalcType(SOpObject* object, ECalcType required) {
  if (required == 0) return false;
  // Tested before the fixed flag, so a constant refuses a differing type even when its type was
  // never fixed.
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
  // The call comes before ||, so the calculation type is applied even when the bit length already
  // changed something.
  changed = ApplyCalcType(object, required.calcType) || changed;
  // typeFixed is only ever set here, never cleared.
  if (object->bitLenFixed && object->calcTypeFixed) object->typeFixed = true;
  return changed;
}

namespace {

// The three parts of a group address: the largest value each may take and its weight
// in the 16-bit number (5 bits main group, 3 bits middle group, 8 bits sub-address).
struct SAddressPart {
  long long limit;
  int weight;
};
// The limits fill exactly 16 bits: 31 * 2048 + 7 * 256 + 255 = 65535, one below
// NoGroupAddressNumber. For example, 1/2/3 gives 2048 + 512 + 3 = 2563.
const SAddressPart AddressParts[] = {{31, 2048}, {7, 256}, {255, 1}};

[[noreturn]] void ExitMalformedAddress(const SOpObject* object) {
  // Prints the message, the address name and the error id before ending the run.
  std::cout << TranslateParser("EIB-Adresse fehlerhaft importiert oder falsche ETS3 Version") << ":>" << object->name
            << "<"
            << "\n"
            << "ID:" << MalformedImportedAddressError;
  ExitWithError(MalformedImportedAddressError);
}

// An imported address carries its address column; one written in the program is its
// quoted name.
std::string AddressText(const SOpObject* object) {
  const auto imported = object->esfAttributes.find(EsfColumns()[EsfAddress]);
  if (imported != object->esfAttributes.end()) return imported->second;
  // Drops the first and last character, so "\"1/2/3\"" gives 1/2/3. With fewer than three
  // characters nothing would be left between them.
  if (object->name.size() < 3) InternalError(ShortAddressNameError);
  return object->name.substr(1, object->name.size() - 2);
}

}  // namespace

int GroupAddressNumber(const SOpObject* object) {
  if (object->kind != KindGroupAddress) return NoGroupAddressNumber;
  // Each part read like atol: leading blanks and a sign, digits up to the first other
  // character, 0 without digits.
  std::vector<long long> parts;
  for (const std::string& piece : SplitDroppingEmpty(AddressText(object), "/"))
    parts.push_back(std::strtoll(piece.c_str(), nullptr, 10));
  int number = 0;
  if (!ComposeGroupAddress(parts, number)) ExitMalformedAddress(object);
  return number;
}

bool ComposeGroupAddress(const std::vector<long long>& parts, int& number) {
  // For example, "1/2" has only two parts and is refused, while in "1/2/3/4" the fourth part is
  // never read.
  if (parts.size() < std::size(AddressParts)) return false;
  number = 0;
  for (std::size_t i = 0; i < std::size(AddressParts); ++i) {
    // Each part is checked before it is multiplied, so the sum stays at most 65535 and cannot
    // overflow the int.
    if (parts[i] < 0 || parts[i] > AddressParts[i].limit) return false;
    number += static_cast<int>(parts[i]) * AddressParts[i].weight;
  }
  return true;
}

// For example, "\"1/2/3\"" gives input("1/2/3").
std::string InputKey(const std::string& addressName) { return "input(" + addressName + ")"; }
