// The language tables against the published vocabulary: counts, boundary rows
// and the rows that callers single out. Function ids are part of the controller
// file format, so a wrong number here is a wrong controller file.
#include <algorithm>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "diagnostics/exceptions.h"
#include "language/language_tables.h"
#include "table_fingerprint.h"

namespace {

// Read while this file's globals are initialised, in whatever order the linker
// put the files: the tables must already be complete then.
const std::size_t IndexListsAtStaticInit = ArgumentIndexLists().size();
const std::size_t TypeRangesAtStaticInit = TypeRanges().size();
const std::size_t FunctionIdsAtStaticInit = FunctionIds().size();

// The expected numbers are the full table sizes checked later in this file (18 index lists, 25
// type ranges, 184 keywords), so a smaller value read during initialisation means a table was read
// before it was filled.
TEST(LanguageTables, CompleteWhenReadDuringStaticInitialisation) {
  EXPECT_EQ(IndexListsAtStaticInit, 18u);
  EXPECT_EQ(TypeRangesAtStaticInit, 25u);
  EXPECT_EQ(FunctionIdsAtStaticInit, 184u);
}

// SectionNames is indexed by the Section constants, so each check ties one constant to its name;
// the size check catches a missing or extra entry even though only eight positions are checked.
TEST(LanguageTables, SectionNamesByPosition) {
  const auto& names = SectionNames();
  ASSERT_EQ(names.size(), 16u);
  EXPECT_EQ(names[SectionEtsEsf], "ETS-ESF");
  EXPECT_EQ(names[SectionShowEtsAdresses], "ShowETSAdresses");
  EXPECT_EQ(names[SectionVanto], "Vanto");
  EXPECT_EQ(names[SectionMacros], "Macros");
  EXPECT_EQ(names[SectionWebServer], "WebServer");
  EXPECT_EQ(names[SectionRs232], "RS232");
  EXPECT_EQ(names[SectionInitGa], "InitGA");
  EXPECT_EQ(names[SectionModBusTcp], "ModBusTCP");
}

// The names must stay in exactly this order, and EsfPriority must index the last of them.
TEST(LanguageTables, EsfColumnsInColumnOrder) {
  const std::vector<std::string> expected = {"Hauptgruppe", "Mittelgruppe", "Adresse", "Name", "Typ", "Prio"};
  EXPECT_EQ(EsfColumns(), expected);
  EXPECT_EQ(EsfColumns()[EsfPriority], "Prio");
}

// 184 keywords map onto only 172 distinct ids, so some keywords share an id with another keyword.
TEST(LanguageTables, FunctionCountsAndIdRanges) {
  EXPECT_EQ(FunctionIds().size(), 184u);
  EXPECT_EQ(FunctionArity().size(), 172u);
  std::set<int> ids;
  for (const auto& entry : FunctionIds()) ids.insert(entry.second);
  EXPECT_EQ(ids.size(), 172u);
  // Of the 172 distinct ids, 167 lie in 8..202. Every id outside that range lands in the list in
  // ascending set order, so the list must hold exactly these five.
  int inRange = 0;
  std::vector<int> above;
  for (int id : ids) {
    if (id >= 8 && id <= 202) ++inRange;
    else above.push_back(id);
  }
  EXPECT_EQ(inRange, 167);
  EXPECT_EQ(above, (std::vector<int>{0xfff9, 0xfffa, 0xfffb, 0xfffc, 0xfffd}));
}

TEST(LanguageTables, EveryKeywordIsLowerCaseAndEveryCountedKeywordKnown) {
  for (const auto& entry : FunctionIds()) {
    // The keyword is streamed with each failure, so a bad character is reported with the keyword
    // that holds it.
    for (char c : entry.first) EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) << entry.first;
  }
  // Every keyword with an argument count must also be a keyword of the id table, and exactly once.
  for (const auto& entry : FunctionArity()) EXPECT_EQ(FunctionIds().count(entry.first), 1u) << entry.first;
}

// 184 keywords minus these 12 gives the 172 rows of FunctionArity; a keyword that gains or loses
// an argument count changes this set.
TEST(LanguageTables, KeywordsWithoutArgumentCount) {
  std::set<std::string> uncounted;
  for (const auto& entry : FunctionIds()) {
    if (!FunctionArity().count(entry.first)) uncounted.insert(entry.first);
  }
  const std::set<std::string> expected = {"and", "or",  "if",      "add",          "mult", "div",
                                          "division", "max", "min", "average", "eibtelegramm", "scene"};
  EXPECT_EQ(uncounted, expected);
}

// Every row, keyword by keyword: "keyword id count" ("-" for an unchecked count)
// in key order. The ids are written into the controller file.
TEST(LanguageTables, WholeFunctionTableMatchesThePublishedRows) {
  // Each row is built as keyword, id, then count or "-"; the first row "abs 65 1" is keyword abs,
  // id 65, one argument. Renaming or reordering a keyword, or changing any id or count, changes
  // the fingerprint.
  std::vector<std::string> rows;
  for (const auto& entry : FunctionIds()) {
    const auto arity = FunctionArity().find(entry.first);
    const std::string count = arity == FunctionArity().end() ? "-" : std::to_string(arity->second);
    rows.push_back(entry.first + " " + std::to_string(entry.second) + " " + count);
  }
  // The ASSERT stops the test before rows.front() is read from a table of the wrong size.
  ASSERT_EQ(rows.size(), 184u);
  EXPECT_EQ(rows.front(), "abs 65 1");
  EXPECT_TRUE(RowsMatchFingerprint(rows, 0xe31bfcbcd022ad99ull));
}

TEST(LanguageTables, InputIsTheOnlyInputFunction) {
  // Exactly one keyword counts as an input function, and its id is 14.
  const std::map<std::string, int> expected = {{"input", 14}};
  EXPECT_EQ(InputFunctionIds(), expected);
}

// Each lookup uses count or find; the size checks at the end prove that none of these calls added
// an entry to either table.
TEST(LanguageTables, LookupsAreExactAndNeverInsert) {
  const std::size_t before = FunctionIds().size();
  EXPECT_EQ(FunctionIds().count("Write"), 0u);
  EXPECT_EQ(FunctionIds().count("WRITE"), 0u);
  EXPECT_TRUE(FunctionIds().find("writ") == FunctionIds().end());
  EXPECT_EQ(TypeRanges().count("U08"), 0u);
  // An id that no keyword has gives the empty string and does not throw.
  EXPECT_EQ(FunctionKeywordOfId(4711), "");
  EXPECT_EQ(FunctionIds().size(), before);
  EXPECT_EQ(TypeRanges().size(), 25u);
}

// Where several keywords share an id, FunctionKeywordOfId must return the one that comes first in
// the table's key order; each pair fixes that choice for one id.
TEST(LanguageTables, SearchByIdTakesFirstKeywordInKeyOrder) {
  const std::pair<int, const char*> cases[] = {
      {9, "htime"},    {10, "chtime"},  {11, "date"},    {43, "div"},          {83, "button"},
      {84, "display"}, {88, "chart"},   {46, "write"},   {0xfffd, "address"},  {16, "and"},
  };
  for (const auto& c : cases) EXPECT_EQ(FunctionKeywordOfId(c.first), c.second) << c.first;
}

// One expected set: the accessor that returns it, its member count, and ids that must be in it and
// ids that must not be.
struct SSetCase {
  const char* name;
  const FunctionIdSet& (*set)();
  std::size_t size;
  std::vector<int> members;     // first, last and the ids callers single out
  std::vector<int> nonMembers;
};

TEST(FunctionIdSets, SizesAndMembers) {
  const SSetCase cases[] = {
      {"NoInputTriggerKinds", NoInputTriggerKinds, 44, {9, 10, 11, 31, 79, 136, 168, 199, 0xfff9, 0xfffd}, {8, 44, 0xfffb}},
      {"NoArgumentTriggerKinds", NoArgumentTriggerKinds, 41, {8, 44, 46, 50, 146, 195, 198}, {9, 31, 199}},
      {"TelegramKinds", TelegramKinds, 1, {31}, {44}},
      {"AddressArgumentKinds", AddressArgumentKinds, 7, {44, 45, 46, 134, 183, 187, 0xfffc}, {0xfffd, 50}},
      {"ThenBranchOnlyKinds", ThenBranchOnlyKinds, 6, {45, 46, 126, 127, 198, 199}, {44}},
      {"ValueSourceKinds", ValueSourceKinds, 8, {6, 14, 15, 26, 51, 0xfff8, 0xfffc, 0xfffd}, {0xfffb}},
      {"AliasKinds", AliasKinds, 2, {0xfffc, 0xfffd}, {0xfffb}},
      {"BusMessageKinds", BusMessageKinds, 8, {31, 44, 45, 46, 50, 54, 55, 183}, {126}},
      {"UngatedKinds", UngatedKinds, 14, {78, 82, 142, 199}, {85, 113}},
      {"BranchTriggeredKinds", BranchTriggeredKinds, 21, {78, 85, 113, 134, 168, 199}, {46}},
      {"FlashWriteKinds", FlashWriteKinds, 2, {126, 198}, {127, 199}},
  };
  for (const SSetCase& c : cases) {
    SCOPED_TRACE(c.name);
    const FunctionIdSet& set = c.set();
    EXPECT_EQ(set.size(), c.size);
    for (int id : c.members) EXPECT_TRUE(IsMember(set, id)) << id;
    for (int id : c.nonMembers) EXPECT_FALSE(IsMember(set, id)) << id;
    // The member list and the membership test agree, id by id.
    for (int id : set.members) EXPECT_TRUE(IsMember(set, id)) << id;
    // Probing every id from 0 to KindCount-1 must find exactly the stated size, so every member
    // lies in that range and IsMember admits no id beyond the listed members.
    std::size_t bitsSet = 0;
    for (int id = 0; id < KindCount; ++id) bitsSet += IsMember(set, id) ? 1 : 0;
    EXPECT_EQ(bitsSet, c.size);
    EXPECT_TRUE(std::is_sorted(set.members.begin(), set.members.end()));
    // IsMember must answer false for -1, for KindCount itself and for the largest 32-bit int.
    for (int id : {-1, KindCount, 0x7fffffff}) EXPECT_FALSE(IsMember(set, id)) << id;
  }
}

// Every member of every set, in the order the sets are published.
TEST(FunctionIdSets, AllMembersMatchThePublishedSets) {
  // Each row is a set's name followed by its members in stored order, so a changed, added, dropped
  // or reordered member, or a reordered set, changes the fingerprint.
  const std::pair<const char*, const FunctionIdSet& (*)()> sets[] = {
      {"NoInputTriggerKinds", NoInputTriggerKinds},   {"NoArgumentTriggerKinds", NoArgumentTriggerKinds},
      {"TelegramKinds", TelegramKinds},               {"AddressArgumentKinds", AddressArgumentKinds},
      {"ThenBranchOnlyKinds", ThenBranchOnlyKinds},   {"ValueSourceKinds", ValueSourceKinds},
      {"AliasKinds", AliasKinds},                     {"BusMessageKinds", BusMessageKinds},
      {"UngatedKinds", UngatedKinds},                 {"BranchTriggeredKinds", BranchTriggeredKinds},
      {"FlashWriteKinds", FlashWriteKinds}};
  std::vector<std::string> rows;
  for (const auto& set : sets) {
    std::string row = set.first;
    for (int member : set.second().members) row += " " + std::to_string(member);
    rows.push_back(row);
  }
  EXPECT_TRUE(RowsMatchFingerprint(rows, 0xabef2dd1384f0238ull));
}

// Catches a mistyped id in any set: apart from the code generator's own object
// kinds, every member must be the id of a keyword.
TEST(FunctionIdSets, MembersAreFunctionIds) {
  std::set<int> ids;
  for (const auto& entry : FunctionIds()) ids.insert(entry.second);
  // These four ids may appear only in ValueSourceKinds and must not be keyword ids; every other
  // member of any set must be the id of a keyword.
  const std::set<int> internalKinds = {6, 15, 51, 0xfff8};
  const FunctionIdSet* sets[] = {&NoInputTriggerKinds(), &NoArgumentTriggerKinds(), &TelegramKinds(),
                                 &AddressArgumentKinds(), &ThenBranchOnlyKinds(),   &ValueSourceKinds(),
                                 &AliasKinds(),           &BusMessageKinds(),       &UngatedKinds(),
                                 &BranchTriggeredKinds(), &FlashWriteKinds()};
  for (const FunctionIdSet* set : sets) {
    for (int member : set->members) {
      const bool valueSourceOnly = internalKinds.count(member) > 0;
      if (valueSourceOnly) {
        EXPECT_EQ(set, &ValueSourceKinds()) << member;
        EXPECT_EQ(ids.count(member), 0u) << member;
      } else {
        EXPECT_EQ(ids.count(member), 1u) << member;
      }
    }
  }
  // The keys of the three id-keyed tables must be keyword ids as well.
  for (const auto& id : StringLengthSources()) EXPECT_EQ(ids.count(id.first), 1u) << id.first;
  for (const auto& id : ArgumentIndexLists()) EXPECT_EQ(ids.count(id.first), 1u) << id.first;
  for (const auto& id : ArgumentKindSignatures()) EXPECT_EQ(ids.count(id.first), 1u) << id.first;
}

TEST(FunctionIdSets, StringLengthSources) {
  const std::map<int, int> expected = {{23, -1}, {26, -1}, {30, 1},  {74, 0},
                                       {181, 0}, {188, 0}, {189, 0}, {193, 0}};
  EXPECT_EQ(StringLengthSources(), expected);
}

TEST(FunctionIdSets, ArgumentIndexLists) {
  const auto& lists = ArgumentIndexLists();
  EXPECT_EQ(lists.size(), 18u);
  // All 18 rows, positions in their order.
  const std::map<int, std::vector<int>> expected = {
      {83, {0}},     {93, {0}},     {95, {0}},     {96, {0}},     {97, {0}},     {98, {0, 1}},
      {101, {0, 2}}, {103, {0, 1}}, {104, {0, 1}}, {105, {0, 4}}, {145, {0}},    {147, {0, 1}},
      {148, {0, 4}}, {154, {0, 4}}, {155, {0, 3}}, {156, {0, 2}}, {170, {0}},    {171, {0}},
  };
  // Comparing the whole map fixes the keys and also the order of the positions within each list.
  EXPECT_EQ(lists, expected);
  EXPECT_EQ(lists.count(146), 0u);  // seteslider has no constant arguments
}

TEST(TypeRanges, AllTwentyFiveNames) {
  const auto& ranges = TypeRanges();
  EXPECT_EQ(ranges.size(), 25u);
  // Min and max are compared as the stored text. The table holds 25 names and this list holds 24;
  // c1400 is checked on its own below.
  const char* const cases[][3] = {
      {"%", "0", "100"},
      {"phy", "0", "1"},
      {"b01", "0", "1"},
      {"b02", "0", "3"},
      {"b04", "0", "15"},
      {"u08", "0", "255"},
      {"u16", "0", "65535"},
      {"u24", "0", "16777215"},
      {"u32", "0", "4294967295"},
      {"u40", "0", "1099511627776"},
      {"u48", "0", "281474976710656"},
      {"u54", "0", "18014398509481984"},
      {"s08", "-127", "127"},
      {"s16", "-32767", "32767"},
      {"s32", "-2147483647", "2147483647"},
      {"u64", "0", "18446744073709551615"},
      {"s64", "-9223372036854775807", "9223372036854775807"},
      {"f16", "-670760.0", "670760.0"},
      {"f32", "-3.40282e+38", "3.40282e+38"},
      {"t24", "0", "1"},
      {"d24", "0", "1"},
      {"y64", "0", "1"},
      {"c14", "", "12345678901234"},
      {"cxx", "0", "65534"},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(ranges.count(c[0]), 1u) << c[0];
    EXPECT_EQ(ranges.at(c[0]).min, c[1]) << c[0];
    EXPECT_EQ(ranges.at(c[0]).max, c[2]) << c[0];
  }
  // c1400 has a max of 1400 blanks, too long to write in the list above.
  EXPECT_EQ(ranges.at("c1400").min, "");
  EXPECT_EQ(ranges.at("c1400").max, std::string(1400, ' '));
  // Lookups are exact: upper case, a shortened name and sizes not in the table are all absent.
  for (const char* name : {"s24", "f64", "c100", "U08", "u8"}) EXPECT_EQ(ranges.count(name), 0u) << name;
}

// Runs the range check for one value against a type's stored range. It returns the id of the
// CRuntimeError that is thrown, or 0 when the value passes.
template <typename T>
int RangeError(const std::string& value, const char* type) {
  try {
    CheckValueRange<T>(value, TypeRanges().at(type));
  } catch (const NMeldungen::CRuntimeError& error) {
    return error.id;
  }
  return 0;
}

// Like RangeError, but for CheckDefaultValue, which the tests below use to compare a text's length
// with a text type's range.
int TextError(const std::string& text, const char* type) {
  try {
    CheckDefaultValue(text, TypeRanges().at(type));
  } catch (const NMeldungen::CRuntimeError& error) {
    return error.id;
  }
  return 0;
}

// Each type is probed at its limit and one step past it. A value or text that passes gives 0; a
// failing one gives the error id its check throws.
TEST(TypeRanges, ServeTheRangeChecks) {
  EXPECT_EQ(RangeError<int>("127", "s08"), 0);
  // -128 lies one below the s08 minimum of -127.
  EXPECT_EQ(RangeError<int>("-128", "s08"), 17);
  EXPECT_EQ(RangeError<int>("65535", "u16"), 0);
  EXPECT_EQ(RangeError<int>("65536", "u16"), 16);
  // The u64 maximum only fits when the value is parsed as unsigned long long.
  EXPECT_EQ(RangeError<unsigned long long>("18446744073709551615", "u64"), 0);
  EXPECT_EQ(TextError(std::string(1400, 'x'), "c1400"), 0);
  EXPECT_EQ(TextError(std::string(1401, 'x'), "c1400"), 34);
  EXPECT_EQ(TextError(std::string(14, 'x'), "c14"), 0);
  EXPECT_EQ(TextError(std::string(15, 'x'), "c14"), 34);
  // An empty text passes c14.
  EXPECT_EQ(TextError("", "c14"), 0);
}

}  // namespace
