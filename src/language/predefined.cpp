#include "language/predefined.h"

// The globals are defined before PredefinedTable so that they are constructed
// before its constructor fills them (same file, definition order).
std::vector<std::string> PredefinedLines;
std::vector<std::string> ImportedPredefinedLines;
std::vector<std::string> DefineList;

SPredefinedTable::SPredefinedTable() { InitPredefinedModule(); }

SPredefinedTable PredefinedTable;

void InitPredefinedModule() {
  PredefinedLines.clear();
  ImportedPredefinedLines.clear();
  DefineList.clear();
  PredefinedTable.FillPredefinedLines();
}

void AddIndexedPredefine(const std::string& value, int n) {
  ImportedPredefinedLines.push_back("$x_" + std::to_string(n) + "=" + value);
}

void LoadOldPredefinedTable() {
  // Appending behind the current list would define every name a second time and
  // end the compile of the predefined lines; the option means "use the older list".
  PredefinedLines.clear();
  PredefinedTable.FillOldPredefinedLines();
}
