// The passes over the object table after the whole program is compiled, in the
// order the entry runs them: optimise, check, resolve types, check, merge aliases.
#pragma once

#include <cstddef>

#include "codegen/object_table.h"

// Puts the table in the order the controller needs and numbers it: afterwards
// exactly the objects of the table have a tableIndex. Creates and removes no
// object: it gives afterc and delayc the kinds of after and delay, drops trigger
// links the controller does not need, lets triggering objects stand before what
// they trigger, gathers the group addresses compiled after the import and the
// raw telegrams behind the imported objects, and moves late calls and message
// outputs to the end.
//
// Reads and rewrites CompileContext.objectCountAfterImport (grown by the group
// addresses it gathers) and the bounds LateObjectsBegin/LateObjectsEnd of the
// objects compiled after the web pages, which the entry sets beforehand.
void OptimizeObjectTable(ObjectTable& objects);

// The value objects lose their gate; an if object stops triggering value objects.
void PruneValueSourceArguments(SOpObject& object);

// Checks every object against the function-call rules, in table order. The
// first error is printed without file and line and ends the run with its number.
void CheckAllObjects(ObjectTable& objects);

// Gives group addresses and the input objects reading them a calculation type
// where they have none. Ends the run with internal error 140 for an input
// object without its group address.
void ResolveObjectTypes(ObjectTable& objects);

// True when the object stands for another one and is folded into it.
bool IsAliasObject(const SOpObject* object);

// Folds every alias object into the object at the end of its alias chain,
// removes the aliases from the table and numbers the rest consecutively (a
// removed alias keeps its last tableIndex). The last pass before the writers.
void MergeAliasObjects(ObjectTable& objects);

// The entries of a table that no later step takes out again: all but the aliases.
// Every step after the compile only adds objects or moves them, except the alias
// merge, which takes out the aliases and nothing else; and an object is made an
// alias only while the statement that makes it is compiled (a call of an alias
// kind, or the "!" that read or an event function drops from the argument its own
// call compiled). So an entry that is no alias once its statement is compiled is
// still in the table when it is written, and the table never ends with fewer.
class CKeptObjectCount {
 public:
  // The count for the table as it is now, between two statements; the table
  // only grows from one call to the next. Looks only at the entries appended
  // since the last call, so a count after every statement costs as much as one
  // walk over the table.
  std::size_t Update(const ObjectTable& objects);

 private:
  std::size_t entriesSeen_ = 0;
  std::size_t aliasesSeen_ = 0;
};
