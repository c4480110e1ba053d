// The statement compile driver: compiles generated definition lines and the code
// section of the program into the object table, and reports every error met in
// a statement of the program with its file and line.
#pragma once

#include <string>
#include <vector>

#include "codegen/object_table.h"
#include "language/grammar.h"
#include "program/line_table.h"

// Compiles lines the compiler generates itself (the predefined definitions, the
// definitions of the ESF import) in the phase the caller has set. A line that
// does not parse ends the run with internal error 119, a syntax error in one with
// 120; range and type errors go on to the caller.
void CompileInternalLines(const std::vector<std::string>& lines, ObjectTable& objects);

// Compiles the code section [Vanto] and its #addto parts, statement by statement.
// Returns 0 when the program has no plain [Vanto] header, 1 otherwise. Every
// error in a statement is reported with its position and ends the run.
int CompileProgram(const std::vector<std::string>& programLines, ObjectTable& objects, LineTable lineTable,
                   const LineLengths& lineLengths);

// Compiles the tree of one parsed line; creates object 0 first when the table is
// empty. The line the tree was parsed from must still live.
void CompileTree(const NVantoComp::SParseResult& parsed, ObjectTable& objects);

// True while CompileInternalLines runs: the statements come from the compiler,
// not from the user.
bool CompilingGeneratedLines();
