// Output files are written under a temporary name in the folder of their final
// name and renamed over it only once they are complete, so that a run which ends
// with an error leaves the file of an earlier run as it was. Where the folder takes
// no temporary file (read-only, or another user's) but the file may be written, the
// content waits in the system's temporary folder and is written over the file at
// the commit. The error exits remove the temporaries still pending before the
// process ends, and so does SIGTERM, SIGINT, SIGHUP or SIGXFSZ, which then ends the
// process as it would have without the compiler's handler.
#pragma once

#include <fstream>
#include <string>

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
// `path`. Returns false when a write, the close or the rename failed; the temporary
// is then removed and `path` is left as it was, unless it was being written in place
// from the system's temporary folder when the write failed (a full disk).
bool CommitPendingFile(const std::string& path, std::ofstream& stream);

// True while a temporary for `path` waits to be committed.
bool IsFilePending(const std::string& path);

// Removes every temporary not yet committed. The error exits call it, and so does
// the state reset between compiles.
void RemovePendingFiles();

// Makes every output folder refuse temporary files, as a read-only folder or a
// folder of another user does. For the tests: they run as root, whom no folder
// refuses.
void RefuseTemporariesBesideOutputs(bool refuse);
