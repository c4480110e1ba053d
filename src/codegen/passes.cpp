#include "codegen/passes.h"

// Not built yet: each pass leaves the table as it is.
void OptimizeObjectTable(ObjectTable& /*objects*/) {}
void CheckAllObjects(ObjectTable& /*objects*/) {}
void ResolveObjectTypes(ObjectTable& /*objects*/) {}
// Not built yet apart from the final numbering that the writers read.
void MergeAliasObjects(ObjectTable& objects) {
  ObjectIndexMap.clear();
  for (std::size_t i = 0; i < objects.size(); ++i) ObjectIndexMap[objects[i]] = static_cast<int>(i);
}
