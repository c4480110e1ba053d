// Every German text the sources hand to a translation wrapper must have its English
// pair in the catalogue of that wrapper: a text without one prints German, after the
// missing-entry notice, in an English run. The sources are read as they stand, so a
// new message without its English text fails here, naming the place that raises it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "diagnostics/message_catalog.h"
#include "message_sites.h"
#include "output/usage_statistics.h"

namespace {

// A text passed to a wrapper that has no English pair on purpose: it prints German
// in both languages.
struct SKnownGap {
  int catalog;
  const char* german;
  const char* reason;
};

// None today: every text the sources pass to a wrapper has its English pair. A
// message meant to print German in an English run as well goes here, with its reason.
const std::vector<SKnownGap> KnownGaps = {};

// A wrapper argument the scan cannot follow back to literals, and the test that
// checks its texts instead.
struct SDynamicArgument {
  const char* path;
  const char* expression;
  const char* checkedBy;
};

const SDynamicArgument DynamicArguments[] = {
    // The category names are copied from the usage table when the output module starts.
    {"output/usage_statistics.cpp", "UsageCategoryNames [ category ]",
     "EnglishCoverage.UsageCategoryNamesHaveTheirEnglishTexts"},
};

std::string SourceRoot() {
  // VANTO_TEST_DATA is <root>/tests/diagnostics/data.
  return (std::filesystem::path(VANTO_TEST_DATA).parent_path().parent_path().parent_path() / "src").string();
}

const SMessageScan& SourceScan() {
  static const SMessageScan scan = ScanMessageTexts(ReadSourceTree(SourceRoot()));
  return scan;
}

bool HasEnglish(int catalog, const std::string& german) {
  const SMessageTable table = EnglishTexts(catalog);
  return std::any_of(table.begin(), table.end(), [&](const SMessagePair& pair) { return german == pair.german; });
}

bool IsKnownGap(int catalog, const std::string& german) {
  return std::any_of(KnownGaps.begin(), KnownGaps.end(),
                     [&](const SKnownGap& gap) { return gap.catalog == catalog && german == gap.german; });
}

// The text as it would be written in C++, so blanks and line breaks at its ends show.
std::string Quoted(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '\n')
      quoted += "\\n";
    else if (c == '"' || c == '\\')
      quoted += std::string("\\") + c;
    else
      quoted += c;
  }
  return quoted + "\"";
}

bool SitePath(const std::string& site, const char* path) { return site.rfind(std::string(path) + ":", 0) == 0; }

bool IsDynamic(const SUnfollowedArgument& argument) {
  for (const SDynamicArgument& dynamic : DynamicArguments)
    if (SitePath(argument.site, dynamic.path) && argument.expression == dynamic.expression) return true;
  return false;
}

// One line per text of the scan that has neither an English pair nor a place in KnownGaps.
std::string TextsWithoutEnglish(const SMessageScan& scan) {
  std::string missing;
  std::set<std::pair<int, std::string>> reported;
  for (const SMessageText& text : scan.texts) {
    if (HasEnglish(text.catalog, text.text) || IsKnownGap(text.catalog, text.text)) continue;
    if (reported.insert({text.catalog, text.text}).second)
      missing += "\n  " + text.site + ": catalogue " + std::to_string(text.catalog) + ": " + Quoted(text.text);
  }
  return missing;
}

}  // namespace

// Guards the scan itself: a wrong source path or a broken reader would find nothing
// and let every later check pass. Every catalogue but the syntax one has callers.
TEST(EnglishCoverage, ScanFindsTextsForEveryCatalogueWithCallers) {
  std::set<int> catalogs;
  for (const SMessageText& text : SourceScan().texts) catalogs.insert(text.catalog);
  for (int catalog = CatalogParser; catalog <= CatalogStatistics; ++catalog)
    EXPECT_TRUE(catalogs.count(catalog)) << "no text found for catalogue " << catalog << " below " << SourceRoot();
}

TEST(EnglishCoverage, EveryTextPassedToAWrapperHasItsEnglishPair) {
  const std::string missing = TextsWithoutEnglish(SourceScan());
  EXPECT_TRUE(missing.empty()) << "texts without an English pair in src/diagnostics/english_texts.cpp:" << missing;
}

TEST(EnglishCoverage, ATextWithoutEnglishPairIsReportedWithItsPlace) {
  const SMessageScan scan = ScanMessageTexts(
      {{"web/fixture.cpp",
        "void F() {\n  TranslateWeb(\"Beschriftungstext fehlt\");\n  TranslateWeb(\"Kein Text \");\n}\n"}});
  EXPECT_EQ(TextsWithoutEnglish(scan), "\n  web/fixture.cpp:3: catalogue 6: \"Kein Text \"");
}

// An entry of the gap list must still be raised and still lack its English text;
// otherwise it no longer says anything true and goes.
TEST(EnglishCoverage, KnownGapsAreRaisedAndLackTheirEnglishText) {
  for (const SKnownGap& gap : KnownGaps) {
    const bool raised =
        std::any_of(SourceScan().texts.begin(), SourceScan().texts.end(),
                    [&](const SMessageText& text) { return text.catalog == gap.catalog && text.text == gap.german; });
    EXPECT_TRUE(raised) << Quoted(gap.german) << " is passed to no wrapper of catalogue " << gap.catalog;
    EXPECT_FALSE(HasEnglish(gap.catalog, gap.german)) << Quoted(gap.german) << " has its English text now";
  }
}

// A wrapper argument the scan cannot follow would hide its texts from the check above.
TEST(EnglishCoverage, EveryWrapperArgumentIsFollowedToItsTexts) {
  std::string unfollowed;
  for (const SUnfollowedArgument& argument : SourceScan().unfollowed)
    if (!IsDynamic(argument))
      unfollowed += "\n  " + argument.site + ": " + argument.expression + " (" + argument.reason + ")";
  EXPECT_TRUE(unfollowed.empty()) << "wrapper arguments not followed to their texts:" << unfollowed;
  for (const SDynamicArgument& dynamic : DynamicArguments) {
    const bool present = std::any_of(
        SourceScan().unfollowed.begin(), SourceScan().unfollowed.end(), [&](const SUnfollowedArgument& argument) {
          return SitePath(argument.site, dynamic.path) && argument.expression == dynamic.expression;
        });
    EXPECT_TRUE(present) << dynamic.path << ": " << dynamic.expression << " no longer reaches a wrapper";
  }
}

TEST(EnglishCoverage, UsageCategoryNamesHaveTheirEnglishTexts) {
  ASSERT_FALSE(UsageCategoryNames.empty());
  for (const std::string& name : UsageCategoryNames) EXPECT_TRUE(HasEnglish(CatalogStatistics, name)) << Quoted(name);
}
