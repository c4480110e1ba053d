// The [WebServer] page compiler: one block (the section or one #addto part) at a time.
#pragma once

#include <string>
#include <vector>

#include "program/line_table.h"

// Compiles one block and appends its records to webRecords; line i of the block is
// LineTable entry firstLineIndex + i. Returns 1.
int CompileWebServerBlock(const std::vector<std::string>& block, std::vector<std::string>& webRecords,
                          const LineTable& lineTable, const LineLengths& lineLengths, int firstLineIndex);
