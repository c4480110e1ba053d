// The source reader: one input file into numbered lines, through the directives
// #include, #define, #undef, #ifdef, #ifndef, #endif and #break_if_older_version,
// with statements joined over continuation marks and open brace blocks.
#pragma once

#include <string>
#include <vector>

#include "program/line_table.h"

// What is being read; only the text in front of some error messages, and the
// joining of brace blocks, depend on it.
enum ESourceMode {
  SourceEsfExport = 0,    // tab-separated data, with the files it includes: no brace
                          // joining, no brace balance check
  SourceProgram = 1,      // the program file and every file included by it or by a library
  SourceMacroLibrary = 2  // a macro library: errors name the library
};

// Appends the lines of workDir + fileName to `lines`, one LineTable entry per line
// and one LineLengths entry per physical line. Never clears the outputs; ends the
// run through the error exits on every error.
void ReadSourceFile(std::vector<std::string>& lines, const std::string& fileName, LineTable& table,
                    LineLengths& lengths, int mode);

// Net number of braces a line opens; 0 for a comment line, braces between double
// quotes do not count.
int CountBraces(const std::string& line);

// A comment line wrapped into "/*" ... "*/" so that it ends where its physical line
// ended once joined into a brace block; any other line unchanged.
std::string WrapCommentLine(const std::string& line);

// A text whose first non-blank, non-tab characters are "//".
bool IsSourceCommentLine(const std::string& text);

// Files included within each other, the program file not counted: every level keeps
// its file open, and a chain without end would exhaust the stack or the open files.
constexpr int IncludeDepthLimit = 64;

// What the reads of one run may produce together: the program, the ESF export and
// the macro libraries with all the files they include. Files that include one another
// twice double the text at every level without any of them being large, and the same
// library may be named again and again, so the bound is on the run, not on one file.
// A line counts its bytes with its line end. A program the controller can hold (65,364
// objects) stays far below both bounds; a million comment lines still fit, and so
// does a statement of 40 MB on one line, which the statement check refuses itself.
// Passing either bound ends the run with SourceTooLargeError.
constexpr long long SourceLineLimit = 1LL << 20;
constexpr long long SourceByteLimit = 64LL << 20;

// Holds the reads to other bounds than SourceLineLimit and SourceByteLimit, for the
// tests, which reach the same checks with a few kilobytes instead of 64 MiB; the
// message still names the bounds of a run.
void SetSourceReadBounds(long long lines, long long bytes);

// Forgets the files being read and what this run's reads have produced; part of the
// state reset between compiles.
void ResetSourceReaderState();
