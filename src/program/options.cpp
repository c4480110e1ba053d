/*
 * Defines the run's single options object and the line end of written files.
 */
#include "program/options.h"

SCompilerOptions::SCompilerOptions()
    : assignmentTableFile("tmpAssign.txt"),
      macroOutFile("tmpMacroOut.txt"),
      macroFuncOutFile("tmpMacroFuncOut.txt"),
      developerPassword("develop") {}

SCompilerOptions Options;
std::string LineEnd;
