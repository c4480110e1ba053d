// The count of the objects that no later step takes out, which ends a program with
// error 29 before it is complete: after every statement it may never exceed what
// the alias merge leaves of the finished table, and after the last one it is
// exactly that.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "codegen/object_builder.h"
#include "codegen/passes.h"
#include "codegen_fixture.h"
#include "compile_line_support.h"

namespace {

struct SProgramCase {
  const char* what;
  std::vector<std::string> statements;
};

void PrintTo(const SProgramCase& c, std::ostream* out) { *out << c.what; }

class KeptObjects : public CodeGeneratorTest, public ::testing::WithParamInterface<SProgramCase> {};

TEST_P(KeptObjects, NeverAboveWhatTheMergeLeaves) {
  const SProgramCase& c = GetParam();
  CKeptObjectCount kept;
  std::vector<std::size_t> counts;
  for (const std::string& statement : c.statements) {
    CompileLineForTest(table, statement);
    counts.push_back(kept.Update(table));
  }
  MergeAliasObjects(table);
  for (std::size_t i = 0; i < counts.size(); ++i)
    EXPECT_LE(counts[i], table.size()) << c.what << ", after " << c.statements[i];
  EXPECT_EQ(counts.back(), table.size()) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Programs, KeptObjects,
    ::testing::Values(
        SProgramCase{"no aliases", {"v = 1u16", "x = v + v + v", "y = x * 2u16"}},
        SProgramCase{"getaddress calls", {"v = 1u16", "x = getaddress(v) + getaddress(v)", "y = getaddress(x)"}},
        SProgramCase{"address call", {"a = address('1/0/9'b01)", "b = a + 1b01"}},
        // The address call watched by event becomes the input object and stays.
        SProgramCase{"address call watched by event", {"e = event(address('1/0/9'b01))", "f = e"}},
        // The "!" becomes an alias only when its call ends.
        SProgramCase{"! dropped by event", {"k = event(!'1/0/7'b01)", "m = event(!'1/0/7'b01)"}},
        SProgramCase{"! dropped by read", {"read(!'1/0/8'b01)", "v = 1u08", "read(!'1/0/8'b01)"}},
        SProgramCase{"! kept elsewhere", {"b = 1b01", "n = !b", "o = !n"}},
        SProgramCase{"aliases inside a branch",
                     {"c = 1b01", "y = 0u16", "v = 1u16",
                      "if c then { y = getaddress(v); y = getaddress(v) + v; } endif"}}));

// A table may hold an object twice (the optimiser keeps a way for such a table);
// each entry counts, as the controller file writes each, and the merge takes out
// both entries of an alias.
TEST_F(ObjectTableTest, EveryEntryOfAnObjectCounts) {
  SOpObject* target = AddObject(table, KindGroupAddress, "\"L-1/1/1\"", "b01");
  SOpObject* alias = AddObject(table, KindAddress, "address", "u16", {target});
  alias->aliasOf = target;
  CKeptObjectCount kept;
  EXPECT_EQ(kept.Update(table), 1u);
  table.Append(target);
  table.Append(alias);
  EXPECT_EQ(kept.Update(table), 2u);
  MergeAliasObjects(table);
  EXPECT_EQ(table.size(), 2u);
}

}  // namespace
