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
// and gives them negative line numbers (counted on over the whole run) in `table`,
// the line table of the kept lines. Returns 1 when it inserted, 0 with nothing to
// insert or without a code section; a plain header repeated by the lines ends the
// run (94), a code-section header on the last line (85).
// Outside a walk of the [Macros] parts the lines, `table` and the section table are
// brought up to date at once. During a walk (NextMacrosBlock) the insertion costs
// only the lines inserted: the lines, `table` and the section table stay as the walk
// found them until it ends, and the walk reads the parts as they stand. The result
// is the same as inserting part by part.
int InsertMacroExpansion(const std::vector<std::string>& generated, LineTable& table);

// One [Macros] part as NextMacrosBlock hands it out.
struct SMacrosBlock {
  std::vector<std::string> lines;  // one per line of the part; comment and blank lines are empty
  int part = 0;                    // 0 for [Macros] itself, n for the n-th #addto part handed out
  SLineRef header;                 // the header line; a generated one has a negative number
  bool hasLines = false;           // false for a header on the last line, which leaves an empty part
  SLineRef firstLine;              // the part's first line, when it has one
};

// Walks the [Macros] parts: [Macros] itself first, then the #addto parts, each once,
// in the order of the lines as the insertions made during the walk leave them, so
// that a part an expansion inserts in front of the parts still to come is handed out
// before them. Returns false when no part is left; the expansions inserted during the
// walk are then in the lines and numbered in `table` (the table the insertions got).
bool NextMacrosBlock(SMacrosBlock& block, LineTable& table);

// The next part of [WebServer]; state starts at -1. Appends the part's lines to
// block and returns the index of its first line, or 0 when there is no further part.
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
