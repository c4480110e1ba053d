// The tables that let the editor VantoDesk relate what the controller reports back
// to the program: debug table, event-log table and assignment table. The file is
// opened (and announced) by OpenOutputFile; each writer walks the final object table
// once. A stream that is not open ends the run with 8.
#pragma once

#include <ostream>

#include "codegen/object_table.h"

// One line per comobject and per input object: its name and its table index.
void WriteDebugTable(const ObjectTable& objects, std::ostream& stream);

// One line per object with an expression text, then the controller's own event sources.
void WriteEventLogTable(const ObjectTable& objects, std::ostream& stream);

// One entry per input object, all on one line: address number, name and type.
// An address read twice ends the run with 103, one read with two bit lengths with 104.
void WriteAssignmentTable(const ObjectTable& objects, std::ostream& stream);
