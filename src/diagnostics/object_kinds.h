// The object kinds, made of the list in object_kinds.def: the enumeration
// EObjectKind and the name of each kind.
#pragma once

// Kind numbers share one 16-bit number space with the built-in function ids.
enum EObjectKind {
#define OBJECT_KIND(Name, number) Kind##Name = number,
#include "diagnostics/object_kinds.def"
#undef OBJECT_KIND
};

// Object kinds and function ids lie in 0..KindCount-1.
constexpr int KindCount = 0x10000;

// One kind of the list: its number and its name ("After" for KindAfter).
struct SObjectKindRow {
  int kind;
  const char* name;
};

// Every kind of the list, in the order of the list.
inline constexpr SObjectKindRow ObjectKindRows[] = {
#define OBJECT_KIND(Name, number) {Kind##Name, #Name},
#include "diagnostics/object_kinds.def"
#undef OBJECT_KIND
};

// The name of a kind of the list ("After" for 136); nullptr for a number that is
// no kind of the list.
const char* ObjectKindName(int kind);
