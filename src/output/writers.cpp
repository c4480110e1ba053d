#include "output/writers.h"

#include <iostream>
#include <map>

#include "diagnostics/console.h"
#include "diagnostics/error_exits.h"
#include "diagnostics/message_catalog.h"
#include "diagnostics/pending_files.h"
#include "program/options.h"

namespace {
// The path each open output stream was opened under, so that a write that fails
// names its file.
std::map<const std::ostream*, std::string> OutputPaths;
}  // namespace

void AnnounceWrittenFile(const std::string& name) {
  NoteAnnouncedFile(Options.workDir + name, name);
  std::cout << " " << TranslateOutput("Datei: ") << "\"" << name << "\"" << TranslateOutput(" wurde geschrieben");
}

bool OpenUnannouncedOutputFile(const std::string& name, std::ofstream& stream) {
  const std::string path = Options.workDir + name;
  if (!OpenPendingFile(path, stream)) return false;
  OutputPaths[&stream] = path;
  return true;
}

void OpenOutputFile(const std::string& name, std::ofstream& stream, int mode) {
  if (!OpenUnannouncedOutputFile(name, stream)) ExitFileNotCreatable(Options.workDir + name);
  if (mode == 0) {
    stream << "#" << LineEnd << "# Eib-Configuration by " << Console.programName << " " << Options.versionText
           << LineEnd << "#" << LineEnd;
  }
  AnnounceWrittenFile(name);
  std::cout << LineEnd;
  stream.flush();
}

namespace {

// A stream that was never opened has no name to show.
[[noreturn]] void ExitStreamNotWritable(const std::ostream& stream) {
  const auto path = OutputPaths.find(&stream);
  if (path != OutputPaths.end()) ExitFileNotCreatable(path->second);
  ExitFileNotWritable();
}

}  // namespace

void RequireOpenStream(const std::ostream& stream) {
  // Any other stream (a string stream in the tests, say) is always open.
  const auto* file = dynamic_cast<const std::filebuf*>(stream.rdbuf());
  if (stream.rdbuf() == nullptr || (file != nullptr && !file->is_open())) ExitStreamNotWritable(stream);
}

void FinishOutputFile(std::ostream& stream) {
  stream.flush();
  if (!stream) ExitStreamNotWritable(stream);
}

void CloseOutputFile(const std::string& name, std::ofstream& stream) {
  if (!CommitPendingFile(Options.workDir + name, stream)) ExitStreamNotWritable(stream);
  OutputPaths.erase(&stream);
}
