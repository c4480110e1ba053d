// The command line: the option table, the usage output and the application of the
// options, one by one in a fixed order, to the settings and to the entry's own state.
#pragma once

#include <string>

#include <boost/program_options.hpp>

// What the options tell the program entry beyond the settings record.
struct SEntryOptions {
  bool configGiven = false;
  std::string ConfigFileName;  // the --config value
  bool LocationGiven = false;  // --location with two values: [Location] is not read
  bool predefGiven = false;    // write the predefined-variables file and stop
};

// Declares the 27 options, in the order of the help listing.
void DeclareOptions(boost::program_options::options_description& options);

// Parses, stores and notifies; the option library reports errors as exceptions.
void ParseOptions(int argc, char** argv, const boost::program_options::options_description& options,
                  boost::program_options::variables_map& values);

// --help, --version, or no argument at all.
bool IsUsageRequest(int argc, const boost::program_options::variables_map& values);

// The usage output; the option listing only for --help.
void PrintUsage(const boost::program_options::options_description& options,
                const boost::program_options::variables_map& values);

// Applies the present options in their fixed order; the last one redirects the
// console for --streamout. Option errors end the run (61, 27, 25, 8).
void ApplyOptions(const boost::program_options::variables_map& values, SEntryOptions& entry);

// A dotted quad, or "GM".
bool IsValidInterface(const std::string& value);

// An address-table column: 1 to maxSortColumn ascending, the negative descending.
bool IsValidSortKey(int key);

// Sends the console into workDir + name; a file that cannot be created ends the run (8).
void RedirectConsole(const std::string& name);
