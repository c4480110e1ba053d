/*
 * Turns the command line into program settings: DeclareOptions builds the option table, and
 * ParseOptions fills a variables_map, using a style parser that lets negative numbers through as
 * values. ApplyOptions then writes each option that is present into the global Options record and
 * into the entry's SEntryOptions, in three groups: general, file and check, then output. The order
 * matters: workDir is set in the second group, before the output group joins it to the remembered
 * input paths and to the --streamout name. The console redirect is the very last step. Invalid
 * interface, sort-key or location values end the run through ApplicationError.
 */
#include "driver/options.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iostream>
#include <sstream>
#include <vector>

#include "diagnostics/console.h"
#include "diagnostics/data_types.h"
#include "diagnostics/error_exits.h"
#include "diagnostics/error_numbers.h"
#include "diagnostics/file_identity.h"
#include "diagnostics/message_catalog.h"
#include "diagnostics/pending_files.h"
#include "driver/entry.h"
#include "language/predefined.h"
#include "output/writers.h"
#include "program/options.h"

namespace po = boost::program_options;

namespace {

// Copies the stored value only when the option was given, so a default already in the target, such
// as tmpAssign.txt for the assignment table, survives when the option is absent; as<T> throws if T
// differs from the type declared in DeclareOptions.
template <typename T>
bool Present(const po::variables_map& values, const char* name, T& value) {
  if (!values.count(name)) return false;
  value = values[name].as<T>();
  return true;
}

bool Present(const po::variables_map& values, const char* name) { return values.count(name) > 0; }

// The value is stored before it is checked, so Options.busInterface holds it even on the error
// path.
void ApplyInterface(const std::string& value) {
  Options.busInterface = value;
  if (!IsValidInterface(value))
    ApplicationError(
        InterfaceAddressError,
        TranslateGeneral("-f [--interface] erwartet IP Adresse in der Syntax NNN.NNN.NNN.NNN (NNN=0..255)"));
}

// Out-of-range values are clamped, not refused: 700 becomes 500 and -3 becomes 0.
void ApplyTimeout(int value) { Options.busTimeout = std::clamp(value, 0, 500); }

// The expected word is a setting, compared but never shown; a wrong word simply
// leaves developer mode off.
void ApplyDeveloperPassword(const std::string& value) {
  Options.developerMode = value == Options.developerPassword;
}

// The keys are stored first and then checked one by one; if maxSortColumn were 9, the list 2 -5
// would pass and 2 0 would end the run.
void ApplySortKeys(const std::vector<int>& keys) {
  Options.sortKeys = keys;
  if (!std::all_of(keys.begin(), keys.end(), IsValidSortKey))
    ApplicationError(SortColumnError,
                     TranslateGeneral("\n  Ungültige Spalte in der Adresstabelle gewählt. Erlaubt ist [-9:9]"));
}

// The controller cannot place itself at nan or inf: refused as [Location] refuses a
// value that is no number.
void RequireFiniteLocation(double value) {
  // std::isfinite refuses NaN and both infinities; the value goes through a stream so the message
  // shows it as the stream prints it, for example inf or nan.
  if (std::isfinite(value)) return;
  std::ostringstream text;
  text << value;
  ApplicationError(LocationNumberError, TranslateGeneral("Angabe einer Fliesskommazahl erwartert") + " in -l [--location]\n in >" +
                           text.str() + "<");
}

void ApplyLocation(const std::vector<double>& values, SEntryOptions& entry) {
  // Exactly two numbers are required, gathered by multitoken; index 0 becomes longitude and index
  // 1 latitude, so -l 13.4 -52.5 sets longitude 13.4 and latitude -52.5.
  if (values.size() != 2)
    ApplicationError(LocationArgumentsError, TranslateGeneral("-l [--location] erwartet 2 Argumente"));
  for (double value : values) RequireFiniteLocation(value);
  Options.longitude = values[0];
  Options.latitude = values[1];
  entry.LocationGiven = true;
}

// Orders 1 to 8 of the fixed application order.
void ApplyGeneralOptions(const po::variables_map& values, SEntryOptions& entry) {
  std::string text;
  int number = 0;
  // configGiven is read again in ApplyOutputOptions, where ConfigFileName is joined to workDir and
  // remembered as an input file.
  if (Present(values, "config", entry.ConfigFileName)) entry.configGiven = true;
  if (Present(values, "debugwebdesign")) Options.webBuildingInfo = true;
  if (Present(values, "interface", text)) ApplyInterface(text);
  if (Present(values, "oldtable")) {
    Options.oldTable = true;
    LoadOldPredefinedTable();
  }
  // Without --noLF, LineEnd is left as it is here.
  if (Present(values, "noLF")) LineEnd = "\n";
  // The name is lowered before selection, so DE and de choose the same language.
  if (Present(values, "language", text)) SelectLanguage(ToLowerAscii(text));
  if (Present(values, "timeout", number)) ApplyTimeout(number);
  // Each value is appended with push_back, so Options.ntp grows rather than being replaced.
  if (Present(values, "ntpsync", text)) Options.ntp.push_back(text);
}

// Orders 9 to 18.
void ApplyFileAndCheckOptions(const po::variables_map& values) {
  std::string text;
  std::vector<int> keys;
  // These assign straight into Options; workdir is among them so that it is already set when the
  // output group builds paths from it.
  Present(values, "workdir", Options.workDir);
  Present(values, "addresstable", Options.addressTableFile);
  Present(values, "asignmenttable", Options.assignmentTableFile);
  Present(values, "eventlog", Options.eventLogFile);
  Present(values, "debugtable", Options.debugTableFile);
  if (Present(values, "develpassword", text)) ApplyDeveloperPassword(text);
  if (Present(values, "noDupe")) Options.expressionReuse = false;
  if (Present(values, "sortaddresstable", keys)) ApplySortKeys(keys);
  Present(values, "verbose", Console.verbosity);
  if (Present(values, "nolog")) Options.lanLogging = false;
}

// Orders 19 to 25.
void ApplyOutputOptions(const po::variables_map& values, SEntryOptions& entry) {
  std::string text;
  std::vector<double> location;
  Present(values, "macroout", Options.macroOutFile);
  Present(values, "macrofuncout", Options.macroFuncOutFile);
  Present(values, "importESF", Options.esfFile);
  if (Present(values, "location", location)) ApplyLocation(location, entry);
  Present(values, "output", Options.outputFile);
  if (Present(values, "predef", Options.predefFile)) entry.predefGiven = true;
  // The inputs named here are known before any output is opened; the console file
  // is the first output, and would empty them.
  if (entry.configGiven) RememberInputFile(Options.workDir + entry.ConfigFileName);
  // Unlike config, the ESF input is tested by its stored name rather than by a flag.
  if (!Options.esfFile.empty()) RememberInputFile(Options.workDir + Options.esfFile);
  // From here on, anything written to std::cout lands in workDir plus the given name.
  if (Present(values, "streamout", text)) RedirectConsole(text);
}

// A token such as -47 or -8.5 is no option (no option has a digit for its name):
// handed on as a plain value, it becomes the next value of a multi-value option
// (--location, --sortaddresstable).
bool IsNegativeNumber(const std::string& token) {
  // -47 tests token[1], which is 4; -.5 skips the dot and tests 5; a lone -, -x and -. all fail,
  // the last because nothing follows the dot.
  if (token.size() < 2 || token[0] != '-') return false;
  const std::size_t digit = token[1] == '.' ? 2 : 1;
  return digit < token.size() && std::isdigit(static_cast<unsigned char>(token[digit]));
}

// Given to boost as the extra style parser: when the first remaining token is a negative number,
// it is taken off args and returned as an option carrying only a value and no key; otherwise the
// empty result leaves the token to the other parsers.
std::vector<po::option> NegativeNumberAsValue(std::vector<std::string>& args) {
  std::vector<po::option> result;
  if (args.empty() || !IsNegativeNumber(args.front())) return result;
  po::option value;
  value.value.push_back(args.front());
  value.original_tokens.push_back(args.front());
  result.push_back(value);
  args.erase(args.begin());
  return result;
}

}  // namespace

void DeclareOptions(po::options_description& options) {
  // Entries with po::value take an argument, while the rest are flags that Present tests by count
  // alone; a ",x" suffix adds the one-letter form. Each value type here must match the T that the
  // Apply functions pass to Present.
  options.add_options()
      ("help,h", "produce help message")
      ("config,c", po::value<std::string>(), "'arg'= name (and path) to config file: Complete Run of VantoComp")
      ("output,o", po::value<std::string>(), "'arg'= name (and path) to output file")
      ("importESF,i", po::value<std::string>(), "'arg'= name (and path) to ETS Import File (and import it)")
      ("develpassword,p", po::value<std::string>(), "'arg'= developer passxword for debugging of config file")
      ("location,l", po::value<std::vector<double>>()->multitoken(), "'arg'= LNG (as float) LAT (as float)")
      ("addresstable,a", po::value<std::string>(), "'arg'= name (and path) to adresstable file for VantoDesk")
      ("asignmenttable,t", po::value<std::string>(), "'arg'= name (and path) to asignmenttable file for VantoDesk")
      ("debugtable,d", po::value<std::string>(), "'arg'= name (and path) to debugtable file for VantoDesk")
      ("workdir,w", po::value<std::string>(), "'arg'= relative path to all file inputs and outputs")
      ("macroout,m", po::value<std::string>(), "'arg'= name (and path) to output of macro-expander")
      ("macrofuncout", po::value<std::string>(), "'arg'= name (and path) to output of macro-function-expander")
      ("eventlog,e", po::value<std::string>(), "'arg'= name (and path) to output for eventlog debugger.")
      ("timeout", po::value<int>(),
       "'arg'= Timeout between two sending messages at KNX Bus in milliseconds [0...500]")
      ("sortaddresstable,s", po::value<std::vector<int>>()->multitoken(),
       "'arg'= num1 [num2 ... numN]\n  adresstable-sorting refering to columns in the adresstable \n \t   numX > 0 "
       "sort ascending \n \t   numX < 0 sort descending")
      ("nolog", "disable LAN-Logging")
      ("oldtable,b", "use old objecttable 2.311 for constants (used only for internal regression tests)")
      ("version", "show version info")
      ("predef", po::value<std::string>(), "Write internal pre-defined variables of VantoComp")
      ("noDupe", "Developersupport for Internal Checks")
      ("verbose", po::value<int>(), "'arg'= number (verbose level)")
      ("ntpsync", po::value<std::string>(), "'arg'= 0 or 1 (1 = wait for ntp before start)")
      ("interface,f", po::value<std::string>(),
       "use IP Interface with 'arg'= IP adress (nnn.nnn.nnn.nnn) or use FT1.2 Groupmonitor with 'arg'=GM")
      ("language", po::value<std::string>(), "DE (default): German messages, USA = English messages")
      ("debugwebdesign", "show building info for websever")
      ("streamout", po::value<std::string>(), "stream compiler messages to 'arg'= name (and path) to output file")
      ("noLF", "do not generate LF in Unix-enviroments");
}

void ParseOptions(int argc, char** argv, const po::options_description& options, po::variables_map& values) {
  po::store(po::command_line_parser(argc, argv).options(options).extra_style_parser(NegativeNumberAsValue).run(),
            values);
  po::notify(values);
}

bool IsUsageRequest(int argc, const po::variables_map& values) {
  // argc <= 1 means only the program name was given.
  return Present(values, "help") || argc <= 1 || Present(values, "version");
}

void PrintUsage(const po::options_description& options, const po::variables_map& values) {
  // The full option table is printed only for --help; --version and a bare call get just the
  // banner and the usage lines.
  if (Present(values, "help")) std::cout << options << "\n";
  PrintBannerLine();
  const std::string usageName = ToLowerAscii(Console.programName);
  std::cout << TranslateGeneral(" Gebrauch: ") << usageName << " -c File [Options] " << LineEnd;
  std::cout << "            " << usageName << " -h help info     " << LineEnd;
  PrintFinalLines();
}

void ApplyOptions(const po::variables_map& values, SEntryOptions& entry) {
  ApplyGeneralOptions(values, entry);
  ApplyFileAndCheckOptions(values);
  ApplyOutputOptions(values, entry);
}

bool IsValidInterface(const std::string& value) { return value == "GM" || IsDottedQuad(value); }

// Column 0 does not exist; it was once let through here and only failed when the
// address table was sorted, long after the options.
bool IsValidSortKey(int key) {
  // If maxSortColumn were 9, keys 9 and -9 would pass, and 10, -10 and 0 would fail.
  return key != 0 && key <= Options.maxSortColumn && key >= -Options.maxSortColumn;
}

void RedirectConsole(const std::string& name) {
  // The file is opened and remembered first, and only then is std::cout switched; its previous
  // buffer survives only in SavedConsoleBuffer.
  const std::string path = Options.workDir + name;
  if (!OpenConsoleFile(path, RedirectStream)) ExitFileNotCreatable(path);
  RememberConsoleFile(path);
  SavedConsoleBuffer = std::cout.rdbuf();
  std::cout.rdbuf(RedirectStream.rdbuf());
}
