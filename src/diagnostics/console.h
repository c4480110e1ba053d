// The console of the run: the program name its closing lines show, how much it tells
// (--verbose), and where it goes while --streamout redirects it. The error exits give
// the console back and sign off with the name, so this lies with them.
#pragma once

#include <fstream>
#include <iostream>
#include <string>

struct SConsole {
  std::string programName;
  int verbosity = 0;
};

extern SConsole Console;

// Console redirect of --streamout: the file, and the console's own buffer while redirected.
extern std::ofstream RedirectStream;
extern std::streambuf* SavedConsoleBuffer;
