/*
 * Identifies files by the device and inode numbers that stat reports, so two spellings of one
 * file, such as a link or a relative path, compare equal. Input and output identities are kept in
 * separate sets, and the console redirect file is kept on its own. An output path is refused with
 * error 37 when it names a remembered input, and an input that is the console file is refused the
 * same way. ResetFileIdentities clears this shared state.
 */
#include "diagnostics/file_identity.h"

#include <sys/stat.h>

#include <set>
#include <utility>

#include "diagnostics/error_exits.h"
#include "diagnostics/message_catalog.h"

namespace {

using FileId = std::pair<dev_t, ino_t>;

std::set<FileId> InputFiles;
std::set<FileId> OutputFiles;
bool ConsoleFileKnown = false;
FileId ConsoleFile;
std::string ConsolePath;

bool IdentityOf(const std::string& path, FileId& id) {
  struct stat info;
  // When stat fails, for example for an output not yet created, nothing is remembered and no later
  // check matches that path.
  if (::stat(path.c_str(), &info) != 0) return false;
  id = {info.st_dev, info.st_ino};
  return true;
}

// A NUL byte shown as the two characters \0, so that the console shows the name whole.
std::string Printable(const std::string& name) {
  std::string shown;
  for (char c : name) shown += c == '\0' ? std::string("\\0") : std::string(1, c);
  return shown;
}

void Remember(std::set<FileId>& files, const std::string& path) {
  FileId id;
  if (IdentityOf(path, id)) files.insert(id);
}

bool Holds(const std::set<FileId>& files, const std::string& path) {
  FileId id;
  return IdentityOf(path, id) && files.count(id) != 0;
}

bool IsConsoleFile(const std::string& path) {
  FileId id;
  // ConsoleFileKnown guards against a stale ConsoleFile left behind by a failed stat or a reset.
  return ConsoleFileKnown && IdentityOf(path, id) && id == ConsoleFile;
}

}  // namespace

void RememberInputFile(const std::string& path) {
  Remember(InputFiles, path);
  // Its text waits until the run ends; a file the run reads never takes its place.
  if (IsConsoleFile(path)) RefuseOutputOverInput(path);
}

bool IsInputFile(const std::string& path) { return Holds(InputFiles, path); }

void RememberConsoleFile(const std::string& path) {
  ConsolePath = path;
  // If the console file cannot be stat'ed, no input will ever count as the console file.
  ConsoleFileKnown = IdentityOf(path, ConsoleFile);
}

const std::string& ConsoleFileName() { return ConsolePath; }

void RememberOutputFile(const std::string& path) { Remember(OutputFiles, path); }

bool IsOutputFile(const std::string& path) { return Holds(OutputFiles, path); }

void CheckOutputPath(const std::string& path) {
  // This check must come before any stat, because c_str() would cut the name at the NUL and stat a
  // different path.
  if (path.find('\0') != std::string::npos)
    ApplicationError(NulInFileNameError,
                     TranslateOutput("Dateiname enthält ein NUL-Zeichen: >") + Printable(path) + "<");
  if (IsInputFile(path)) RefuseOutputOverInput(path);
}

void RefuseOutputOverInput(const std::string& path) {
  ApplicationError(OutputOverInputError,
                   TranslateOutput("Ausgabedatei ist zugleich Eingabedatei und würde sie überschreiben: \"") +
                       path + "\"");
}

void ResetFileIdentities() {
  InputFiles.clear();
  OutputFiles.clear();
  ConsoleFileKnown = false;
  ConsolePath.clear();
}
