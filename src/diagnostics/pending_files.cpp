#include "diagnostics/pending_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "diagnostics/file_identity.h"

namespace {

struct SPendingFile {
  std::string temporary;  // written in place of the file
  std::string target;     // the file it replaces: the path, or the file a link points to
};

// Final path -> its pending file. Committed files leave the map; whatever is left
// when the process ends on an error is removed.
std::map<std::string, SPendingFile> PendingFiles;

bool TemporariesRefused = false;

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The file the name stands for: a symbolic link is followed, so that the file it
// points to is replaced and the link stays. Empty when the path must be written
// directly (it exists as something other than a regular file, or a link points
// nowhere).
std::string RenameTarget(const std::string& path) {
  struct stat linkInfo;
  if (::lstat(path.c_str(), &linkInfo) != 0) return path;
  if (S_ISREG(linkInfo.st_mode)) return path;
  if (!S_ISLNK(linkInfo.st_mode)) return std::string();
  struct stat targetInfo;
  if (::stat(path.c_str(), &targetInfo) != 0 || !S_ISREG(targetInfo.st_mode)) return std::string();
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved) == nullptr) return std::string();
  return resolved;
}

// The permissions a file opened for writing would have had: those of the file it
// replaces, or the usual ones of a new file.
mode_t NewFileMode(const std::string& target) {
  struct stat info;
  if (::stat(target.c_str(), &info) == 0) return info.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Creates a new temporary file beside target; empty when the folder takes none.
std::string CreateTemporary(const std::string& target) {
  if (TemporariesRefused) return std::string();
  std::string name = FolderOf(target) + ".vantocomp-XXXXXX";
  std::vector<char> buffer(name.begin(), name.end());
  buffer.push_back('\0');
  const int fd = ::mkstemp(buffer.data());
  if (fd < 0) return std::string();
  ::fchmod(fd, NewFileMode(target));
  ::close(fd);
  return buffer.data();
}

void Forget(const std::string& path) {
  const auto pending = PendingFiles.find(path);
  if (pending == PendingFiles.end()) return;
  std::remove(pending->second.temporary.c_str());
  PendingFiles.erase(pending);
}

}  // namespace

bool OpenPendingFile(const std::string& path, std::ofstream& stream, bool append) {
  CheckOutputPath(path);
  if (append) {
    const auto pending = PendingFiles.find(path);
    if (pending != PendingFiles.end()) {
      stream.open(pending->second.temporary, std::ios::out | std::ios::app);
      return stream.is_open();
    }
  }
  Forget(path);
  const std::string target = RenameTarget(path);
  // A file that may not be written is not replaced either.
  if (!target.empty() && ::access(target.c_str(), F_OK) == 0 && ::access(target.c_str(), W_OK) != 0) return false;
  const std::string temporary = target.empty() ? std::string() : CreateTemporary(target);
  if (temporary.empty()) {
    // A device, or a folder that takes no new file although its file may be
    // written: the file is written in place, as it always was.
    stream.open(path, std::ios::out | std::ios::trunc);
    return stream.is_open();
  }
  PendingFiles[path] = {temporary, target};
  stream.open(temporary, std::ios::out | std::ios::trunc);
  if (!stream.is_open()) {
    Forget(path);
    return false;
  }
  return true;
}

bool CommitPendingFile(const std::string& path, std::ofstream& stream) {
  stream.flush();
  const bool written = static_cast<bool>(stream);
  stream.close();
  const bool closed = written && !stream.fail();
  const auto pending = PendingFiles.find(path);
  if (pending == PendingFiles.end()) return closed;
  if (!closed) {
    Forget(path);
    return false;
  }
  if (std::rename(pending->second.temporary.c_str(), pending->second.target.c_str()) != 0) {
    Forget(path);
    return false;
  }
  RememberOutputFile(path);
  PendingFiles.erase(pending);
  return true;
}

bool IsFilePending(const std::string& path) { return PendingFiles.count(path) != 0; }

void RemovePendingFiles() {
  for (const auto& pending : PendingFiles) std::remove(pending.second.temporary.c_str());
  PendingFiles.clear();
}

void RefuseTemporariesBesideOutputs(bool refuse) { TemporariesRefused = refuse; }
