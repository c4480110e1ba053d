// The one formatter of compiled objects: every output table that lists objects
// (address table, controller file, debug, event-log and assignment tables) takes
// its text for an object from FormatObjectRecord. The formatter also makes the last
// checks that only show when the records are written, and ends the run on them.
#pragma once

#include <map>
#include <string>
#include <unordered_set>

#include "codegen/object_table.h"
#include "output/table_text.h"

// The table an object's text is made for. The numbers are fixed: callers may pass
// any int, and a value outside them gives the empty text.
enum EObjectRecordMode {
  AddressTableLine = 0,     // one address-table line, without line end
  ProgramRecord = 1,        // the body of one "OBJ:" record; each item starts with LineEnd
  DebugTableLine = 2,       // one debug-table line with "\n", or nothing
  EventLogLine = 3,         // one event-log line with "\n", or nothing
  AssignmentTableLine = 4,  // one assignment entry, no line end, or nothing
};

// The text of `object` for the table of `mode`.
// index: the object's position in the object table (read by the debug and event-log modes).
// seenAddresses: the group-address keys the table has written so far; the address-table
// and assignment modes append to it and refuse a key written twice (error 103).
// addressTypes: key -> bit length, kept by the assignment mode for one whole table.
// Both lists belong to the caller and live for one table; other modes take nullptr.
std::string FormatObjectRecord(const SOpObject* object, EObjectRecordMode mode, int index,
                               std::unordered_set<int>* seenAddresses, std::map<int, int>* addressTypes);

// The same text appended to `out`: the writers build their tables in one text.
// A fault ends the run before the record is complete; what `out` then holds is
// never written.
void AppendObjectRecord(STableText& out, const SOpObject* object, EObjectRecordMode mode, int index,
                        std::unordered_set<int>* seenAddresses, std::map<int, int>* addressTypes);

// The expression text as the name item of a controller-file record: up to 50 bytes
// whole, a longer text cut to at most 48 bytes and marked with "..". The cut never
// splits a UTF-8 character.
std::string ShortenedExpression(const std::string& text);

// The ESF attribute `column` (an EEsfColumn) of an imported group address; the
// empty text when the object lacks it.
std::string EsfAttribute(const SOpObject* object, int column);

// Lower-case hexadecimal, zero-filled to at least four digits (300 gives 012c).
std::string Hex4(int value);
