// The passes over the object table after the whole program is compiled, in the
// order the entry runs them: optimise, check, resolve types, check, merge aliases.
#pragma once

#include "codegen/object_table.h"

// Removes unused objects, orders the table by dependency and renumbers it.
void OptimizeObjectTable(ObjectTable& objects);
// Checks every call object against the function-call rules.
void CheckAllObjects(ObjectTable& objects);
// Gives group addresses and the objects that read them their final types.
void ResolveObjectTypes(ObjectTable& objects);
// Folds alias objects into their targets; the last pass before the writers.
void MergeAliasObjects(ObjectTable& objects);
