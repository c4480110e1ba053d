// Error exits: print the error and end the process with its number as exit code.
#pragma once

#include "diagnostics/error_numbers.h"

#include <string>

[[noreturn]] void ExitWithError(int code);
[[noreturn]] void InternalError(int code);
[[noreturn]] void ApplicationError(int code, const std::string& message);
// A file that cannot be created: "Datei: <path> konnte nicht angelegt werden", ends
// the run with FileNotCreatableError.
[[noreturn]] void ExitFileNotCreatable(const std::string& path);
// The same for a file that was opened but could not take what was written into it;
// the message names no path.
[[noreturn]] void ExitFileNotWritable();
// Gives the console its own buffer back (so that nothing writes into the redirect
// file while the process ends) and ends the process with `code`, printing nothing;
// with 8 when the redirect file did not take every message.
[[noreturn]] void EndProcess(int code);

// Gives the console its own buffer back and closes the --streamout file. False when
// that file could not take every message (a full disk, /dev/full); standard error
// then says so, since the console file cannot.
bool GiveConsoleBack();

