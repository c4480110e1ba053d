/*
 * Turns an object kind number into its enumerator's name as text; an unlisted number gives null.
 */
#include "language/object_kinds.h"

const char* ObjectKindName(int kind) {
  switch (kind) {
#define OBJECT_KIND(Name, number) \
  case Kind##Name:                \
    return #Name;
#include "language/object_kinds.def"
#undef OBJECT_KIND
    default:
      return nullptr;
  }
}
