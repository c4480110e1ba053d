// The output files: the controller file, the editor tables, the address table and
// the predefined-variables file.
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "codegen/object_table.h"
// The address table and the predefined-variables file have files of their own;
// the entry reaches every writer through this header.
#include "output/address_table.h"
#include "output/predefined_file.h"

// Opens workDir + name for writing, truncating; mode 0 writes the comment header
// first, mode 1 nothing. Announces the file on the console.
void OpenOutputFile(const std::string& name, std::ofstream& stream, int mode);

void WriteDebugTable(const ObjectTable& objects, std::ofstream& stream);
void WriteEventLogTable(const ObjectTable& objects, std::ofstream& stream);
void WriteAssignmentTable(const ObjectTable& objects, std::ofstream& stream);
// Writes the web records into the opened controller file.
void WriteWebServerLines(const std::vector<std::string>& webRecords, std::ofstream& stream);
// Writes the configuration lines and one record per object; prints the usage statistics.
void WriteControllerFile(const ObjectTable& objects, std::ofstream& stream);

// Prints " Datei: " and the quoted name, " wurde geschrieben", without line end.
void AnnounceWrittenFile(const std::string& name);

// An output file that cannot be created: names the path and ends the run with 8.
[[noreturn]] void ExitFileNotCreatable(const std::string& path);
