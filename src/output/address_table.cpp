#include "output/address_table.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "diagnostics/error_exits.h"
#include "diagnostics/error_numbers.h"
#include "driver/settings.h"
#include "language/language_tables.h"
#include "output/record_formatter.h"
#include "output/writers.h"

namespace {

using AddressLess = bool (*)(const SOpObject*, const SOpObject*);

unsigned MainGroupNumber(const SOpObject* object) { return static_cast<unsigned>(GroupAddressNumber(object)) >> 11; }
unsigned MiddleGroupNumber(const SOpObject* object) {
  return (static_cast<unsigned>(GroupAddressNumber(object)) >> 8) & 7;
}
unsigned SubGroupNumber(const SOpObject* object) { return static_cast<unsigned>(GroupAddressNumber(object)) & 0xff; }

// Texts compare byte by byte (std::string compares its bytes as unsigned chars); an
// address without the attribute sorts like one with an empty text.
bool LessByObjectName(const SOpObject* a, const SOpObject* b) { return a->name < b->name; }
bool LessByBitLength(const SOpObject* a, const SOpObject* b) {
  return static_cast<int>(a->bitLen) < static_cast<int>(b->bitLen);
}
bool LessByCalcType(const SOpObject* a, const SOpObject* b) {
  return static_cast<int>(a->calcType) < static_cast<int>(b->calcType);
}
bool LessByMainGroup(const SOpObject* a, const SOpObject* b) {
  return EsfAttribute(a, EsfMainGroup) < EsfAttribute(b, EsfMainGroup);
}
bool LessByMiddleGroup(const SOpObject* a, const SOpObject* b) {
  return EsfAttribute(a, EsfMiddleGroup) < EsfAttribute(b, EsfMiddleGroup);
}
bool LessByName(const SOpObject* a, const SOpObject* b) { return EsfAttribute(a, EsfName) < EsfAttribute(b, EsfName); }
bool LessByMainGroupNumber(const SOpObject* a, const SOpObject* b) { return MainGroupNumber(a) < MainGroupNumber(b); }
bool LessByMiddleGroupNumber(const SOpObject* a, const SOpObject* b) {
  return MiddleGroupNumber(a) < MiddleGroupNumber(b);
}
bool LessBySubGroupNumber(const SOpObject* a, const SOpObject* b) { return SubGroupNumber(a) < SubGroupNumber(b); }

// The sort columns, numbered 1 to 9 as the nine names of the table heading.
const AddressLess SortColumns[] = {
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

void SortByKey(std::vector<const SOpObject*>& addresses, int key) {
  const int column = std::abs(key);
  if (column < 1 || column > SortColumnCount) InternalError(NoSortColumnError);
  const AddressLess less = SortColumns[column - 1];
  if (key > 0) {
    std::stable_sort(addresses.begin(), addresses.end(), less);
  } else {
    std::stable_sort(addresses.begin(), addresses.end(),
                     [less](const SOpObject* a, const SOpObject* b) { return less(b, a); });
  }
}

void WriteHeader(std::ofstream& file) {
  file << "#" << LineEnd << "# Eib-ETS3 Adresses imported by " << Settings.programName << " " << Settings.versionText
       << LineEnd << "#" << LineEnd
       << "# Name \t BitLen \t Datatype \t MainGroup\t MiddleGroup\t Name \tAdress-Main \tAdress-Middle \tAdress-Under "
       << LineEnd;
}

}  // namespace

void SortAddressObjects(std::vector<const SOpObject*>& addresses, const std::vector<int>& sortKeys) {
  for (int key : sortKeys) SortByKey(addresses, key);
}

bool WriteAddressTable(const std::vector<int>& addressIndexList, const ObjectTable& objects, std::string name) {
  std::ofstream file(Settings.workDir + name, std::ios::out | std::ios::trunc);
  if (!file.is_open()) ExitFileNotCreatable(name);
  WriteHeader(file);
  std::vector<const SOpObject*> addresses;
  for (int index : addressIndexList) addresses.push_back(objects.at(index));
  SortAddressObjects(addresses, Settings.sortKeys);
  std::vector<int> writtenKeys;
  for (std::size_t position = 0; position < addresses.size(); ++position) {
    file << FormatObjectRecord(addresses[position], AddressTableLine, static_cast<int>(position), &writtenKeys, nullptr)
         << LineEnd;
  }
  FinishOutputFile(file);
  AnnounceWrittenFile(name);
  std::cout << LineEnd;
  file.close();
  return true;
}
