// Resource usage of the compiled program: every object written into the controller
// file is counted into one usage category, and the console report shows the counts
// beside the web-page elements of the run. PadText and AddTableCell lay out the
// report, as the page listing of the web compiler does.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "codegen/object_table.h"
#include "diagnostics/text_columns.h"

// The category names in German, in the order of counting and printing.
extern std::vector<std::string> UsageCategoryNames;
// Category position in UsageCategoryNames -> the object kinds it takes.
extern std::vector<std::vector<int>> UsageCategoryKinds;
// Category position -> the calculation types it takes; empty: every type.
extern std::vector<std::vector<int>> UsageCategoryCalcTypes;
// Category position -> objects counted in it; empty until the first object counts.
extern std::vector<int> UsageCategoryCounts;
// Objects that fall into no category.
extern int ProcessingObjectCount;

// Fills the category tables and, for every object kind, the categories that take
// it; run once by the output module's static initialisation.
void BuildUsageCategories();

// The object's kind; its calculation type goes to calcType.
int GetObjectKind(const SOpObject* object, int& calcType);

// Counts the object into the first category that takes its kind and calculation
// type, or as a processing object when none does.
void CountObjectUsage(const SOpObject* object);

// Sets every count back to zero, the web-element counts included (a new compile in
// the same process). Part of the state reset; the compiler never calls it during a run.
void ResetUsageCounts();

// The console report, one "\n"-ended line per row: the object counts per category
// and, when elementUsage holds any entry, the web elements beside them.
std::string BuildUsageStatistics(const std::map<std::string, int>& elementUsage);
// The same for the web elements of this run.
std::string BuildUsageStatistics();
