// The controller file: what the Vanto loads. After the header that OpenOutputFile
// writes come the web-page records, the controller configuration as tagged lines
// and one "OBJ:" record per compiled object.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "codegen/object_table.h"

// Writes the web records between two empty lines; nothing when there are none.
// A stream that is not open ends the run with 8.
void WriteWebServerLines(const std::vector<std::string>& webRecords, std::ostream& stream);

// Writes the configuration lines from the settings, checking the values that only
// the controller reads, prints the ports, writes one record per object and prints
// the usage statistics. Every fault ends the run with its number and leaves the
// file incomplete.
void WriteControllerFile(const ObjectTable& objects, std::ostream& stream);
