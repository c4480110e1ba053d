/*
 * Writes the predefined-variables list as a comment header followed by one name-tab-value line per
 * entry, either into a given stream or into a file in the work directory. The file version opens
 * the file unannounced, writes through the stream version, finishes and closes it, and only then
 * announces it on the console.
 */
#include "output/predefined_file.h"

#include <fstream>
#include <iostream>

#include "diagnostics/console.h"
#include "diagnostics/data_types.h"
#include "diagnostics/error_exits.h"
#include "diagnostics/error_numbers.h"
#include "output/writers.h"
#include "program/options.h"

namespace {

void WriteHeader(std::ostream& file) {
  file << "#" << LineEnd << "# Eib-ETS3 Predefined Variables included in " << Console.programName << " "
       << Options.versionText << LineEnd << "#" << LineEnd << "# Name \t Value" << LineEnd;
}

// Name and value; whatever follows a second "=" is not part of the list.
void WriteDefinition(std::ostream& file, const std::string& line) {
  const std::vector<std::string> pieces = SplitDroppingEmpty(line, "=");
  if (pieces.empty()) InternalError(MalformedDefinitionError);
  // The name is written before the value is checked, so for an entry such as "x" the tab is
  // already in the stream when the internal error ends the run.
  file << pieces[0] << "\t";
  if (pieces.size() < 2) InternalError(MalformedDefinitionError);
  file << pieces[1] << LineEnd;
}

}  // namespace

void WritePredefinedVariables(std::ostream& stream, const std::vector<std::string>& lines) {
  WriteHeader(stream);
  for (const std::string& line : lines) WriteDefinition(stream, line);
}

bool WritePredefinedVariables(const std::string& name, const std::vector<std::string>& lines) {
  // The full path serves only the message of the failed-creation exit.
  const std::string path = Options.workDir + name;
  std::ofstream file;
  if (!OpenUnannouncedOutputFile(name, file)) ExitFileNotCreatable(path);
  WritePredefinedVariables(file, lines);
  FinishOutputFile(file);
  CloseOutputFile(name, file);
  // Announced only after closing, so the console names a file that is already complete.
  AnnounceWrittenFile(name);
  return true;
}
