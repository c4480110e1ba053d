// Macro libraries, macro definitions and macro expansion.
//
// A macro is a named, parameterised group of program lines, defined between
// ":begin" and ":end" in the libraries listed in [MacroLibs]. Calls are expanded
// on two roads: the lines of the [Macros] parts (ExpandMacroCalls, before the
// code section is compiled) and calls inside statements (ExpandAllMacros, made
// by the code generator while it compiles).
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "diagnostics/error_numbers.h"
#include "program/line_table.h"
#include "program/sections.h"

// One macro definition; a plain value type.
struct SMacro {
  std::string name;
  std::string libraryFile;              // as listed in [MacroLibs], without the working directory
  std::vector<SLineRef> lineRefs;       // one entry more than body: the library lines up to ":end"
  std::vector<std::string> body;        // ":return" lines hold the text after the keyword
  int returnIndex = -1;                 // the return line; -1 for an empty body
  std::vector<std::string> arguments;   // formal argument names in header order
  std::vector<std::string> localVariables;  // each ends in "@"

  // Stores body and returnIndex, parses the header into name and arguments and the
  // ":var" declarations into localVariables; returns the name. Throws CMakroError.
  std::string ParseMacroHeader(const std::vector<std::string>& body, const std::string& header,
                               int returnIndex, const std::vector<std::string>& localLines);

  // The actual arguments of a call of this macro in `line`; `found` tells whether
  // the line calls this macro. Throws CMakroError 42 when the second piece is no "(".
  std::vector<std::string> SplitMacroArguments(const std::string& line, bool& found) const;

  // The generated lines (one per body line) when `line` calls this macro, else none.
  // Throws CMakroError 42 or 43.
  std::vector<std::string> ExpandMacrosInLine(const std::string& line) const;
};

// Macro name -> definition, in byte-wise name order; filled once by RunMacroStage.
extern std::map<std::string, SMacro> MacroTable;
// Texts of the expansions made inside statements, for the expanded-functions file.
extern std::vector<std::string> ExpandedFunctions;
// A generated line that stands for an empty actual argument: "__EMPTY()".
extern std::string EmptyMacroArgument;
// Numbers the local variables of every expansion, shared by both roads.
extern int LocalVariableCounter;

// Expansions of statements nested deeper than this are taken for a macro that
// calls itself, directly or through other macros. The same holds for [Macros] parts
// that expansions insert: a part headed by a line that the expansion of another part
// generated is one generation below that part, and a call in a part this many
// generations below the part written in the program (the expansion after this many
// in the chain) ends the run with 80.
constexpr int MacroNestingLimit = 64;

// The most text that the expansions of one statement may generate: those of one
// [Macros] call line, or of one macro call met in a statement together with every
// expansion of the calls in its lines (which may double at each level). It is
// StatementTextPerObject characters for each object the controller holds
// (Options.maxObjects), sixteen times the two characters an operand takes at
// least: about two million, far more than a statement whose objects fit needs.
// Passing it ends the run with error 20 (StatementTooLargeError) while the text
// is being built, before its memory is spent.
// All [Macros] parts of a run together are held to the same limit, counting each
// generated line with its line end as the macro output file holds it: parts that
// insert parts could otherwise generate without end. The expansions inside all
// statements of a run together are held to what the reads of a run may produce
// (SourceLineLimit lines, SourceByteLimit bytes with line ends), as each keeps its
// lines for the expanded-functions file.
constexpr std::size_t StatementTextPerObject = 32;
std::size_t StatementTextLimit();

// The preprocessor's compile state as before a compile: the macro table, the
// expanded functions, the line origins, the local-variable counter, the macro
// output file not yet started and the source reader's state. Part of the state
// reset; the compiler never calls it during a run.
void ResetPreprocessorState();

// Loads every library named in `libraryNames` into MacroTable. Returns 0 for an
// empty list, 1 otherwise; every error ends the run.
int RunMacroStage(const std::vector<std::string>& libraryNames);

// Reads the definitions among one library's lines into `table`; returns 1.
// Throws CMakroError, ends the run with error 45 on a duplicate name.
int ReadMacroDefinitions(const std::vector<std::string>& lines, std::map<std::string, SMacro>& table,
                         const std::string& libraryName, const LineTable& lineTable);

// Expands every line of one [Macros] part into `expanded` and writes the part to
// the macro output file under the block's part number. Returns 1; every error ends
// the run: a call line whose lines pass StatementTextLimit, alone or with all lines
// the [Macros] parts generated before, with 20; a call in a part too many
// generations below a written one with 80. The errors of a part written in the
// program name its line (counted from the block's first line); those of a generated
// part the written call line whose expansion began the chain that made it.
int ExpandMacroCalls(const SMacrosBlock& block, std::vector<std::string>& expanded);

// Expands a call met inside a statement with the first macro (in MacroTable order)
// that produces lines: appends them to `generated`, sets `returnIndex` and returns
// true; false (nothing changed) when no macro expands it. `position` is the calling
// statement's line and file. Every error ends the run, but one: when the lines that
// a call made outside any expansion (macroDepth 0) and the calls made while its
// lines are compiled generate together pass StatementTextLimit, it throws
// NMeldungen::CRuntimeError 20 for the compile driver to report with the statement.
bool ExpandAllMacros(const std::string& callText, std::vector<std::string>& generated,
                     const SLineRef& position, int& returnIndex);

// The origin text of a macro-generated line (negative LineTable number): the macro,
// the line of its library, the body line and what it became, then for a line of a
// [Macros] part the part's position. Generated lines are numbered -1, -2, ... in
// the order of generation over the run.
std::string MacroLineOrigin(int line);
// The number of lines generated so far in the run.
std::size_t MacroLineOriginCount();

// True when `text`, trimmed at both ends, is EmptyMacroArgument.
bool IsEmptyMacroArgument(std::string text);

// Records the text of an expansion made inside a statement.
void AddExpandedFunction(const std::string& text);
