// The [ModBusTCP] section.
#pragma once

#include <string>

#include "codegen/object_table.h"
#include "diagnostics/data_types.h"

// Appends eight values per entry line to Configuration.modBusTcp: the IP address, three
// byte values, a real number, and the group address as "\t0x" with its number, its
// calculation type and its bit length. Each value is a literal or a variable defined
// with a constant of the position's type. Errors end the run: 108 IP address,
// 109 byte value, 110 real number, 111 no group address (also a line of fewer than
// six values), 112 a malformed group address or one without a type. Returns 1.
int ReadModBusTcpSection(const ObjectTable& objects);
