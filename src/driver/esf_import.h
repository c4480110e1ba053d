// Import of the group addresses of an ETS ESF export into the object table.
#pragma once

#include <string>
#include <vector>

#include "codegen/object_table.h"

// Turns the address lines of the export into group-address objects, appends their
// positions to addressIndexList and one definition line each to ImportedPredefinedLines.
void ImportEsf(const std::vector<std::string>& lines, ObjectTable& objects, std::vector<int>& addressIndexList);

// main * 2048 + middle * 256 + sub of a group-address object; 65536 for any other object.
int GroupAddressNumber(const SOpObject* object);
