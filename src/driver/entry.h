// The program entry's own pieces: start-up values, banner, closing texts and the
// fixed compile sequence that calls every stage once.
#pragma once

#include <functional>
#include <string>

#include "diagnostics/error_numbers.h"
#include "driver/options.h"

// Two fixed lines printed after the final line of the usage output and of a normal end.
extern std::string ClosingNotice;

// Start-up values, set before any option is looked at; selects German messages.
void SetStartupValues();

// The framed line with program name and version, standing alone between empty lines.
void PrintBannerLine();

// The banner line and the disclaimer, printed once the options are applied.
void PrintBanner();

// "<program> wurde ohne Fehler beendet." and the closing notice.
void PrintFinalLines();

// Gives the console its own buffer back and closes the --streamout file, if any.
// False when that file could not take every message (said on standard error).
bool RestoreConsole();

// Runs the compile from the predefined lines to the output files; returns the exit
// code of a run that ends normally: 0, or 8 when the --streamout file could not take
// the messages. Every error ends the process on the spot.
int RunCompileSequence(const SEntryOptions& entry);

// Runs the compile sequence (or the stage given in its place). Every stage reports its
// own errors; an exception that still gets out ends the run with its text and an error
// code instead of an abort (21 for the standard library's, the diagnostic's own number
// otherwise), the console given back its own buffer.
int RunGuarded(const std::function<int()>& stage);
