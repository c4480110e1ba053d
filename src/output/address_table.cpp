#include "output/address_table.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <unordered_set>

#include "diagnostics/console.h"
#include "diagnostics/error_exits.h"
#include "diagnostics/error_numbers.h"
#include "language/language_tables.h"
#include "output/record_formatter.h"
#include "output/table_text.h"
#include "output/writers.h"
#include "program/options.h"

namespace {

// What the sort compares of one address, taken from it once: reading an address
// number splits its text, too much work to repeat in every comparison.
struct SSortEntry {
  const SOpObject* object;
  std::string mainGroup;
  std::string middleGroup;
  std::string name;
  unsigned number = 0;  // the group-address number, read only for a numeric column
};

using EntryLess = bool (*)(const SSortEntry&, const SSortEntry&);

unsigned MainGroupNumber(const SSortEntry& entry) { return entry.number >> 11; }
unsigned MiddleGroupNumber(const SSortEntry& entry) { return (entry.number >> 8) & 7; }
unsigned SubGroupNumber(const SSortEntry& entry) { return entry.number & 0xff; }

// Texts compare byte by byte (std::string compares its bytes as unsigned chars); an
// address without the attribute sorts like one with an empty text.
bool LessByObjectName(const SSortEntry& a, const SSortEntry& b) { return a.object->name < b.object->name; }
bool LessByBitLength(const SSortEntry& a, const SSortEntry& b) {
  return static_cast<int>(a.object->bitLen) < static_cast<int>(b.object->bitLen);
}
bool LessByCalcType(const SSortEntry& a, const SSortEntry& b) {
  return static_cast<int>(a.object->calcType) < static_cast<int>(b.object->calcType);
}
bool LessByMainGroup(const SSortEntry& a, const SSortEntry& b) { return a.mainGroup < b.mainGroup; }
bool LessByMiddleGroup(const SSortEntry& a, const SSortEntry& b) { return a.middleGroup < b.middleGroup; }
bool LessByName(const SSortEntry& a, const SSortEntry& b) { return a.name < b.name; }
bool LessByMainGroupNumber(const SSortEntry& a, const SSortEntry& b) { return MainGroupNumber(a) < MainGroupNumber(b); }
bool LessByMiddleGroupNumber(const SSortEntry& a, const SSortEntry& b) {
  return MiddleGroupNumber(a) < MiddleGroupNumber(b);
}
bool LessBySubGroupNumber(const SSortEntry& a, const SSortEntry& b) { return SubGroupNumber(a) < SubGroupNumber(b); }

// The sort columns, numbered 1 to 9 as the nine names of the table heading.
const EntryLess SortColumns[] = {
    LessByObjectName,         // 1 Name
    LessByBitLength,          // 2 BitLen
    LessByCalcType,           // 3 Datatype
    LessByMainGroup,          // 4 MainGroup
    LessByMiddleGroup,        // 5 MiddleGroup
    LessByName,               // 6 Name (the ESF name column)
    LessByMainGroupNumber,    // 7 Adress-Main
    LessByMiddleGroupNumber,  // 8 Adress-Middle
    LessBySubGroupNumber,     // 9 Adress-Under
};
constexpr int SortColumnCount = static_cast<int>(sizeof SortColumns / sizeof SortColumns[0]);
constexpr int FirstNumericColumn = 7;

void SortByKey(std::vector<SSortEntry>& entries, int key) {
  const int column = std::abs(key);
  if (column < 1 || column > SortColumnCount) InternalError(NoSortColumnError);
  const EntryLess less = SortColumns[column - 1];
  if (key > 0) {
    std::stable_sort(entries.begin(), entries.end(), less);
  } else {
    std::stable_sort(entries.begin(), entries.end(),
                     [less](const SSortEntry& a, const SSortEntry& b) { return less(b, a); });
  }
}

void WriteHeader(std::ostream& file) {
  file << "#" << LineEnd << "# Eib-ETS3 Adresses imported by " << Console.programName << " " << Options.versionText
       << LineEnd << "#" << LineEnd
       << "# Name \t BitLen \t Datatype \t MainGroup\t MiddleGroup\t Name \tAdress-Main \tAdress-Middle \tAdress-Under "
       << LineEnd;
}

}  // namespace

void SortAddressObjects(std::vector<const SOpObject*>& addresses, const std::vector<int>& sortKeys) {
  if (sortKeys.empty()) return;
  std::vector<SSortEntry> entries;
  entries.reserve(addresses.size());
  for (const SOpObject* object : addresses)
    entries.push_back({object, EsfAttribute(object, EsfMainGroup), EsfAttribute(object, EsfMiddleGroup),
                       EsfAttribute(object, EsfName)});
  bool numbersRead = false;
  for (int key : sortKeys) {
    // Read only when a numeric column is asked for: a malformed address is then
    // reported where it always was, at the first numeric sort or at its line.
    if (!numbersRead && std::abs(key) >= FirstNumericColumn && std::abs(key) <= SortColumnCount) {
      for (SSortEntry& entry : entries) entry.number = static_cast<unsigned>(GroupAddressNumber(entry.object));
      numbersRead = true;
    }
    SortByKey(entries, key);
  }
  for (std::size_t i = 0; i < entries.size(); ++i) addresses[i] = entries[i].object;
}

void WriteAddressTable(const std::vector<int>& addressIndexList, const ObjectTable& objects, std::ostream& stream) {
  WriteHeader(stream);
  std::vector<const SOpObject*> addresses;
  addresses.reserve(addressIndexList.size());
  for (int index : addressIndexList) addresses.push_back(objects.at(index));
  SortAddressObjects(addresses, Options.sortKeys);
  std::unordered_set<int> writtenKeys;
  STableText text;
  for (std::size_t position = 0; position < addresses.size(); ++position) {
    AppendObjectRecord(text, addresses[position], AddressTableLine, static_cast<int>(position), &writtenKeys,
                       nullptr);
    Append(text, LineEnd);
    WriteFullTableText(stream, text);
  }
  WriteTableText(stream, text);
}

bool WriteAddressTable(const std::vector<int>& addressIndexList, const ObjectTable& objects, std::string name) {
  std::ofstream file;
  if (!OpenUnannouncedOutputFile(name, file)) ExitFileNotCreatable(name);
  WriteAddressTable(addressIndexList, objects, static_cast<std::ostream&>(file));
  FinishOutputFile(file);
  CloseOutputFile(name, file);
  AnnounceWrittenFile(name);
  std::cout << LineEnd;
  return true;
}
