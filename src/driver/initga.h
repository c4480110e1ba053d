// The [InitGA] section: group addresses read at controller start, with optional types.
#pragma once

#include <string>

#include "codegen/object_table.h"

// Marks the group address of every entry for reading at controller start and applies
// an entry's type to the object through which the program reads that address.
// A line without a quoted name, or a name no group address carries, ends the run
// with 86; an unknown type name with 18; a type the reading object refuses with 12.
// 2 when the section has no entry (or is missing), 1 otherwise.
int ReadInitGaSection(ObjectTable& objects);

