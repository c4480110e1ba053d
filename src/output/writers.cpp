#include "output/writers.h"

#include <iostream>

#include "diagnostics/error_exits.h"
#include "diagnostics/message_catalog.h"
#include "diagnostics/pending_files.h"
#include "driver/settings.h"

namespace {
constexpr int FileNotCreatable = 8;
}

void ExitFileNotCreatable(const std::string& path) {
  std::cout << TranslateOutput("Datei: ") << path << TranslateOutput(" konnte nicht angelegt werden") << LineEnd
            << LineEnd << "EC:" << FileNotCreatable;
  ExitWithError(FileNotCreatable);
}

void AnnounceWrittenFile(const std::string& name) {
  std::cout << " " << TranslateOutput("Datei: ") << "\"" << name << "\"" << TranslateOutput(" wurde geschrieben");
}

void OpenOutputFile(const std::string& name, std::ofstream& stream, int mode) {
  const std::string path = Settings.workDir + name;
  if (!OpenPendingFile(path, stream)) ExitFileNotCreatable(path);
  if (mode == 0) {
    stream << "#" << LineEnd << "# Eib-Configuration by " << Settings.programName << " " << Settings.versionText
           << LineEnd << "#" << LineEnd;
  }
  AnnounceWrittenFile(name);
  std::cout << LineEnd;
  stream.flush();
}

namespace {

[[noreturn]] void ExitFileNotWritable() {
  std::cout << TranslateOutput("Datei") << TranslateOutput(" konnte nicht angelegt werden") << LineEnd << LineEnd
            << "EC:" << FileNotCreatable;
  ExitWithError(FileNotCreatable);
}

}  // namespace

void RequireOpenStream(const std::ostream& stream) {
  // Any other stream (a string stream in the tests, say) is always open.
  const auto* file = dynamic_cast<const std::filebuf*>(stream.rdbuf());
  if (stream.rdbuf() == nullptr || (file != nullptr && !file->is_open())) ExitFileNotWritable();
}

void FinishOutputFile(std::ostream& stream) {
  stream.flush();
  if (!stream) ExitFileNotWritable();
}

void CloseOutputFile(const std::string& name, std::ofstream& stream) {
  if (!CommitPendingFile(Settings.workDir + name, stream)) ExitFileNotWritable();
}
