// For death tests of the writers: the child's console goes into a file, which the
// parent reads once the child has ended. The error exit gives the console its own
// buffer back before the process ends, just as after --streamout.
#pragma once

#include <fstream>
#include <iostream>
#include <string>

#include "driver/settings.h"

inline void RedirectConsoleInto(const std::string& path) {
  static std::ofstream file;
  file.open(path, std::ios::out | std::ios::trunc);
  SavedConsoleBuffer = std::cout.rdbuf(file.rdbuf());
}
