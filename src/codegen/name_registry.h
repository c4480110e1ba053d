// The name registry: named objects (constants, variables, group addresses,
// hidden variables) are found again by their text, and every object records the
// texts it was written under. ImportedAddressMap and VariableMap themselves are
// declared with the object table.
#pragma once

#include <string>

#include "codegen/object_table.h"

// When `name` is registered, nothing happens (whatever kind or type the object
// has). Otherwise, with `create`, appends a new object of that kind and type
// (parts that are 0 are left unset) and registers it under `name`; without
// `create`, throws CSyntaxError 15.
void LookupGroupAddress(const std::string& name, ObjectTable& table, int kind, NEibHelfer::ECalcType calcType,
                        NEibHelfer::EBitLen bitLen, bool create);

// One lookup for LookupGroupAddress with `create` and ParseImportedAddress after
// it: the table index of the object registered under `name`, appended and
// registered with `kind` and `type` first when the name is new.
int NamedObjectIndex(const std::string& name, ObjectTable& table, int kind, const SDataType& type);
// The same with the type given by its name ("u08", "f32", ...), which is read
// only when the object is new.
int NamedObjectIndex(const std::string& name, ObjectTable& table, int kind, const std::string& typeName);

// The data type a type name ("u08", "f32", ...) stands for, as ParseBitLen and
// ParseCalcType read it. The few names the language has are read once each.
SDataType TypeNamed(const std::string& typeName);

// The table index of the object registered under `name`; an unregistered name
// ends the run with application error 9.
int ParseImportedAddress(const std::string& name, const ObjectTable& table);

// The table index of the object VariableMap holds under `text`; otherwise appends
// an empty object (registered nowhere) and returns its index, which equals the
// table size before the call.
int FindObjectIndexByName(const std::string& text, ObjectTable& table);

// Records that `object` was written as `text`. The first text other than the
// object's name becomes its exprText (an input object is then entered into
// VariableMap under it); a group address also records its own name. A further
// different text is appended after ExprTextSeparator, except that a predefined
// object cannot be declared again (internal error 121 while the predefined lines
// compile, CSyntaxError 24 after) and a variable only once in the program and in
// macro expansions (CSyntaxError 35, thrown after the append). A constant's
// valueText becomes its name.
void DeclareVariable(SOpObject* object, const std::string& text);

// Throws CSyntaxError 24: a predefined name cannot be defined again.
[[noreturn]] void RefusePredefinedRedefinition();

// Forgets every registered name (ImportedAddressMap, VariableMap).
void ResetNameRegistryState();
