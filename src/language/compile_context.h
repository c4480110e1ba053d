// The compile context: the one record of compile state that the stages share
// without passing it around (statement position, compile phase, macro nesting,
// object counts).
#pragma once

#include <string>

#include "language/language_tables.h"

// Which kind of text the code generator is compiling, in the order a run passes
// through the phases: 0, 3, (4), 1, with 2 inside in-statement macro expansions.
enum CompilePhase {
  PhaseStart = 0,           // before the entry runs; nothing is compiled
  PhaseProgram = 1,         // the macro stage, the code section, web pages, version line
  PhaseMacroExpansion = 2,  // lines of a macro expansion met inside a statement
  PhasePredefined = 3,      // the predefined definition lines
  PhaseImport = 4,          // the ESF import and its generated definition lines
};

struct SCompileContext {
  // Building the record builds the language tables; the record never reads it.
  LanguageTables languageTables;
  int currentLine = 0;                // LineTable line of the statement, sign removed
  bool currentLineFromMacro = false;  // that line number was negative
  std::string currentFile;            // LineTable file of the statement
  int macroLineCount = 0;             // lines produced by the last [Macros] part
  int currentLineIndex = 0;           // position of the line within its section part
  int phase = PhaseStart;             // a CompilePhase
  int macroDepth = 0;                 // open in-statement macro expansions
  int objectCountAfterImport = 0;     // object table size after predefined lines and import
};

extern SCompileContext CompileContext;

// The block of objects compiled after the web pages, [begin, end) in the object
// table; set by the entry, moved and rewritten by the optimiser.
extern int LateObjectsBegin;
extern int LateObjectsEnd;

// The compile state of the language layer as before a compile: CompileContext, the
// late-object bounds, DummyVariableCounter, and the predefined module back in its
// start-up state (imported definition lines and #define symbols gone). Part of the
// state reset; the compiler never calls it during a run.
void ResetLanguageState();
