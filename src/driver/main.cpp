// VantoComp: compiles a Vanto program into the file the controller loads.
#include <exception>
#include <iostream>

#include <boost/program_options.hpp>

#include "driver/entry.h"
#include "driver/options.h"
#include "diagnostics/error_exits.h"
#include "program/options.h"

namespace {

enum EOptionPhase { UsageShown, OptionsApplied };

// Declares, parses and applies the options and prints the banner. The option
// library reports an unknown option or a value it cannot convert as an exception.
EOptionPhase RunOptionPhase(int argc, char** argv, SEntryOptions& entry) {
  boost::program_options::options_description options("Options", 80);
  boost::program_options::variables_map values;
  DeclareOptions(options);
  ParseOptions(argc, argv, options, values);
  if (IsUsageRequest(argc, values)) {
    PrintUsage(options, values);
    return UsageShown;
  }
  ApplyOptions(values, entry);
  PrintBanner();
  return OptionsApplied;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef __AFL_HAVE_MANUAL_CONTROL
  // A fuzzing build (scripts/fuzz.sh) forks every run from here, after the tables
  // of the static initialisation are built, instead of building them for each run.
  __AFL_INIT();
#endif
  SetStartupValues();
  SEntryOptions entry;
  try {
    if (RunOptionPhase(argc, argv, entry) == UsageShown) return RestoreConsole() ? 0 : ConsoleNotWritableError;
  } catch (const std::exception& error) {
    std::cout << error.what() << LineEnd << " EC:" << LibraryExceptionError;
    RestoreConsole();
    return LibraryExceptionError;
  }
  return RunGuarded([&entry] { return RunCompileSequence(entry); });
}
