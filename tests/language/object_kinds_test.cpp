// The list of object kinds against itself and against the built-in function
// table. Kind numbers are written into every record of the controller file.
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "diagnostics/object_kinds.h"
#include "language/language_tables.h"
#include "table_fingerprint.h"

namespace {

std::string LowerCase(const char* text) {
  std::string lower;
  for (const char* c = text; *c != '\0'; ++c) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
  return lower;
}

TEST(ObjectKinds, EveryKindHasItsOwnNumberAndName) {
  int previous = -1;
  for (const SObjectKindRow& row : ObjectKindRows) {
    SCOPED_TRACE(row.name);
    EXPECT_GT(row.kind, previous) << "the list runs in ascending number, each number once";
    EXPECT_LT(row.kind, KindCount);
    ASSERT_NE(ObjectKindName(row.kind), nullptr);
    EXPECT_STREQ(ObjectKindName(row.kind), row.name);
    EXPECT_NE(row.name[0], '\0');
    previous = row.kind;
  }
  for (int number : {-1, 1, 7, 153, 0xfff7, 0xfffe, KindCount}) EXPECT_EQ(ObjectKindName(number), nullptr) << number;
}

// Every kind, "Name number" in list order: a changed number is a changed file format.
TEST(ObjectKinds, WholeListMatchesThePublishedNumbers) {
  std::vector<std::string> rows;
  for (const SObjectKindRow& row : ObjectKindRows) rows.push_back(std::string(row.name) + " " + std::to_string(row.kind));
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.front(), "None 0");
  EXPECT_EQ(rows.back(), "Unset 65535");
  EXPECT_TRUE(RowsMatchFingerprint(rows, 0x5d6edbfe5539d8f7ull));
}

// A function table row that names the wrong kind ({"delay", KindAfter}) still
// compiles; it shows here as a keyword whose kind is named otherwise. These are
// the keywords whose kind carries another name.
TEST(ObjectKinds, FunctionTableNamesTheKindOfEachKeyword) {
  std::vector<std::string> otherwiseNamed;
  for (const auto& entry : FunctionIds()) {
    const char* name = ObjectKindName(entry.second);
    ASSERT_NE(name, nullptr) << entry.first << " " << entry.second;
    if (LowerCase(name) != entry.first) otherwiseNamed.push_back(entry.first + " " + name);
  }
  const std::vector<std::string> expected = {
      "chtime TimeSwitchC", "cmtime TimeSwitchC",      "comobject Variable", "cstime TimeSwitchC",
      "cwtime TimeSwitchC", "day Date",                "div Divide",         "division Divide",
      "eibtelegramm EibTelegram", "htime TimeSwitch",  "if IfThen",          "month Date",
      "mtime TimeSwitch",   "mult Multiply",           "stime TimeSwitch",   "webbutton Button",
      "webchart Chart",     "webdisplay Display",      "wtime TimeSwitch",
  };
  EXPECT_EQ(otherwiseNamed, expected);
}

}  // namespace
