#include "output/editor_tables.h"

#include <map>
#include <string>
#include <unordered_set>

#include "diagnostics/message_catalog.h"
#include "output/record_formatter.h"
#include "output/table_text.h"
#include "output/writers.h"
#include "program/options.h"

namespace {

// The controller's own event sources, reported under fixed indexes after the objects.
struct SEventSource {
  const char* code;
  const char* name;
};

const SEventSource EventSources[] = {
    {"fff9\t", "Sonnenstandberechnung"}, {"fffa\t", "Web Schnittstelle"}, {"fffb\t", "UDP/TCP Schnittstelle"},
    {"fffc\t", "Zeitschaltuhren"},       {"fffd\t", "Präzisionstimer"},   {"fffe\t", "KNX Schnittstelle"},
};

// Writes the formatter's text of every object in table order.
void WriteRecords(const ObjectTable& objects, std::ostream& stream, EObjectRecordMode mode,
                  std::unordered_set<int>* seenAddresses = nullptr, std::map<int, int>* addressTypes = nullptr) {
  RequireOpenStream(stream);
  STableText text;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    AppendObjectRecord(text, objects[i], mode, static_cast<int>(i), seenAddresses, addressTypes);
    WriteFullTableText(stream, text);
  }
  WriteTableText(stream, text);
}

}  // namespace

void WriteDebugTable(const ObjectTable& objects, std::ostream& stream) {
  WriteRecords(objects, stream, DebugTableLine);
  FinishOutputFile(stream);
}

void WriteEventLogTable(const ObjectTable& objects, std::ostream& stream) {
  WriteRecords(objects, stream, EventLogLine);
  for (const SEventSource& source : EventSources) stream << source.code << TranslateTypes(source.name) << LineEnd;
  FinishOutputFile(stream);
}

void WriteAssignmentTable(const ObjectTable& objects, std::ostream& stream) {
  // Both belong to this one table, so that an address met twice in it is found.
  std::unordered_set<int> seenAddresses;
  std::map<int, int> addressTypes;
  WriteRecords(objects, stream, AssignmentTableLine, &seenAddresses, &addressTypes);
  FinishOutputFile(stream);
}
