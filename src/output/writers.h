// The output files: the controller file, the editor tables, the address table and
// the predefined-variables file.
#pragma once

#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "codegen/object_table.h"
// Every writer has a file of its own; the entry reaches them all through this header.
#include "output/address_table.h"
#include "output/controller_file.h"
#include "output/editor_tables.h"
#include "output/predefined_file.h"

// Opens workDir + name for writing; mode 0 writes the comment header first, mode 1
// nothing. Announces the file on the console. The file is written aside and takes
// its name only through CloseOutputFile, so a run that fails before leaves the old
// file in place.
void OpenOutputFile(const std::string& name, std::ofstream& stream, int mode);

// Opens workDir + name as OpenOutputFile does, without header and announcement;
// false when the file cannot be created (the caller reports it).
bool OpenUnannouncedOutputFile(const std::string& name, std::ofstream& stream);

// Closes a file that OpenOutputFile opened and gives it its name; a file that could
// not take everything or cannot be renamed ends the run with 8, naming the file.
void CloseOutputFile(const std::string& name, std::ofstream& stream);

// Prints " Datei: " and the quoted name, " wurde geschrieben", without line end. A
// file not yet in place (the controller file while it is written, the address table
// while it waits for the last input) is noted: should an error end the run before it
// is, the error exit says that it was not written.
void AnnounceWrittenFile(const std::string& name);

// The writers of an opened file: a file stream that is not open ends the run with 8.
void RequireOpenStream(const std::ostream& stream);
// Flushes what a writer wrote; a file that could not take it all (a full disk, say)
// ends the run with 8 rather than passing for a complete file. The report names the
// file when the stream was opened by one of the functions above.
void FinishOutputFile(std::ostream& stream);
