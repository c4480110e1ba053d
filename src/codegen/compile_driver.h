// The statement compile driver: compiles generated definition lines and the code
// section of the program into the object table, and reports every error met in
// a statement of the program with its file and line.
#pragma once

#include <string>
#include <vector>

#include "codegen/object_table.h"
#include "language/grammar.h"
#include "program/line_table.h"
#include "program/sections.h"

// Compiles lines the compiler generates itself (the predefined definitions, the
// definitions of the ESF import) in the phase the caller has set. A line that
// does not parse ends the run with internal error 119, a syntax error in one with
// 120; range and type errors go on to the caller.
void CompileInternalLines(const std::vector<std::string>& lines, ObjectTable& objects);

// Compiles the parts of the code section [Vanto] (the lines of `parts` in
// programLines, part after part), statement by statement. Every error in a
// statement is reported with its position and ends the run. After each
// statement, once the table holds more objects than Options.maxObjects that no
// later step takes out (CKeptObjectCount), the run ends with error 29.
void CompileProgram(const std::vector<std::string>& programLines, const std::vector<SectionRange>& parts,
                    ObjectTable& objects, const LineTable& lineTable, const LineLengths& lineLengths);

// Compiles the tree of one parsed line; creates object 0 first when the table is
// empty. The line the tree was parsed from must still live. A line the parser
// refused as nested too deep or too large throws CSyntaxError 19 or 20 (as
// RefuseTooDeepNesting and RefuseTooLargeStatement) and compiles nothing.
void CompileTree(const NVantoComp::SParseResult& parsed, ObjectTable& objects);

// True while CompileInternalLines runs: the statements come from the compiler,
// not from the user.
bool CompilingGeneratedLines();
