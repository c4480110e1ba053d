#include "codegen/passes.h"

// Not built yet: each pass leaves the table as it is.
void OptimizeObjectTable(ObjectTable& /*objects*/) {}
void CheckAllObjects(ObjectTable& /*objects*/) {}
void ResolveObjectTypes(ObjectTable& /*objects*/) {}
void MergeAliasObjects(ObjectTable& /*objects*/) {}
