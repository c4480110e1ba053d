/*
 * Holds the one console settings object and the --streamout redirect state.
 */
#include "diagnostics/console.h"

SConsole Console;
std::ofstream RedirectStream;
std::streambuf* SavedConsoleBuffer = nullptr;
