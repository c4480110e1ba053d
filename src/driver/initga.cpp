#include "driver/initga.h"

#include <map>
#include <unordered_map>
#include <vector>

#include "diagnostics/data_types.h"
#include "diagnostics/error_exits.h"
#include "diagnostics/error_numbers.h"
#include "diagnostics/exceptions.h"
#include "diagnostics/message_catalog.h"
#include "driver/config_sections.h"
#include "language/language_tables.h"

namespace {

const char* const Blanks = " \t";

// Group-address name (with its quotes) -> set while no object carries it. Ordered,
// so that names are marked, typed and reported in byte order.
using PendingNames = std::map<std::string, bool>;
// Group-address name -> the type text of its last entry that gave one.
using EntryTypes = std::map<std::string, std::string>;

[[noreturn]] void ExitUnknownAddress(const std::string& shown) {
  ApplicationError(UnknownInitGaAddressError,
                   TranslateGeneral("\n  Sektion [InitGA] enthält unbekannte Eib-Adresse") + ": >" + shown + "<");
}

// An entry: optional blanks, a double-quoted name (quotes kept), optional blanks, then
// the type text, the rest of the line as it stands. False when there is no closed name.
bool SplitEntry(const std::string& line, std::string& name, std::string& typeText) {
  const std::size_t open = line.find_first_not_of(Blanks);
  if (open == std::string::npos || line[open] != '"') return false;
  const std::size_t close = line.find('"', open + 1);
  if (close == std::string::npos) return false;
  name = line.substr(open, close - open + 1);
  const std::size_t type = line.find_first_not_of(Blanks, close + 1);
  typeText = type == std::string::npos ? std::string() : line.substr(type);
  return true;
}

// Reads every entry; a line that names no address ends the run at once.
void CollectEntries(const std::vector<std::string>& entries, PendingNames& pending, EntryTypes& types) {
  for (const std::string& line : entries) {
    std::string name, typeText;
    if (!SplitEntry(line, name, typeText)) ExitUnknownAddress(line);
    if (!typeText.empty()) types[name] = typeText;
    pending[name] = true;
  }
}

// The first group address carrying each name, and the first object reading each
// address that gets a type, found in one walk over the objects (a walk per name
// would make the section cost names times objects).
struct SFirstObjects {
  std::unordered_map<std::string, SOpObject*> addresses;  // by name
  std::unordered_map<std::string, SOpObject*> readers;    // by the reading text "input(name)"
};

SFirstObjects FindFirstObjects(const ObjectTable& objects, const PendingNames& pending, const EntryTypes& types) {
  SFirstObjects first;
  for (const auto& entry : pending) first.addresses.emplace(entry.first, nullptr);
  for (const auto& entry : types) first.readers.emplace(InputKey(entry.first), nullptr);
  for (SOpObject* object : objects) {
    if (object->kind == KindGroupAddress) {
      const auto address = first.addresses.find(object->name);
      if (address != first.addresses.end() && !address->second) address->second = object;
    }
    const auto reader = first.readers.find(object->exprText);
    if (reader != first.readers.end() && !reader->second) reader->second = object;
  }
  return first;
}

void ApplyType(SOpObject* reader, const std::string& typeText) {
  if (!TypeRanges().count(typeText))
    throw NMeldungen::CSyntaxError(TranslateParser("Ungültiger Datentyp"), InvalidDataTypeError);
  // An address the program never reads has no object that could take the type.
  if (reader) CheckConstantType(reader, SDataType{ParseBitLen(typeText), ParseCalcType(typeText)});
}

// The exception texts were translated where they were raised.
[[noreturn]] void ExitTypeError(int id, const std::string& message, const std::string& entryText) {
  ApplicationError(id, "[" + SectionNames()[SectionInitGa] + "] : " + message + "in >" + entryText + "<");
}

void ApplyEntryType(SOpObject* reader, const std::string& name, const std::string& typeText) {
  const std::string lowered = ToLowerAscii(typeText);
  try {
    ApplyType(reader, lowered);
  } catch (const NMeldungen::CDiagnostic& error) {
    ExitTypeError(error.id, error.message, name + lowered);
  }
}

}  // namespace

int ReadInitGaSection(ObjectTable& objects) {
  std::vector<std::string> entries;
  GetSectionEntries(SectionNames()[SectionInitGa], entries);
  PendingNames pending;
  EntryTypes types;
  CollectEntries(entries, pending, types);

  // Every known name is marked and typed before an unknown one is reported.
  const SFirstObjects first = FindFirstObjects(objects, pending, types);
  for (auto& [name, stillPending] : pending) {
    SOpObject* address = first.addresses.at(name);
    if (!address || !MarkInitialRead(address, name)) continue;
    stillPending = false;
    const auto type = types.find(name);
    if (type != types.end()) ApplyEntryType(first.readers.at(InputKey(name)), name, type->second);
  }
  for (const auto& [name, stillPending] : pending)
    if (stillPending) ExitUnknownAddress(name);
  return pending.empty() ? 2 : 1;
}
