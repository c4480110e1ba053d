// The files a run reads, known by identity (device and inode) rather than by name,
// so that no output replaces one of them under another name; and the checks every
// output name passes before its file is opened.
#pragma once

#include "diagnostics/error_numbers.h"

#include <string>

// Records a file the run reads (program, include, ESF export, macro library); a
// path that names no file is not recorded. The console file is refused (37): its
// text would replace the file at the end of the run.
void RememberInputFile(const std::string& path);

// True when path names a file that the run reads.
bool IsInputFile(const std::string& path);

// The file the console goes to (--streamout); an input that turns out to be this
// file ends the run when it is recorded.
void RememberConsoleFile(const std::string& path);
// The path of the console file as given; empty without --streamout.
const std::string& ConsoleFileName();

// Records an output file this run has written; reading it later would read the
// run's own output in place of the input it replaced.
void RememberOutputFile(const std::string& path);
bool IsOutputFile(const std::string& path);

// Ends the run before an output is opened: a name holding a NUL byte (26), which the
// system would cut short, or a file the run reads (37).
void CheckOutputPath(const std::string& path);

// Ends the run with 37: `path` is an output and an input at once.
[[noreturn]] void RefuseOutputOverInput(const std::string& path);

// Forgets every recorded file.
void ResetFileIdentities();

