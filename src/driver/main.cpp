// VantoComp: compiles a Vanto program into the file the controller loads.
#include <exception>
#include <iostream>

#include <boost/program_options.hpp>

#include "diagnostics/error_exits.h"
#include "diagnostics/exceptions.h"
#include "driver/entry.h"
#include "driver/options.h"
#include "driver/settings.h"

namespace {

// A standard-library exception that reaches the entry (in the option phase: the
// option library reporting an unknown option or a value it cannot convert).
constexpr int LibraryExceptionError = 21;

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

// Every stage reports its own errors; an exception that still reaches the entry
// ends the run with a message and an error code instead of an abort.
template <typename Diagnostic>
[[noreturn]] void ExitWithDiagnostic(const Diagnostic& error) {
  std::cout << LineEnd << error.message << LineEnd << " EC:" << error.id;
  ExitWithError(error.id);
}

int RunCompileSequenceGuarded(const SEntryOptions& entry) {
  try {
    return RunCompileSequence(entry);
  } catch (const std::exception& error) {
    std::cout << LineEnd << error.what() << LineEnd << " EC:" << LibraryExceptionError;
    ExitWithError(LibraryExceptionError);
  } catch (const NMeldungen::CSyntaxError& error) {
    ExitWithDiagnostic(error);
  } catch (const NMeldungen::CRuntimeError& error) {
    ExitWithDiagnostic(error);
  } catch (const NMeldungen::CWarnung& error) {
    ExitWithDiagnostic(error);
  } catch (const NMeldungen::CMakroError& error) {
    ExitWithDiagnostic(error);
  }
}

}  // namespace

int main(int argc, char** argv) {
  SetStartupValues();
  SEntryOptions entry;
  try {
    if (RunOptionPhase(argc, argv, entry) == UsageShown) {
      RestoreConsole();
      return 0;
    }
  } catch (const std::exception& error) {
    std::cout << error.what() << LineEnd << " EC:" << LibraryExceptionError;
    RestoreConsole();
    return LibraryExceptionError;
  }
  return RunCompileSequenceGuarded(entry);
}
