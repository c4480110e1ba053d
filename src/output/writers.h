// The output files: the controller file, the editor tables, the address table and
// the predefined-variables file.
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "codegen/object_table.h"
// Every writer has a file of its own; the entry reaches them all through this header.
#include "output/address_table.h"
#include "output/controller_file.h"
#include "output/editor_tables.h"
#include "output/predefined_file.h"

// Opens workDir + name for writing, truncating; mode 0 writes the comment header
// first, mode 1 nothing. Announces the file on the console.
void OpenOutputFile(const std::string& name, std::ofstream& stream, int mode);

// Prints " Datei: " and the quoted name, " wurde geschrieben", without line end.
void AnnounceWrittenFile(const std::string& name);

// The writers of an opened file: a stream that is not open ends the run with 8.
void RequireOpenStream(const std::ofstream& stream);
// Flushes what a writer wrote; a file that could not take it all (a full disk, say)
// ends the run with 8 rather than passing for a complete file.
void FinishOutputFile(std::ofstream& stream);
