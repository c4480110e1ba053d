// The address table: the group addresses imported from the ETS export, one line
// each, for the user and the editor VantoDesk, sorted by the columns the user chose.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "codegen/object_table.h"

// Writes workDir + name: a comment header, then one line per object of
// addressIndexList (positions in objects, in import order), ordered by the sort keys
// of the settings. The keys stay in the settings: the table written after the
// passes replaces the one written after the import and must be sorted the same way.
// Announces the file on the console. Always returns true; errors end the run.
// The file is written aside and replaces the old one only once it is complete.
bool WriteAddressTable(const std::vector<int>& addressIndexList, const ObjectTable& objects, std::string name);

// The same table written into `stream`: header and lines, nothing announced.
void WriteAddressTable(const std::vector<int>& addressIndexList, const ObjectTable& objects, std::ostream& stream);

// Sorts the addresses stably by each key in turn: a key k sorts by column |k| of the
// table heading, ascending for k > 0 and descending for k < 0, so the last key
// decides the primary order and earlier keys break its ties.
// A key outside the nine columns is internal error 123.
void SortAddressObjects(std::vector<const SOpObject*>& addresses, const std::vector<int>& sortKeys);
