#include "output/predefined_file.h"

#include <fstream>
#include <iostream>

#include "diagnostics/data_types.h"
#include "diagnostics/error_exits.h"
#include "diagnostics/error_numbers.h"
#include "driver/settings.h"
#include "output/writers.h"

namespace {

void WriteHeader(std::ofstream& file) {
  file << "#" << LineEnd << "# Eib-ETS3 Predefined Variables included in " << Settings.programName << " "
       << Settings.versionText << LineEnd << "#" << LineEnd << "# Name \t Value" << LineEnd;
}

// Name and value; whatever follows a second "=" is not part of the list.
void WriteDefinition(std::ofstream& file, const std::string& line) {
  const std::vector<std::string> pieces = SplitDroppingEmpty(line, "=");
  if (pieces.empty()) InternalError(MalformedDefinitionError);
  file << pieces[0] << "\t";
  if (pieces.size() < 2) InternalError(MalformedDefinitionError);
  file << pieces[1] << LineEnd;
}

}  // namespace

bool WritePredefinedVariables(const std::string& name, const std::vector<std::string>& lines) {
  const std::string path = Settings.workDir + name;
  std::ofstream file(path, std::ios::out | std::ios::trunc);
  if (!file.is_open()) ExitFileNotCreatable(path);
  WriteHeader(file);
  for (const std::string& line : lines) WriteDefinition(file, line);
  FinishOutputFile(file);
  AnnounceWrittenFile(name);
  file.close();
  return true;
}
