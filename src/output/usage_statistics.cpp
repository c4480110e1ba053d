/*
 * Counts compiled objects into usage categories and turns the counts into the console report. At
 * static initialisation the category table is copied into the global name, kind and
 * calculation-type lists, and each object kind gets a bit mask of the categories that list it.
 * CountObjectUsage reads that mask and walks the bits in table order, so an object lands in
 * exactly one category or among the processing objects. BuildUsageStatistics then lays out one
 * column of object counts, with the web-element counts beside it when there are any.
 */
#include "output/usage_statistics.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "diagnostics/data_types.h"
#include "diagnostics/error_exits.h"
#include "diagnostics/error_numbers.h"
#include "diagnostics/message_catalog.h"
#include "diagnostics/object_kinds.h"
#include "web/web_state.h"

std::vector<std::string> UsageCategoryNames;
std::vector<std::vector<int>> UsageCategoryKinds;
std::vector<std::vector<int>> UsageCategoryCalcTypes;
std::vector<int> UsageCategoryCounts;
int ProcessingObjectCount = 0;

namespace {

// One usage category: the object kinds (built-in function ids or internal kinds)
// it takes and, when not empty, the only calculation types it takes them with.
struct SUsageCategory {
  const char* name;
  std::vector<int> kinds;
  std::vector<int> calcTypes;
};

// The size of the table array below, which has one entry per category; the static_assert further
// down keeps it within the bits of CategoryBits.
constexpr std::size_t UsageCategoryCount = 12;

// In the order of counting: an object counts in the first category that takes it.
const std::array<SUsageCategory, UsageCategoryCount>& UsageCategoryTable() {
  // A function-local static is built on its first call, so the table exists when InitOutputGlobals
  // reads it during static initialisation.
  static const std::array<SUsageCategory, UsageCategoryCount> table = {{
      {"Schaltuhr",
       {KindTimeSwitch, KindTimeSwitchC, KindDate, KindGetTime, KindGetDate, KindGetTimeDate, KindChangeHour,
        KindChangeMinute, KindChangeSecond, KindUtcTime, KindPreSun, KindSun, KindElevation, KindAzimuth, KindCycle,
        KindSetTime, KindSetDate},
       {}},
      {"Timer", {KindDelay, KindAfter, KindAfterC, KindDelayC}, {}},
      {"Timebuffer", {KindTimeBufferConfig}, {}},
      // only with a text result
      {"String Operationen",
       {KindStringCast, KindStringSet, KindSize, KindSplit, KindEncode, KindAdd},
       {NEibHelfer::CalcText, NEibHelfer::CalcCharacter}},
      {"TCP/IP/UDP Operationen",
       {KindResolve, KindReadTcp, KindSendTcp, KindSendUdp, KindSendTcpArray, KindSendUdpArray, KindConnectTcp,
        KindSendHtmlMail, KindSendMail, KindSendFtp, KindFlushFtp, KindPing},
       {}},
      {"Stringsuche", {KindFind}, {}},
      {"Flash", {KindTimeBufferStore, KindTimeBufferRead, KindWriteFlash, KindReadFlash}, {}},
      // only with a real result
      {"Fliesskommaoperationen",
       {KindAdd, KindMultiply, KindNegate, KindMin, KindMax, KindAverage, KindDivide, KindPow, KindLog, KindSin,
        KindCos, KindExp, KindAbs, KindTan, KindSqrt, KindAsin, KindAcos, KindAtan, KindSubtract},
       {NEibHelfer::CalcFloat}},
      {"if/else", {KindIfThen, KindIfElse}, {}},
      {"Gruppenaddressen", {KindInput, KindReadKnx}, {}},
      {"KNX Busoperationen",
       {KindMessageOutput, KindWrite, KindEventRead, KindEventWrite, KindWriteResponse, KindEventResponse, KindGaImage,
        KindPresetScene, KindStoreScene, KindEibTelegram},
       {}},
      {"Stringvariablen", {KindVariable}, {}},
  }};
  return table;
}

// Kind -> the categories whose kind list holds it, one bit per category position.
// Every object is counted, so its categories are found with one look-up.
using CategoryBits = std::uint16_t;
// 12 categories need 12 of the 16 bits.
static_assert(UsageCategoryCount <= 8 * sizeof(CategoryBits), "one bit per category");
std::array<CategoryBits, KindCount> CategoriesOfKind = {};

// Static initialisation of the output module.
int InitOutputGlobals() {
  // BuildUsageCategories appends to the global lists, so a second call would list every category
  // twice; ResetUsageCounts leaves these lists alone.
  BuildUsageCategories();
  return 1;
}

const int OutputGlobalsBuilt = InitOutputGlobals();

bool Contains(const std::vector<int>& values, int value) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

// The object rows are 39 characters wide: one blank, a 30-character label, "| " and a 6-character
// count. The web rows are handed to AddTableCell at column 44.
constexpr std::size_t LabelWidth = 30;
constexpr std::size_t CountWidth = 6;
constexpr std::size_t WebColumn = 44;
const std::string DashRow = " " + std::string(38, '-');
const std::string EqualsRow = " " + std::string(38, '=');

std::string Label(const std::string& germanText) { return TranslateStatistics(germanText); }

std::string HeadingRow(const std::string& germanHeading) {
  return " " + PadText(Label(germanHeading), LabelWidth, true) + "| " + Label("Anzahl");
}

std::string CountRow(const std::string& label, int count) {
  return " " + PadText(label, LabelWidth, true) + "| " + PadText(std::to_string(count), CountWidth, false);
}

std::string SumRow(const std::string& label, int sum) {
  return " " + PadText(label, LabelWidth, false) + "| " + PadText(std::to_string(sum), CountWidth, false);
}

std::vector<std::string> ObjectUsageRows() {
  std::vector<std::string> rows = {DashRow, HeadingRow("Objektnutzung"), EqualsRow};
  int sum = 0;
  for (std::size_t category = 0; category < UsageCategoryNames.size(); ++category) {
    // The counts stay empty until the first object is counted and again after a reset; every
    // category then shows 0.
    const int count = category < UsageCategoryCounts.size() ? UsageCategoryCounts[category] : 0;
    rows.push_back(CountRow(Label(UsageCategoryNames[category]), count));
    sum += count;
  }
  // Processing objects get a row of their own and are part of the sum. Counts of 3 and 2 with 4
  // processing objects give a sum of 9.
  rows.push_back(CountRow(Label("Verarbeitungsobjekte"), ProcessingObjectCount));
  rows.push_back(DashRow);
  rows.push_back(SumRow(Label("Summe "), sum + ProcessingObjectCount));
  return rows;
}

// The web elements per kind, to the right of the object counts.
void AddWebElementRows(std::vector<std::string>& rows, const std::map<std::string, int>& elementUsage) {
  std::size_t row = 0;
  AddTableCell(rows, row++, DashRow, WebColumn);
  AddTableCell(rows, row++, HeadingRow("Webserverobjekte"), WebColumn);
  AddTableCell(rows, row++, EqualsRow, WebColumn);
  int pages = 0;
  int sum = 0;
  for (const auto& element : elementUsage) {
    // The "page" entry only supplies the page count in the sum label, and it is not added to the
    // sum. For {button: 3, page: 2, text: 5}, the rows are button 3 and text 5, and the last row
    // is "Summe (2 Webseiten) " with 8.
    if (element.first == "page") {
      pages = element.second;
      continue;
    }
    AddTableCell(rows, row++, CountRow(element.first, element.second), WebColumn);
    sum += element.second;
  }
  AddTableCell(rows, row++, DashRow, WebColumn);
  const std::string sumLabel = Label("Summe ") + "(" + std::to_string(pages) + Label(" Webseiten)") + " ";
  AddTableCell(rows, row, SumRow(sumLabel, sum), WebColumn);
}

}  // namespace

void BuildUsageCategories() {
  for (const SUsageCategory& category : UsageCategoryTable()) {
    // The position is read before the push, so it is this category's index in all three lists and
    // its bit number.
    const std::size_t position = UsageCategoryNames.size();
    UsageCategoryKinds.push_back(category.kinds);
    UsageCategoryNames.push_back(category.name);
    UsageCategoryCalcTypes.push_back(category.calcTypes);
    for (int kind : category.kinds) CategoriesOfKind[static_cast<std::size_t>(kind)] |= CategoryBits(1u << position);
  }
}

int GetObjectKind(const SOpObject* object, int& calcType) {
  calcType = object->calcType;
  return object->kind;
}

void CountObjectUsage(const SOpObject* object) {
  int calcType = 0;
  const int kind = GetObjectKind(object, calcType);
  // A kind outside 0..KindCount-1 gets no bits and is counted as a processing object.
  unsigned categories = kind >= 0 && kind < KindCount ? CategoriesOfKind[static_cast<std::size_t>(kind)] : 0;
  // The categories that take the kind, in table order; the first that also takes
  // the calculation type counts the object.
  for (std::size_t category = 0; categories != 0; ++category, categories >>= 1) {
    if ((categories & 1) == 0) continue;
    const std::vector<int>& calcTypes = UsageCategoryCalcTypes[category];
    // KindAdd carries bit 3 (String Operationen) and bit 7 (Fliesskommaoperationen). With
    // CalcFloat, category 3 refuses it and category 7 counts it. With any type listed in neither
    // category, the loop ends and the object becomes a processing object.
    if (calcTypes.empty() || Contains(calcTypes, calcType)) {
      // The counts are sized to the categories at the first count after a start or a reset.
      if (UsageCategoryCounts.empty()) UsageCategoryCounts.assign(UsageCategoryNames.size(), 0);
      ++UsageCategoryCounts[category];
      return;
    }
  }
  ++ProcessingObjectCount;
}

void ResetUsageCounts() {
  UsageCategoryCounts.clear();
  ProcessingObjectCount = 0;
}

std::string BuildUsageStatistics(const std::map<std::string, int>& elementUsage) {
  std::vector<std::string> rows = ObjectUsageRows();
  // An empty map leaves the report with only the object column.
  if (!elementUsage.empty()) AddWebElementRows(rows, elementUsage);
  std::string text;
  for (const std::string& row : rows) text += row + "\n";
  return text;
}

std::string BuildUsageStatistics() { return BuildUsageStatistics(*GetWebElementUsage()); }
