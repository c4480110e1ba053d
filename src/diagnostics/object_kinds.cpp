/*
 * Turns a kind number into its name, with one switch case per entry of object_kinds.def.
 */
#include "diagnostics/object_kinds.h"

const char* ObjectKindName(int kind) {
  switch (kind) {
#define OBJECT_KIND(Name, number) \
  case Kind##Name:                \
    return #Name;
#include "diagnostics/object_kinds.def"
#undef OBJECT_KIND
    default:
      return nullptr;
  }
}
