// The object table: every compiled constant, variable, group address, call,
// operator, branch and assignment is one SOpObject; later stages reorder,
// check, fold and finally write them.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "diagnostics/data_types.h"
#include "diagnostics/object_kinds.h"

// One compiled object. Plain record; created by NewObject, owned by the object
// pool and freed with it, never one by one.
struct SOpObject {
  SOpObject();

  int kind;                                  // function id or internal kind; KindUnset until set
  NEibHelfer::EBitLen bitLen;                // 256: the object has no value
  NEibHelfer::ECalcType calcType;
  std::string valueText;                     // constant or initial value with its type suffix
  std::string name;                          // literal, identifier, address name, keyword, sign
  std::string exprText;                      // declared texts, separated by ExprTextSeparator
  std::vector<SOpObject*> inputs;            // operands in argument order
  SOpObject* aliasOf;                        // folded into this object by the alias merge
  std::vector<SOpObject*> passiveConsumers;  // parents not re-evaluated on change
  std::vector<SOpObject*> triggers;          // objects re-evaluated when this one changes
  std::map<std::string, std::string> esfAttributes;  // ESF column name -> value
  bool bitLenFixed;
  bool usedAsCondition;
  bool calcTypeFixed;
  bool typeFixed;                            // both bitLenFixed and calcTypeFixed
  int stringLength;                          // length of a text value; written plus 1
  bool predefined;                           // bound by a predefined definition line
  bool notImported;                          // false only for objects of the ESF import
  bool initialRead;                          // read from the bus at controller start
  SOpObject* gate;                           // must be true before this object runs
  int tableIndex;                            // position in the table; NoTableIndex until numbered
  int number;                                // NewObject numbers the pool's objects 0, 1, 2, ...
                                             // in order of creation; -1 for any other object

  // Bookkeeping of the compile, never written out and not kept current by the
  // passes. AddTrigger lists here the objects that list this one in their
  // triggers, and marks the objects its search has reached by the number of
  // that search, so that no search needs a set of its own.
  std::vector<SOpObject*> triggeredBy;
  mutable unsigned forwardSearchMark = 0;
  mutable unsigned backwardSearchMark = 0;
  // The branch rules: which of the kinds they look for stand in this object or
  // below it (bits of branch_rules.cpp), once they have looked (kindsBelowKnown);
  // how many of its inputs that takes in; and the objects that have it as input,
  // which learn what its later inputs add.
  unsigned kindsBelow = 0;
  bool kindsBelowKnown = false;
  std::size_t inputsCounted = 0;
  std::vector<SOpObject*> inputReaders;
};

// The position of an object that was never numbered.
constexpr int NoTableIndex = -1;

// The separator DeclareVariable puts between two declared texts in exprText.
extern const char* const ExprTextSeparator;

// The compiled objects; an object's index is its position, and each object
// carries its position in tableIndex. Owned by the program entry for the whole
// run. Objects come in through Append and change places through Swap, which
// keep tableIndex right, so PositionOf needs no search. The passes reorder the
// whole list at once (List) and number it again with NumberTableObjects at the
// points they document. An object belongs to one table at a time: a list for
// other uses is a plain vector.
class ObjectTable {
 public:
  using const_iterator = std::vector<SOpObject*>::const_iterator;

  ObjectTable() = default;
  // The objects appended in the order given.
  ObjectTable(std::initializer_list<SOpObject*> objects);

  std::size_t size() const { return objects_.size(); }
  bool empty() const { return objects_.empty(); }
  SOpObject* operator[](std::size_t index) const { return objects_[index]; }
  // Throws std::out_of_range past the end, as the vector does.
  SOpObject* at(std::size_t index) const { return objects_.at(index); }
  SOpObject* front() const { return objects_.front(); }
  SOpObject* back() const { return objects_.back(); }
  const_iterator begin() const { return objects_.begin(); }
  const_iterator end() const { return objects_.end(); }

  // Appends the object and returns its index. The object takes that index as
  // tableIndex unless the table holds it already, where it keeps its first place.
  int Append(SOpObject* object);
  // Exchanges the objects at two places; each takes its new place as tableIndex.
  void Swap(std::size_t first, std::size_t second);
  // The index of the object; NoTableIndex when the table does not hold it.
  int PositionOf(const SOpObject* object) const {
    const int index = object->tableIndex;
    return index >= 0 && static_cast<std::size_t>(index) < objects_.size() &&
                   objects_[static_cast<std::size_t>(index)] == object
               ? index
               : NoTableIndex;
  }
  // Empties the table; the objects keep their last tableIndex.
  void clear() { objects_.clear(); }
  // The list itself, for the passes that reorder, insert or remove many objects
  // at once; they number the table again before anyone asks for a position.
  std::vector<SOpObject*>& List() { return objects_; }
  const std::vector<SOpObject*>& List() const { return objects_; }

 private:
  std::vector<SOpObject*> objects_;
};

// Gives every object of the table its position as tableIndex; an object that
// stands twice keeps the later one. The optimiser and the alias merge number the
// table; an object the merge drops keeps the position it had last.
void NumberTableObjects(const ObjectTable& objects);
// Takes the position from every object of the pool, in the table or not.
void ClearTableIndexes();
// Declared text "input(...)" -> the input object (KindInput) reading that address.
// Only looked up, never walked: the order of its entries means nothing.
extern std::unordered_map<std::string, SOpObject*> VariableMap;
// Name of a constant, variable, hidden variable or group address -> its object.
// Only looked up, never walked: the order of its entries means nothing.
extern std::unordered_map<std::string, SOpObject*> ImportedAddressMap;

// Variable name -> value text of the typed constant assigned to it, by type.
extern std::map<std::string, std::string> VariableValuesU08;
extern std::map<std::string, std::string> VariableValues16;
extern std::map<std::string, std::string> VariableValues32;
extern std::map<std::string, std::string> VariableValuesFloat;
// A variable of the code section defined with a constant of the given type: u08
// looks in VariableValuesU08, 16- or 32-bit u or s in VariableValues16 or
// VariableValues32, f of any length in VariableValuesFloat. When the name is there,
// value receives the constant's text without its type suffix (empty when the
// value was no constant) and the result is true. False, value unchanged, for any
// other name or type; a type without any variable simply defines none.
bool IsDefinedVariableOfType(const std::string& name, std::string& value, NEibHelfer::ECalcType calcType,
                             NEibHelfer::EBitLen bitLen);
// Variable name -> the constant object assigned to it.
extern std::map<std::string, SOpObject*> VariableValueObjects;

// A new object with default fields, owned by the pool. It stays valid until
// ClearObjectPool, so a pass may drop it from the table while other objects
// still point at it. Its number is the count of objects the pool held before,
// so passes can keep what they know of each object in a vector indexed by it.
SOpObject* NewObject();
// Frees every object the pool handed out. Only the end of a run and the state
// reset call it.
void ClearObjectPool();
// How many objects the pool holds.
std::size_t ObjectPoolSize();

// Frees the object pool and empties every map above: the object model as before a
// compile. Part of the state reset; the compiler never calls it during a run.
void ResetObjectModelState();

// Appends object 0, the constant "0" of type b08 with both parts fixed, to an
// empty table and returns it. The caller declares it under "0".
SOpObject* AppendObjectZero(ObjectTable& objects);

// Ends the run with error 29: the program makes more objects than the controller
// holds (Options.maxObjects).
[[noreturn]] void RefuseTooManyObjects();

// Marks a group address (KindGroupAddress) named exactly `name` for reading at start.
// Returns whether it did; used as a search predicate over the table.
bool MarkInitialRead(SOpObject* object, const std::string& name);

// The number GroupAddressNumber gives every object that is no group address.
constexpr int NoGroupAddressNumber = 0x10000;

// main * 2048 + middle * 256 + sub of a group-address object; NoGroupAddressNumber for
// any other object. An address with a part missing or outside 0..31 / 0..7 / 0..255
// ends the run with MalformedImportedAddressError.
int GroupAddressNumber(const SOpObject* object);

// main * 2048 + middle * 256 + sub from the first three of `parts` (further ones are
// ignored). False when there are fewer than three, or when a part lies outside
// 0..31 / 0..7 / 0..255, where it would run into its neighbour's bits and name
// another address.
bool ComposeGroupAddress(const std::vector<long long>& parts, int& number);

// The declared text of the object through which the program reads a group address:
// "input(" + the address name as written (quoted) + ")". VariableMap is keyed by it.
std::string InputKey(const std::string& addressName);

// The first object through which the program reads the group address written as
// `addressText` (its exprText is InputKey(addressText)); nullptr when the
// program never reads that address.
SOpObject* FindAddressReader(const ObjectTable& objects, const std::string& addressText);

// Applies the non-zero parts of `required` to the object and fixes them.
// Throws CRuntimeError 12 on a conflicting bit length, on a constant whose
// calculation type differs, or on a settled calculation type that differs.
// Returns whether at least one part was applied.
bool CheckConstantType(SOpObject* object, const SDataType& required);
