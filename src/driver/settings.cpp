/*
 * Defines the global settings, with default temporary file names, performance values, ports and
 * the developer password, plus the shared console-redirect state.
 */
#include "driver/settings.h"

SCompilerSettings::SCompilerSettings()
    : assignmentTableFile("tmpAssign.txt"),
      macroOutFile("tmpMacroOut.txt"),
      macroFuncOutFile("tmpMacroFuncOut.txt"),
      performance{"20", "250", "15", "60000"},
      ports{"4806", "4807", "4809", "502"},
      developerPassword("develop") {}

SCompilerSettings Settings;
std::string LineEnd;
std::ofstream RedirectStream;
std::streambuf* SavedConsoleBuffer = nullptr;
