// Import of the group addresses of an ETS ESF export into the object table.
#pragma once

#include <string>
#include <vector>

#include "codegen/object_table.h"
#include "program/line_table.h"

// Turns the address lines of the export into group-address objects, appends their
// positions to addressIndexList and one definition line each to ImportedPredefinedLines.
// A duplicate address ends the run with 3; a line with a missing column ends it with
// 101 and one whose address column holds a double quote with 9, both naming the line
// by its file and number from lineTable (when given).
void ImportEsf(const std::vector<std::string>& lines, ObjectTable& objects, std::vector<int>& addressIndexList,
               const LineTable* lineTable = nullptr);

// The fields of one export line: main group, middle group and address from the dotted
// position, then name, type and priority with double quotes turned into '^'. Carriage
// returns are dropped. Fewer than four fields: no address line.
std::vector<std::string> SplitEsfLine(const std::string& line);

// Fills a new object (already in the table) from the fields of its line and enters it
// into ImportedAddressMap.
void ImportGroupAddress(SOpObject* object, const std::vector<std::string>& fields);
