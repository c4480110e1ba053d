// Output files are written under a temporary name in the folder of their final
// name and renamed over it only once they are complete, so that a run which ends
// with an error leaves the file of an earlier run as it was. Where the folder takes
// no temporary file (read-only, or another user's) but the file may be written, the
// content waits in the system's temporary folder and is written over the file at
// the commit. The error exits remove the temporaries still pending before the
// process ends, and so does every catchable signal whose default action ends the
// process (SIGTERM, SIGINT, SIGPIPE, SIGXFSZ, a fault such as SIGSEGV, ...), which
// then ends the process as it would have without the compiler's handler.
#pragma once

#include <fstream>
#include <ostream>
#include <string>
#include <vector>

// Opens the file that will become `path` for writing. A new or regular file is
// written aside, under a temporary name; a path that names something else (a device
// such as /dev/null, a pipe) is opened directly, as renaming over it would replace
// it. With `append`, a file still pending for `path` in this run is continued
// instead of started anew. Returns false when nothing could be opened: also when
// neither the file's folder nor the system's temporary folder takes a temporary,
// rather than writing the file in place, where any error of the run would cut it.
// A name that holds a NUL byte or names a file the run reads ends the run
// (CheckOutputPath).
bool OpenPendingFile(const std::string& path, std::ofstream& stream, bool append = false);

// Closes `stream` and, when everything reached the file, renames the temporary over
// `path`, or holds it back complete while commits are held. Returns false when a
// write, the close or the rename failed; the temporary is then removed and `path` is
// left as it was, unless it was being written in place from the system's temporary
// folder when the write failed (a full disk). A file the run reads, named by `path`
// now or by the link `path` when the file was opened, ends the run with 37 and stays
// as it was.
bool CommitPendingFile(const std::string& path, std::ofstream& stream);

// True while a temporary for `path` waits to be committed.
bool IsFilePending(const std::string& path);

// The console has just named the file pending for `path` as written, as `shownName`,
// before it is in place. Nothing happens when no file is pending for `path` (it is in
// place already).
void NoteAnnouncedFile(const std::string& path, const std::string& shownName);

// The names under which the console announced files that are still pending, in the
// order of their announcements: an error exit, which drops them, says that they were
// not written after all.
std::vector<std::string> AnnouncedPendingFiles();

// From now on a commit holds its file back, complete, until CommitHeldFiles: the run
// reads files still unknown (the libraries of a program and what they include), and
// no output may replace one of them.
void HoldCommitsUntilInputsKnown();

// Once every file the run reads is known: puts the files held back in place, in the
// order they were committed, and commits directly from then on. A file that turns
// out to be an input ends the run with 37 and stays as it was. False when one could
// not be put in place; `failedPath` then names it.
bool CommitHeldFiles(std::string& failedPath);

// Removes every temporary not yet committed, held back ones too. The error exits call
// it, and so does the state reset between compiles.
void RemovePendingFiles();

// The --streamout file. Its text waits in a temporary until the run ends, so that a
// file the run turns out to read later is not emptied first; a device is written
// directly. False when nothing could be opened.
bool OpenConsoleFile(const std::string& path, std::ofstream& stream);

// True while the console text waits in a temporary.
bool IsConsoleFilePending();

// Closes the console file at the end of the run and puts its text in place of `path`.
// Where `path` is a file the run read (now, or through the link it was when opened),
// the file stays as it was and the text goes to `console` instead; where an output of
// the run took that name, the output stays.
// False when the text did not reach its file.
bool CommitConsoleFile(const std::string& path, std::ofstream& stream, std::ostream& console);

// Makes every output folder refuse temporary files, as a read-only folder or a
// folder of another user does. For the tests: they run as root, whom no folder
// refuses.
void RefuseTemporariesBesideOutputs(bool refuse);
