// The section table of the program file: where each bracketed section and each of
// its "#addto" parts lies in the preprocessed lines, and the services that read
// single parts (file names, macro libraries, the [Macros] and [WebServer] blocks).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "program/line_table.h"

// Positions in the program lines: the line right after the part's header, and the
// line that ends the part (not part of it) or the number of lines.
struct SectionRange {
  int firstLine = 0;
  int endLine = 0;
};

// Part key ("Vanto", or "Vanto_0", "Vanto_1", ... for the #addto parts) to its lines.
extern std::map<std::string, SectionRange> SectionTable;
// Part key to the index of the part's first line (its header's index plus 1).
extern std::map<std::string, int> SectionStartLines;
// Section name to the number of its #addto parts; every known name once split.
extern std::map<std::string, int> AddtoCounters;

// Takes the program lines and indexes the parts of every known section in them;
// the splitter keeps the lines from then on (SectionLines), as the readers of
// single parts and the [Macros] insertions work on them. Returns 1. A repeated
// plain header ends the run (94).
int SplitSections(std::vector<std::string> lines);

// The program lines as the last split and the insertions since have left them.
const std::vector<std::string>& SectionLines();

// Inserts the lines generated from one [Macros] part at the end of the code section
// of the kept lines and gives them negative line numbers in `table` (the line table
// of those lines), counted on over the whole run; the parts are moved, or split
// again where a generated line heads or ends a part. Returns 1 when it inserted, 0
// with nothing to insert or without a code section.
// During a walk of the [Macros] parts with NextMacrosBlock, the lines of a part
// that a later part's expansion will follow wait, and all go in with the last
// part's insertion (or when the walk ends): until then the lines, `table` and the
// section table stay as they are, and the parts still to be read are unchanged.
// The result is the same as inserting part by part.
int InsertMacroExpansion(const std::vector<std::string>& generated, LineTable& table);

// The next part of [Macros] / [WebServer]; state starts at -1. Appends the part's lines
// to block and returns the index of its first line, or 0 when there is no further part.
// The [Macros] block has comment and blank lines replaced by empty strings. When the
// [Macros] parts are through, the expansions still waiting go in, numbered in `table`.
int NextMacrosBlock(std::vector<std::string>& block, int& state, LineTable& table);
int NextWebServerBlock(std::vector<std::string>& block, int& state);

// The file named by [ETS-ESF], [ShowETSAdresses] or [Output]; empty when none.
std::string GetEsfFileName();
std::string GetAddressTableFileName();
std::string GetOutputFileName();

// Appends the library names of [MacroLibs]; 1 when the section exists, else 0.
int ReadMacroLibsSection(std::vector<std::string>& libraryNames);

// The parts of section `name` in the order they are read: the plain part, then the
// #addto parts. False (parts unchanged) when the section has no plain part.
bool GetSectionParts(const std::string& name, std::vector<SectionRange>& parts);

// The lines of one part, by key; false (lines unchanged) when there is no such part.
bool GetPartLines(const std::string& key, std::vector<std::string>& lines);

// Line filters shared by the section readers.
bool IsCommentLine(const std::string& line);  // "//..." or "/*...*/..." from the first character
bool IsIgnoredLine(const std::string& line);  // empty, blanks, or comments followed by blanks only

// Empties the three tables, the kept lines and the count of macro-generated lines,
// so that a new program can be split from scratch.
void ClearSectionTables();
