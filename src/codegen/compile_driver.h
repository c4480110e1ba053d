// The statement compile driver: compiles generated definition lines and the code
// section of the program into the object table.
#pragma once

#include <string>
#include <vector>

#include "codegen/object_table.h"
#include "preprocessor/line_table.h"

// Compiles lines the compiler generates itself (the predefined definitions, the
// definitions of the ESF import) in the phase the caller has set.
void CompileInternalLines(const std::vector<std::string>& lines, ObjectTable& objects);

// Compiles the code section [Vanto] and its #addto parts, statement by statement.
// Returns 0 when the program has no plain [Vanto] header, 1 otherwise.
int CompileProgram(const std::vector<std::string>& programLines, ObjectTable& objects, LineTable lineTable,
                   const LineLengths& lineLengths);
