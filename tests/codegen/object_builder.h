// Builds object tables by hand for the tests of the passes: objects from the
// pool, typed and linked the way the tree compiler leaves them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "codegen/call_check.h"
#include "codegen/object_table.h"
#include "diagnostics/console.h"
#include "driver/compile_state.h"
#include "language/compile_context.h"
#include "program/options.h"
#include "typecheck/test_types.h"

// Appends an object to the table. `type` is a language type name ("u08") or
// "any"; a typed object has both parts fixed, as a typed literal or an address
// of the import has.
inline SOpObject* AddObject(ObjectTable& table, int kind, const std::string& name,
                            const std::string& type = "any", std::vector<SOpObject*> inputs = {}) {
  SOpObject* object = NewObject();
  object->kind = kind;
  object->name = name;
  object->exprText = name;
  const SDataType dataType = TestType(type);
  object->bitLen = dataType.bitLen;
  object->calcType = dataType.calcType;
  object->bitLenFixed = object->calcTypeFixed = dataType.bitLen != 0;
  object->inputs = std::move(inputs);
  table.Append(object);
  return object;
}

// `from` re-evaluates `to` when it changes.
inline void AddTrigger(SOpObject* from, SOpObject* to) { from->triggers.push_back(to); }

inline SDataType TypeOfObject(const SOpObject* object) { return SDataType{object->bitLen, object->calcType}; }

inline std::vector<std::string> NamesInOrder(const ObjectTable& table) {
  std::vector<std::string> names;
  for (const SOpObject* object : table) names.push_back(object->name);
  return names;
}

inline bool Contains(const std::vector<SOpObject*>& list, const SOpObject* object) {
  return std::find(list.begin(), list.end(), object) != list.end();
}

// Clears what a test of the passes leaves behind.
inline void ResetPassesState() {
  ResetCompileState();
}

// A test over one hand-built table, quiet and with nothing left from before.
class ObjectTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetPassesState();
    Console.verbosity = 0;
    LineEnd = "\n";
  }
  void TearDown() override {
    ResetPassesState();
    Console.verbosity = 0;
  }
  ObjectTable table;
};
