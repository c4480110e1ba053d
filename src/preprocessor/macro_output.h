// The macro output files: the lines generated from the [Macros] parts, and the
// expansions made inside statements. Written for the user only; nothing reads them back.
#pragma once

#include <string>
#include <vector>

// Writes one [Macros] part to the macro output file: the first write of a run
// creates the file (written aside and put in place whole), every later one
// appends with a part header. The file is complete after every part, before the
// console announces it. Returns 1; a part that cannot be written ends the run
// with 8 and leaves the file as it was before that part.
int WriteMacroOutput(const std::vector<std::string>& lines, int part);

// Writes the expanded-functions file from `texts`, replacing the old one. Returns 1.
int WriteExpandedFunctions(const std::vector<std::string>& texts);

// Writes ExpandedFunctions when it holds anything; returns 1.
int FlushExpandedFunctions();

// Whether the macro output file has been created in this run.
bool MacroOutputStartedInRun();
// Forgets that it has: the next part written starts a new file. Part of the state reset.
void ResetMacroOutputState();
