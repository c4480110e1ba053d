#include "driver/initga.h"

#include <map>
#include <vector>

#include "diagnostics/data_types.h"
#include "diagnostics/error_exits.h"
#include "diagnostics/exceptions.h"
#include "diagnostics/message_catalog.h"
#include "driver/config_sections.h"
#include "language/language_tables.h"

namespace {

constexpr int UnknownAddressError = 86;
constexpr int UnknownTypeError = 18;

const char* const Blanks = " \t";

// Group-address name (with its quotes) -> set while no object carries it. Ordered,
// so that names are marked, typed and reported in byte order.
using PendingNames = std::map<std::string, bool>;
// Group-address name -> the type text of its last entry that gave one.
using EntryTypes = std::map<std::string, std::string>;

[[noreturn]] void ExitUnknownAddress(const std::string& shown) {
  ApplicationError(UnknownAddressError,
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

// Marks the first group address carrying the name; false when there is none.
bool MarkFirstAddress(const ObjectTable& objects, const std::string& name) {
  for (SOpObject* object : objects)
    if (MarkInitialRead(object, name)) return true;
  return false;
}

void ApplyType(const ObjectTable& objects, const std::string& name, const std::string& typeText) {
  if (!TypeRanges().count(typeText))
    throw NMeldungen::CSyntaxError(TranslateParser("Ungültiger Datentyp"), UnknownTypeError);
  // An address the program never reads has no object that could take the type.
  SOpObject* reader = FindAddressReader(objects, name);
  if (reader) CheckConstantType(reader, SDataType{ParseBitLen(typeText), ParseCalcType(typeText)});
}

// The exception texts were translated where they were raised.
[[noreturn]] void ExitTypeError(int id, const std::string& message, const std::string& entryText) {
  ApplicationError(id, "[" + SectionNames()[SectionInitGa] + "] : " + message + "in >" + entryText + "<");
}

void ApplyEntryType(const ObjectTable& objects, const std::string& name, const std::string& typeText) {
  const std::string lowered = ToLowerAscii(typeText);
  try {
    ApplyType(objects, name, lowered);
  } catch (const NMeldungen::CSyntaxError& error) {
    ExitTypeError(error.id, error.message, name + lowered);
  } catch (const NMeldungen::CRuntimeError& error) {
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
  for (auto& [name, stillPending] : pending) {
    if (!MarkFirstAddress(objects, name)) continue;
    stillPending = false;
    const auto type = types.find(name);
    if (type != types.end()) ApplyEntryType(objects, name, type->second);
  }
  for (const auto& [name, stillPending] : pending)
    if (stillPending) ExitUnknownAddress(name);
  return pending.empty() ? 2 : 1;
}
