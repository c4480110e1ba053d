// The [InitGA] section: group addresses read at controller start, with optional types.
#pragma once

#include "codegen/object_table.h"

// 2 when the section has no entry (or is missing), 1 otherwise.
int ReadInitGaSection(ObjectTable& objects);
