#include "diagnostics/pending_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <system_error>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

#include "diagnostics/file_identity.h"

namespace {

struct SPendingFile {
  std::string temporary;  // written in place of the file
  std::string target;     // the file it replaces: the path, or the file a link points to
  // The temporary lies in the system's temporary folder, as the target's folder took
  // none: at the commit its content is written over the target, in place.
  bool held = false;
  // Written whole and committed while the run may still read more files: it waits
  // for the last of them (CommitHeldFiles).
  bool complete = false;
  // The name under which the console announced the file as written, before it was in
  // place (the controller file is announced when it is opened, the address table of
  // the import while it is held back); empty while unannounced.
  std::string announcedAs;
  // Orders the announcements of the files still pending.
  unsigned long announcement = 0;
};

// Final path -> its pending file. Committed files leave the map; whatever is left
// when the process ends on an error is removed.
std::map<std::string, SPendingFile> PendingFiles;

// Counts the announcements of pending files.
unsigned long Announcements = 0;

// While set, a commit holds the file back until CommitHeldFiles.
bool CommitsHeld = false;
// The paths of the files held back, in the order they were committed.
std::vector<std::string> HeldPaths;

// The --streamout file: its text waits in a temporary until the run ends.
SPendingFile ConsoleFile;
bool ConsolePending = false;

bool TemporariesRefused = false;

// Every catchable signal whose default action ends the process removes the
// temporaries before the process ends; those that end no process by default
// (SIGCHLD, SIGWINCH, SIGCONT, SIGURG) are left alone. These come from outside (kill,
// Ctrl-C, a closed terminal, a reader of the console that has gone, timers, the file
// size and CPU time limits) or from a call (abort), so a block holds them back.
constexpr int AsynchronousEndingSignals[] = {SIGTERM, SIGINT,  SIGHUP,  SIGQUIT,   SIGXFSZ,  SIGPIPE,
                                             SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF,  SIGXCPU,
                                             SIGIO,   SIGPWR,  SIGABRT, SIGSTKFLT};
// Raised by the instruction that faults. They are never blocked: the kernel ends a
// process whose fault signal is blocked at once, without its handler.
constexpr int FaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS};

// The names of the temporaries in PendingFiles, for the signal handler, which may
// touch no map and allocate nothing: pointers into the strings of the map, renewed
// with every change of the map while the signals are blocked, so the handler never
// sees them half changed or pointing at a string already freed.
std::vector<const char*> TemporaryNames;
const char* const* HandlerNames = nullptr;
std::size_t HandlerNameCount = 0;
// Above zero while the map and the names change. A fault signal, which no block
// holds back, then finds names that may point at freed strings: it removes nothing
// rather than a file of that name.
volatile std::sig_atomic_t NamesChanging = 0;

// After every change of PendingFiles; the caller blocks the ending signals.
void RenewHandlerNames() {
  TemporaryNames.clear();
  for (const auto& pending : PendingFiles) TemporaryNames.push_back(pending.second.temporary.c_str());
  if (ConsolePending) TemporaryNames.push_back(ConsoleFile.temporary.c_str());
  HandlerNames = TemporaryNames.data();
  HandlerNameCount = TemporaryNames.size();
}

// The real-time signals end a process by default as well.
template <typename Visit>
void ForEachEndingSignal(Visit visit) {
  for (const int signal : AsynchronousEndingSignals) visit(signal);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) visit(signal);
}

const sigset_t& AsynchronousSignalSet() {
  static const sigset_t set = [] {
    sigset_t signals;
    sigemptyset(&signals);
    ForEachEndingSignal([&signals](int signal) { sigaddset(&signals, signal); });
    return signals;
  }();
  return set;
}

// Holds the ending signals back while it lives; one that arrives meanwhile takes
// effect when it ends.
class CEndingSignalsBlocked {
 public:
  CEndingSignalsBlocked() {
    ::sigprocmask(SIG_BLOCK, &AsynchronousSignalSet(), &saved_);
    NamesChanging = NamesChanging + 1;
  }
  ~CEndingSignalsBlocked() {
    NamesChanging = NamesChanging - 1;
    ::sigprocmask(SIG_SETMASK, &saved_, nullptr);
  }
  CEndingSignalsBlocked(const CEndingSignalsBlocked&) = delete;
  CEndingSignalsBlocked& operator=(const CEndingSignalsBlocked&) = delete;

 private:
  sigset_t saved_;
};

// Only async-signal-safe calls: the names were prepared before.
void RemoveTemporaries() {
  if (NamesChanging != 0) return;
  for (std::size_t i = 0; i < HandlerNameCount; ++i) ::unlink(HandlerNames[i]);
}

void RemoveTemporariesAndEnd(int signal) {
  RemoveTemporaries();
  // The signal's own action ends the process, with the status its parent expects;
  // the signal is blocked in here and arrives as soon as the handler returns. A
  // fault that was not raised by a call faults again when its instruction runs anew.
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

// The handler runs on a stack of its own, so that a stack overflow can run it too.
// Where something else set one up first (the sanitizers do), that one serves.
void UseAlternateSignalStack() {
  static std::vector<char> stack;
  stack_t current {};
  if (::sigaltstack(nullptr, &current) != 0 || (current.ss_flags & SS_DISABLE) == 0) return;
  stack.resize(std::max<std::size_t>(1 << 16, static_cast<std::size_t>(SIGSTKSZ)));
  stack_t own {};
  own.ss_sp = stack.data();
  own.ss_size = stack.size();
  ::sigaltstack(&own, nullptr);
}

// Installed with the first pending file. A signal ignored when the run started
// (nohup, a background job) stays ignored, and a handler someone else set stays: the
// sanitizers report a fault first and remove the temporaries as they end the process.
void CatchEndingSignals() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  UseAlternateSignalStack();
  struct sigaction action {};
  action.sa_handler = RemoveTemporariesAndEnd;
  action.sa_flags = SA_ONSTACK;
  // No second ending signal interrupts the handler.
  action.sa_mask = AsynchronousSignalSet();
  for (const int signal : FaultSignals) sigaddset(&action.sa_mask, signal);
  const auto install = [&action](int signal) {
    struct sigaction previous {};
    if (::sigaction(signal, nullptr, &previous) != 0 || previous.sa_handler != SIG_DFL) return;
    ::sigaction(signal, &action, nullptr);
  };
  ForEachEndingSignal(install);
  for (const int signal : FaultSignals) install(signal);
#if defined(__SANITIZE_ADDRESS__)
  __sanitizer_set_death_callback(RemoveTemporaries);
#endif
}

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

// Creates a new empty file with permissions `mode` in `folder` (empty or ending in
// '/'); empty when the folder takes none.
std::string CreateTemporaryIn(const std::string& folder, mode_t mode) {
  std::string name = folder + ".vantocomp-XXXXXX";
  std::vector<char> buffer(name.begin(), name.end());
  buffer.push_back('\0');
  const int fd = ::mkstemp(buffer.data());
  if (fd < 0) return std::string();
  ::fchmod(fd, mode);
  ::close(fd);
  return buffer.data();
}

// Creates a new temporary file beside target, with the permissions the target will
// have; empty when the folder takes none.
std::string CreateTemporaryBeside(const std::string& target) {
  if (TemporariesRefused) return std::string();
  return CreateTemporaryIn(FolderOf(target), NewFileMode(target));
}

// A temporary in the system's temporary folder (TMPDIR, or /tmp); empty when that
// folder is missing or takes none.
std::string CreateHeldTemporary() {
  std::error_code error;
  std::string folder = std::filesystem::temp_directory_path(error).string();
  if (error || folder.empty()) return std::string();
  if (folder.back() != '/') folder += '/';
  // A folder that others share: only the owner reads what waits there.
  return CreateTemporaryIn(folder, 0600);
}

// Whether target, for which its folder takes no temporary, may be written in place
// at the commit: an existing file (whose write permission the caller checked), or a
// new one in a folder that takes new files.
bool WritableInPlace(const std::string& target) {
  if (::access(target.c_str(), F_OK) == 0) return true;
  const std::string folder = FolderOf(target);
  return ::access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) == 0;
}

// Makes the temporary whose content will become `target`: beside it, or, where its
// folder takes none, in the system's temporary folder. A folder that takes no new
// file (read-only, or another user's) while its file may be written: the content
// waits in the system's temporary folder and goes over the file at the commit, so
// that a run that fails leaves the file as it was. Without a temporary anywhere
// nothing is made: writing the file in place would cut the old one at the first
// error of the run. The caller blocks the ending signals.
bool MakeTemporaryFor(const std::string& target, SPendingFile& file) {
  file = SPendingFile{};
  file.temporary = CreateTemporaryBeside(target);
  file.target = target;
  if (!file.temporary.empty()) return true;
  if (!WritableInPlace(target)) return false;
  file.temporary = CreateHeldTemporary();
  file.held = true;
  return !file.temporary.empty();
}

bool WriteWhole(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// Writes the held content over target in place, so that the file stays the same
// file: owner, permissions and links to it stay. Only a write that fails here (a
// full disk) leaves the target cut.
bool WriteHeldOver(const std::string& held, const std::string& target) {
  const int from = ::open(held.c_str(), O_RDONLY | O_CLOEXEC);
  if (from < 0) return false;
  const int to = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (to < 0) {
    ::close(from);
    return false;
  }
  bool copied = true;
  std::vector<char> buffer(1 << 16);
  for (;;) {
    const ssize_t got = ::read(from, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got == 0) break;
    if (got < 0 || !WriteWhole(to, buffer.data(), static_cast<std::size_t>(got))) {
      copied = false;
      break;
    }
  }
  ::close(from);
  if (::close(to) != 0) copied = false;
  return copied;
}

// Drops the pending file of `pending`; its temporary is removed unless the commit
// renamed it to the file's name.
void Drop(std::map<std::string, SPendingFile>::iterator pending, bool renamed) {
  const CEndingSignalsBlocked blocked;
  if (!renamed) std::remove(pending->second.temporary.c_str());
  PendingFiles.erase(pending);
  RenewHandlerNames();
}

void Forget(const std::string& path) {
  const auto pending = PendingFiles.find(path);
  if (pending != PendingFiles.end()) Drop(pending, false);
}

// Puts the complete temporary of `file` in place of its target: renamed over it, or
// its held content written over it. False when that failed. The caller blocks the
// ending signals until the handler has forgotten the name: a signal that arrives
// meanwhile waits until the file is complete, and once renamed, another file may
// take the temporary's name.
bool PutInPlace(const SPendingFile& file) {
  if (file.held) return WriteHeldOver(file.temporary, file.target);
  return std::rename(file.temporary.c_str(), file.target.c_str()) == 0;
}

// Whether putting `file` in place of `path` would replace a file of `files`: the one
// the name stands for now, or the one the commit replaces, which the name pointed to
// when the output was opened. A link re-pointed during the run leads the name to
// another file than the commit.
bool Replaces(bool (*files)(const std::string&), const std::string& path, const SPendingFile& file) {
  return files(path) || (file.target != path && files(file.target));
}

// Forgets the console file's temporary, removing it unless it was renamed.
void DropConsoleFile() {
  const CEndingSignalsBlocked blocked;
  if (ConsolePending) std::remove(ConsoleFile.temporary.c_str());
  ConsolePending = false;
  RenewHandlerNames();
}

// Opens `stream` on a new temporary that will become `path`, or on `path` itself where
// it names a device or a pipe, as renaming over it would replace it. `keep` records
// the temporary while the ending signals are blocked: from its making on, the signal
// handler knows it. False when nothing could be opened.
bool OpenAside(const std::string& path, std::ofstream& stream, const std::function<void(SPendingFile&&)>& keep) {
  const std::string target = RenameTarget(path);
  if (target.empty()) {
    stream.open(path, std::ios::out | std::ios::trunc);
    return stream.is_open();
  }
  // A file that may not be written is not replaced either.
  if (::access(target.c_str(), F_OK) == 0 && ::access(target.c_str(), W_OK) != 0) return false;
  CatchEndingSignals();
  std::string temporary;
  {
    const CEndingSignalsBlocked blocked;
    SPendingFile file;
    if (!MakeTemporaryFor(target, file)) return false;
    temporary = file.temporary;
    keep(std::move(file));
    RenewHandlerNames();
  }
  stream.open(temporary, std::ios::out | std::ios::trunc);
  return stream.is_open();
}

// Commits the complete file pending for its path. However late the run came to read
// the file it would replace, it replaces none: the run ends with 37 and the file
// stays as it was.
bool Place(std::map<std::string, SPendingFile>::iterator pending) {
  const std::string path = pending->first;
  if (Replaces(IsInputFile, path, pending->second)) RefuseOutputOverInput(path);
  const CEndingSignalsBlocked blocked;
  const bool put = PutInPlace(pending->second);
  const std::string written = pending->second.target;
  Drop(pending, put && !pending->second.held);
  if (!put) return false;
  RememberOutputFile(written);
  return true;
}

}  // namespace

bool OpenPendingFile(const std::string& path, std::ofstream& stream, bool append) {
  CheckOutputPath(path);
  if (append) {
    const auto pending = PendingFiles.find(path);
    if (pending != PendingFiles.end()) {
      pending->second.complete = false;
      stream.open(pending->second.temporary, std::ios::out | std::ios::app);
      return stream.is_open();
    }
  }
  Forget(path);
  if (OpenAside(path, stream, [&path](SPendingFile&& file) { PendingFiles[path] = std::move(file); })) return true;
  Forget(path);
  return false;
}

bool CommitPendingFile(const std::string& path, std::ofstream& stream) {
  stream.flush();
  const bool written = static_cast<bool>(stream);
  stream.close();
  const bool closed = written && !stream.fail();
  const auto pending = PendingFiles.find(path);
  if (pending == PendingFiles.end()) return closed;
  if (!closed) {
    Drop(pending, false);
    return false;
  }
  if (CommitsHeld) {
    pending->second.complete = true;
    HeldPaths.push_back(path);
    return true;
  }
  return Place(pending);
}

bool IsFilePending(const std::string& path) { return PendingFiles.count(path) != 0; }

void NoteAnnouncedFile(const std::string& path, const std::string& shownName) {
  const auto pending = PendingFiles.find(path);
  if (pending == PendingFiles.end()) return;
  pending->second.announcedAs = shownName;
  pending->second.announcement = ++Announcements;
}

std::vector<std::string> AnnouncedPendingFiles() {
  std::vector<const SPendingFile*> announced;
  for (const auto& pending : PendingFiles)
    if (pending.second.announcement != 0) announced.push_back(&pending.second);
  std::sort(announced.begin(), announced.end(),
            [](const SPendingFile* a, const SPendingFile* b) { return a->announcement < b->announcement; });
  std::vector<std::string> names;
  for (const SPendingFile* file : announced) names.push_back(file->announcedAs);
  return names;
}

void HoldCommitsUntilInputsKnown() { CommitsHeld = true; }

bool CommitHeldFiles(std::string& failedPath) {
  CommitsHeld = false;
  std::vector<std::string> paths;
  paths.swap(HeldPaths);
  for (const std::string& path : paths) {
    // Opened anew since (an address table written again), or committed already.
    const auto pending = PendingFiles.find(path);
    if (pending == PendingFiles.end() || !pending->second.complete) continue;
    if (!Place(pending)) {
      failedPath = path;
      return false;
    }
  }
  return true;
}

void RemovePendingFiles() {
  const CEndingSignalsBlocked blocked;
  for (const auto& pending : PendingFiles) std::remove(pending.second.temporary.c_str());
  PendingFiles.clear();
  HeldPaths.clear();
  CommitsHeld = false;
  RenewHandlerNames();
}

bool OpenConsoleFile(const std::string& path, std::ofstream& stream) {
  CheckOutputPath(path);
  const auto keep = [](SPendingFile&& file) {
    ConsoleFile = std::move(file);
    ConsolePending = true;
  };
  if (OpenAside(path, stream, keep)) return true;
  DropConsoleFile();
  return false;
}

bool IsConsoleFilePending() { return ConsolePending; }

bool CommitConsoleFile(const std::string& path, std::ofstream& stream, std::ostream& console) {
  stream.close();
  bool written = !stream.fail();
  if (!ConsolePending) return written;
  if (Replaces(IsInputFile, path, ConsoleFile)) {
    // The run ended on reading this file (37): it stays as it was, and the text meant
    // for it goes to the console instead.
    std::ifstream text(ConsoleFile.temporary, std::ios::in | std::ios::binary);
    // Streaming an empty buffer would mark the console as failed.
    if (text.peek() != std::ifstream::traits_type::eof()) console << text.rdbuf();
    console.flush();
  } else if (written && !Replaces(IsOutputFile, path, ConsoleFile)) {
    // An output of the run that took the same name keeps it, as it would have had the
    // console written into the file from the start.
    const CEndingSignalsBlocked blocked;
    written = PutInPlace(ConsoleFile);
    if (written && !ConsoleFile.held) {
      ConsolePending = false;
      RenewHandlerNames();
    }
  }
  DropConsoleFile();
  return written;
}

void RefuseTemporariesBesideOutputs(bool refuse) { TemporariesRefused = refuse; }
