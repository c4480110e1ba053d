#include "output/writers.h"

#include <iostream>

#include "diagnostics/error_exits.h"
#include "diagnostics/message_catalog.h"
#include "driver/settings.h"

void AnnounceWrittenFile(const std::string& name) {
  std::cout << " " << TranslateOutput("Datei: ") << "\"" << name << "\"" << TranslateOutput(" wurde geschrieben");
}

void OpenOutputFile(const std::string& name, std::ofstream& stream, int mode) {
  const std::string path = Settings.workDir + name;
  stream.open(path, std::ios::out | std::ios::trunc);
  if (!stream.is_open()) ExitFileNotCreatable(path);
  if (mode == 0) {
    stream << "#" << LineEnd << "# Eib-Configuration by " << Settings.programName << " " << Settings.versionText
           << LineEnd << "#" << LineEnd;
  }
  AnnounceWrittenFile(name);
  std::cout << LineEnd;
  stream.flush();
}

void RequireOpenStream(const std::ofstream& stream) {
  if (!stream.is_open()) ExitFileNotWritable();
}

void FinishOutputFile(std::ofstream& stream) {
  stream.flush();
  if (!stream) ExitFileNotWritable();
}
