#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "diagnostics/console.h"
#include "driver/compile_state.h"
#include "program/sections.h"
#include "support/test_support.h"

namespace {

using Lines = std::vector<std::string>;

class SectionTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetCompileState();
    Console.verbosity = 0;
  }
  void TearDown() override { ResetCompileState(); }

  static SectionRange Part(const std::string& key) {
    const auto found = SectionTable.find(key);
    EXPECT_NE(found, SectionTable.end()) << "no part " << key;
    return found == SectionTable.end() ? SectionRange{-1, -1} : found->second;
  }

  static LineTable NumberedLines(int count, const std::string& file) {
    LineTable table;
    for (int i = 0; i < count; ++i) {
      SLineRef ref;
      ref.line = i;
      ref.file = file;
      table.push_back(ref);
    }
    return table;
  }
};

TEST_F(SectionTableTest, PlainHeaderNeedsBracketInFirstCharacterAndExactCase) {
  SplitSections({"[Vanto]x", "a", "[Output] // file", "out.txt", " [Location]", "[macros]", "b"});
  EXPECT_EQ(Part("Vanto").firstLine, 1);
  EXPECT_EQ(Part("Vanto").endLine, 2);
  EXPECT_EQ(Part("Output").firstLine, 3);
  EXPECT_EQ(Part("Output").endLine, 5);  // "[macros]" opens nothing but still ends the part
  EXPECT_EQ(SectionTable.count("Location"), 0u);
  EXPECT_EQ(SectionTable.count("Macros"), 0u);
  EXPECT_EQ(SectionStartLines["Output"], 3);
}

TEST_F(SectionTableTest, EveryKnownNameGetsAnAddtoCounter) {
  SplitSections({"[Vanto]", "a"});
  EXPECT_EQ(AddtoCounters.size(), 16u);
  EXPECT_EQ(AddtoCounters["WebServer"], 0);
}

TEST_F(SectionTableTest, AddtoPartsAreNumberedPerSectionInFileOrder) {
  const Lines lines = {"#addto [Vanto]", "a", "[Vanto]", "b", "#addto\t [Vanto]", "c", "#addto [Output]", "x",
                       "#addto [Vanto]", "d"};
  SplitSections(lines);
  EXPECT_EQ(AddtoCounters["Vanto"], 2);
  EXPECT_EQ(AddtoCounters["Output"], 1);
  EXPECT_EQ(Part("Vanto_0").firstLine, 1);
  EXPECT_EQ(Part("Vanto").firstLine, 3);
  // A tab after "#addto" still makes a header, but it does not end the part before it:
  // the walk of the same section continues behind that part and never sees it.
  EXPECT_EQ(Part("Vanto").endLine, 6);
  EXPECT_EQ(Part("Vanto_1").firstLine, 9);
  EXPECT_EQ(Part("Vanto_1").endLine, 10);
  EXPECT_EQ(SectionTable.count("Vanto_2"), 0u);
  EXPECT_EQ(Part("Output_0").firstLine, 7);
}

// The sections are indexed in the order of their names, not of their lines.
TEST_F(SectionTableTest, RepeatedHeaderIsReportedForTheFirstSectionByName) {
  EXPECT_EXIT(
      {
        std::cout.rdbuf(std::cerr.rdbuf());
        SplitSections({"[Output]", "o", "[Output]", "[Vanto]", "a", "[Vanto]"});
      },
      ::testing::ExitedWithCode(94), ::testing::HasSubstr("Sektion [Vanto] wurde mehrfach definiert."));
}

TEST_F(SectionTableTest, GeneratedLinesThatLookLikeHeadersAreSplitLikeAnyLine) {
  Lines lines = {"[Vanto]", "a", "[Macros]", "m"};
  LineTable table = NumberedLines(4, "prog.txt");
  SplitSections(lines);
  ASSERT_EQ(InsertMacroExpansion({"g", "#addto [Output]", "out.txt"}, table), 1);
  EXPECT_EQ(Part("Vanto").endLine, 3);
  EXPECT_EQ(Part("Output_0").firstLine, 4);
  EXPECT_EQ(Part("Output_0").endLine, 5);
  EXPECT_EQ(Part("Macros").firstLine, 6);
  EXPECT_EQ(GetOutputFileName(), "");  // only the plain part names the file
  std::vector<std::string> part;
  ASSERT_TRUE(GetPartLines("Output_0", part));
  EXPECT_EQ(part, Lines{"out.txt"});
}

TEST_F(SectionTableTest, IndentedAddtoOfAnotherSectionOpensAPartInsideTheOpenOne) {
  SplitSections({"[Vanto]", "a", "\t#addto [WebServer]", "page", "[Output]"});
  EXPECT_EQ(Part("Vanto").endLine, 4);
  EXPECT_EQ(Part("WebServer_0").firstLine, 3);
  EXPECT_EQ(Part("WebServer_0").endLine, 4);
}

TEST_F(SectionTableTest, DashBracketEndsAPartAndHeaderOnLastLineGivesEmptyPart) {
  SplitSections({"[Vanto]", "a", "-] end", "loose", "[Macros]"});
  EXPECT_EQ(Part("Vanto").endLine, 2);
  EXPECT_EQ(Part("Macros").firstLine, 5);
  EXPECT_EQ(Part("Macros").endLine, 5);
}

TEST_F(SectionTableTest, InsertsGeneratedLinesBeforeTheLastLineWhenCodeRunsToTheEnd) {
  Lines lines = {"[Output]", "out.txt", "[Vanto]", "a", "b", "c", "d", "e", "f", "last"};
  LineTable table = NumberedLines(10, "prog.txt");
  SplitSections(lines);

  ASSERT_EQ(InsertMacroExpansion({"g1", "g2", "g3"}, table), 1);
  ASSERT_EQ(SectionLines().size(), 13u);
  ASSERT_EQ(table.size(), 13u);
  EXPECT_EQ(SectionLines()[9], "g1");
  EXPECT_EQ(SectionLines()[11], "g3");
  EXPECT_EQ(SectionLines()[12], "last");
  EXPECT_EQ(table[9].line, -1);
  EXPECT_EQ(table[10].line, -2);
  EXPECT_EQ(table[11].line, -3);
  EXPECT_EQ(table[11].file, "prog.txt");
  EXPECT_EQ(table[12].line, 9);
  EXPECT_EQ(Part("Vanto").endLine, 13);

  // The numbers go on over the next [Macros] part.
  ASSERT_EQ(InsertMacroExpansion({"h1", "h2"}, table), 1);
  EXPECT_EQ(SectionLines()[12], "h1");
  EXPECT_EQ(table[12].line, -4);
  EXPECT_EQ(table[13].line, -5);
  EXPECT_EQ(SectionLines().back(), "last");
}

TEST_F(SectionTableTest, InsertsInFrontOfTheNextHeaderAndTakesTheLastEntrysFile) {
  Lines lines = {"  [Vanto]", "a", "  #addto [Output]", "x", "[Macros]", "m"};
  LineTable table = NumberedLines(6, "prog.txt");
  table.back().file = "lib.txt";
  SplitSections(lines);

  ASSERT_EQ(InsertMacroExpansion({"g"}, table), 1);
  EXPECT_EQ(SectionLines()[2], "g");
  EXPECT_EQ(SectionLines()[3], "  #addto [Output]");
  EXPECT_EQ(table[2].line, -1);
  EXPECT_EQ(table[2].file, "lib.txt");
  EXPECT_EQ(Part("Macros").firstLine, 6);
}

TEST_F(SectionTableTest, NothingToInsertOrNoCodeSectionChangesNothing) {
  LineTable table = NumberedLines(2, "p");
  SplitSections({"[Vanto]", "a"});
  EXPECT_EQ(InsertMacroExpansion({}, table), 0);

  SplitSections({"[Output]", "a"});
  EXPECT_EQ(InsertMacroExpansion({"g"}, table), 0);
  EXPECT_EQ(SectionLines().size(), 2u);
  EXPECT_EQ(table.size(), 2u);

  // The count of generated lines was not used up by the calls that inserted nothing.
  SplitSections({"[Vanto]", "a"});
  ASSERT_EQ(InsertMacroExpansion({"g"}, table), 1);
  EXPECT_EQ(table[1].line, -1);
}

TEST_F(SectionTableTest, CodeHeaderOnTheLastLineCannotTakeGeneratedLines) {
  LineTable table = NumberedLines(3, "p");
  SplitSections({"[Macros]", "m", "[Vanto]"});
  EXPECT_EXIT(InsertMacroExpansion({"g"}, table), ::testing::ExitedWithCode(85),
              "");
}

TEST_F(SectionTableTest, MacrosBlocksComePlainPartFirstWithCommentsAndBlanksEmptied) {
  SplitSections({"#addto [Macros]", "call(0)", "[Macros]", "call(1)", "// note", "/* c */ call(2)", " \t", "[Vanto]",
                 "#addto [Macros]", "call(3)", "#addto [Macros]"});
  LineTable table = NumberedLines(11, "prog.txt");
  SMacrosBlock block;
  ASSERT_TRUE(NextMacrosBlock(block, table));
  EXPECT_EQ(block.lines, (Lines{"call(1)", "", "", ""}));
  EXPECT_EQ(block.part, 0);
  EXPECT_EQ(block.header.line, 2);
  ASSERT_TRUE(block.hasLines);
  EXPECT_EQ(block.firstLine.line, 3);
  EXPECT_EQ(block.firstLine.file, "prog.txt");
  ASSERT_TRUE(NextMacrosBlock(block, table));
  EXPECT_EQ(block.lines, (Lines{"call(0)"}));
  EXPECT_EQ(block.part, 1);
  ASSERT_TRUE(NextMacrosBlock(block, table));
  EXPECT_EQ(block.lines, (Lines{"call(3)"}));
  EXPECT_EQ(block.part, 2);
  EXPECT_EQ(block.header.line, 8);
  EXPECT_EQ(block.firstLine.line, 9);
  // A header on the last line: a part without a line of its own.
  ASSERT_TRUE(NextMacrosBlock(block, table));
  EXPECT_EQ(block.part, 3);
  EXPECT_FALSE(block.hasLines);
  EXPECT_TRUE(block.lines.empty());
  EXPECT_FALSE(NextMacrosBlock(block, table));
}

TEST_F(SectionTableTest, WebServerAddtoPartWithoutPlainSectionComesFirst) {
  SplitSections({"[Vanto]", "a", "  #addto [WebServer]", "// page", "[Output]"});
  std::vector<std::string> block;
  int state = -1;
  EXPECT_EQ(NextWebServerBlock(block, state), 3);
  EXPECT_EQ(block, (Lines{"// page"}));
  block.clear();
  EXPECT_EQ(NextWebServerBlock(block, state), 0);
}

TEST_F(SectionTableTest, BlockIteratorBeforeAnySplitIsAnInternalError) {
  std::vector<std::string> block;
  int state = -1;
  EXPECT_EXIT(NextWebServerBlock(block, state), ::testing::ExitedWithCode(146), "");
}

TEST_F(SectionTableTest, FileNameGettersTakeTheFirstEntry) {
  SplitSections({"[ETS-ESF]", "// export", "", "export.esf", "[ShowETSAdresses]", "// x", "/* table */",
                 "[Output]", "/* c */", "  out.txt ", "[MacroLibs]", "lib1.txt", "// no", "\t", "/* open lib2.txt",
                 "[Vanto]"});
  EXPECT_EQ(GetEsfFileName(), "");  // an empty first entry stops the search
  EXPECT_EQ(GetAddressTableFileName(), "/* table */");
  EXPECT_EQ(GetOutputFileName(), "  out.txt ");
  Lines libraries;
  EXPECT_EQ(ReadMacroLibsSection(libraries), 1);
  EXPECT_EQ(libraries, (Lines{"lib1.txt", "/* open lib2.txt"}));
}

TEST_F(SectionTableTest, MissingSectionsAreNoError) {
  SplitSections({"[Vanto]", "a"});
  EXPECT_EQ(GetEsfFileName(), "");
  EXPECT_EQ(GetAddressTableFileName(), "");
  EXPECT_EQ(GetOutputFileName(), "");
  Lines libraries;
  EXPECT_EQ(ReadMacroLibsSection(libraries), 0);
  SMacrosBlock block;
  LineTable table;
  EXPECT_FALSE(NextMacrosBlock(block, table));
}

// What a run of insertions leaves behind: the lines, their numbers, the tables
// and the --verbose 4 dumps made along the way.
struct SInsertionResult {
  Lines lines;
  std::vector<int> numbers;
  std::vector<std::string> files;
  std::map<std::string, std::pair<int, int>> sections;  // first line and end of each part
  std::map<std::string, int> starts;
  std::map<std::string, int> counters;
  std::vector<int> partFirstNumbers;  // the number of each part's first line, as read before its expansion
  std::string dump;
};

// Stands in for the macro expansion: "hdr" brings a header of another section,
// "open" a line that opens a part, "none" and comments nothing, the calls of
// PartRules() their lines, which bring [Macros] parts; any other word x of letters
// and digits gives "x = 1", and other lines (the text of a header in a part) nothing.
const std::map<std::string, Lines>& PartRules() {
  static const std::map<std::string, Lines> rules = {
      // A line of its own, then a part that calls "leaf".
      {"ins", {"g = 1", "#addto [Macros]", "leaf"}},
      // Two parts, the first of which inserts a part again.
      {"two", {"#addto [Macros]", "ins", "#addto [Macros]", "leaf2"}},
      {"deep3", {"#addto [Macros]", "deep2"}},
      {"deep2", {"#addto [Macros]", "deep1", "none"}},
      // A header that ends no part: the part runs on into the lines behind it.
      {"indent", {"  #addto [Macros]", "leaf3"}},
      // A line in front of the place that ends the part there, with and without a part behind it.
      {"dash", {"-] cut"}},
      {"dashins", {"c = 1", "-] cut", "#addto [Macros]", "leaf4"}},
      // A part of another section first, and a header that is part of a part's text.
      {"web", {"#addto [WebServer]", "page", "#addto [Macros]", "leaf5", "  #addto [Macros]", "hidden"}},
      // An opener that is no header and ends nothing, in front of a part.
      {"loose", {" [x]", "#addto [Macros]", "leaf6"}},
  };
  return rules;
}

Lines GenerateFor(const Lines& block) {
  Lines generated;
  for (const std::string& line : block) {
    if (line.empty() || line == "none" || IsCommentLine(line)) continue;
    const auto rule = PartRules().find(line);
    if (rule != PartRules().end()) {
      generated.insert(generated.end(), rule->second.begin(), rule->second.end());
    } else if (line == "hdr") {
      generated.insert(generated.end(), {"#addto [Output]", "o.txt"});
    } else if (line == "open") {
      generated.push_back("  [Nothing]");
    } else if (std::all_of(line.begin(), line.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); })) {
      generated.push_back(line + " = 1");
    }
  }
  return generated;
}

class MacrosInsertionTest : public SectionTableTest, public ::testing::WithParamInterface<Lines> {
 protected:
  void SetUp() override {
    SectionTableTest::SetUp();
    Console.verbosity = 4;
  }

  // Two runs left the same lines, numbers, tables and dumps.
  static void ExpectSameResult(const SInsertionResult& walked, const SInsertionResult& expected) {
    EXPECT_EQ(walked.lines, expected.lines);
    EXPECT_EQ(walked.numbers, expected.numbers);
    EXPECT_EQ(walked.files, expected.files);
    EXPECT_EQ(walked.sections, expected.sections);
    EXPECT_EQ(walked.starts, expected.starts);
    EXPECT_EQ(walked.counters, expected.counters);
    EXPECT_EQ(walked.dump, expected.dump);
  }

  static SInsertionResult Finish(const Lines& lines, const LineTable& table, std::vector<int> firsts,
                                 const std::string& dump) {
    SInsertionResult result{lines, {}, {}, {}, SectionStartLines, AddtoCounters, std::move(firsts), dump};
    for (const auto& [key, range] : SectionTable) result.sections[key] = {range.firstLine, range.endLine};
    for (const SLineRef& ref : table) {
      result.numbers.push_back(ref.line);
      result.files.push_back(ref.file);
    }
    return result;
  }

  // The compile sequence's walk: each part handed out, expanded and inserted in turn.
  static SInsertionResult Walked(Lines lines) {
    LineTable table = NumberedLines(static_cast<int>(lines.size()), "prog.txt");
    std::vector<int> firsts;
    const ConsoleCapture console;
    SplitSections(lines);
    SMacrosBlock block;
    while (NextMacrosBlock(block, table)) {
      if (!block.hasLines) continue;
      firsts.push_back(block.firstLine.line);
      InsertMacroExpansion(GenerateFor(block.lines), table);
    }
    return Finish(SectionLines(), table, firsts, console.Text());
  }

  // The same parts read first and their expansions inserted one by one, without the walk.
  static SInsertionResult OneByOne(Lines lines) {
    LineTable table = NumberedLines(static_cast<int>(lines.size()), "prog.txt");
    std::vector<int> firsts;
    const ConsoleCapture console;
    SplitSections(lines);
    std::vector<Lines> blocks;
    for (int state = -1; state < AddtoCounters["Macros"]; ++state) {
      const std::string key = state < 0 ? "Macros" : "Macros_" + std::to_string(state);
      const auto part = SectionTable.find(key);
      if (part == SectionTable.end() || part->second.firstLine >= static_cast<int>(lines.size())) continue;
      firsts.push_back(table[static_cast<size_t>(part->second.firstLine)].line);
      blocks.emplace_back();
      GetPartLines(key, blocks.back());
    }
    for (const Lines& block : blocks) InsertMacroExpansion(GenerateFor(block), table);
    return Finish(SectionLines(), table, firsts, console.Text());
  }
};

TEST_P(MacrosInsertionTest, WalkOverThePartsInsertsAsOneByOne) {
  const SInsertionResult walked = Walked(GetParam());
  ResetCompileState();
  Console.verbosity = 4;
  const SInsertionResult expected = OneByOne(GetParam());
  ExpectSameResult(walked, expected);
  EXPECT_EQ(walked.partFirstNumbers, expected.partFirstNumbers);
  EXPECT_GT(walked.lines.size(), GetParam().size());
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, MacrosInsertionTest,
    ::testing::Values(
        // Code section first, [Macros] and its parts behind it, other sections between.
        Lines{"[Vanto]", "a", "[Macros]", "m1", "m2", "[Output]", "out.txt", "#addto [Macros]", "// c", "m3",
              "#addto [Macros]", "none", "#addto [Macros]", "m4", "#addto [Vanto]", "d"},
        // The parts before the code section, which runs to the last line.
        Lines{"#addto [Macros]", "m1", "[Macros]", "m2", "[Output]", "out.txt", "#addto [Macros]", "m3", "[Vanto]",
              "a", "b", "c"},
        // A part whose lines head and open parts, between plain ones.
        Lines{"[Vanto]", "a", "[Macros]", "m1", "#addto [Macros]", "hdr", "#addto [Macros]", "m2",
              "#addto [Macros]", "open", "#addto [Macros]", "m3", "[Output]", "out.txt"},
        // The last part's header on the last line, and a last part that generates nothing.
        Lines{"[Vanto]", "a", "[Macros]", "m1", "#addto [Macros]", "m2", "#addto [Macros]"},
        Lines{"  [Vanto]", "a", "  #addto [Output]", "x", "[Macros]", "m1", "#addto [Macros]", "m2",
              "#addto [Macros]", "none"},
        // An empty code section: the first generated line becomes its first line.
        Lines{"[Vanto]", "[MacroLibs]", "lib", "[Macros]", "m1", "#addto [Macros]", "m2"},
        // The only code line is the program's last line, and the generated lines go in front of it.
        Lines{"[Macros]", "m1", "#addto [Macros]", "m2", "#addto [Macros]", "m3", "[Vanto]", "a"},
        // Three parts into an empty code section, and an #addto [Vanto] part between them.
        Lines{"[Macros]", "m1", "[Vanto]", "#addto [Macros]", "m2", "#addto [Vanto]", "b", "#addto [Macros]",
              "m3"}));

// One part as a walk handed it out.
struct SHandedPart {
  int part;
  int header;  // the number of the header line
  int first;   // the number of the first line, or 0 without lines
  Lines lines;
  bool operator==(const SHandedPart& other) const {
    return part == other.part && header == other.header && first == other.first && lines == other.lines;
  }
};

std::ostream& operator<<(std::ostream& out, const SHandedPart& handed) {
  out << "part " << handed.part << " at " << handed.header << "/" << handed.first << ":";
  for (const std::string& line : handed.lines) out << " [" << line << "]";
  return out;
}

// Walks whose expansions bring further [Macros] parts: the walk must hand out the
// same parts, in the same order, with the same result as a walk that inserts each
// expansion at once and then looks for the first part in the lines not handed out
// yet ([Macros] itself first).
class MacrosPartsWalkTest : public MacrosInsertionTest {
 protected:
  // Far more than any layout hands out: a walk that goes on stops here.
  static constexpr size_t MostParts = 100;

  static std::vector<SHandedPart> WalkedParts(const Lines& lines, SInsertionResult& result) {
    LineTable table = NumberedLines(static_cast<int>(lines.size()), "prog.txt");
    std::vector<SHandedPart> handed;
    const ConsoleCapture console;
    SplitSections(lines);
    SMacrosBlock block;
    while (handed.size() < MostParts && NextMacrosBlock(block, table)) {
      handed.push_back(SHandedPart{block.part, block.header.line, block.hasLines ? block.firstLine.line : 0, block.lines});
      if (block.hasLines) InsertMacroExpansion(GenerateFor(block.lines), table);
    }
    result = Finish(SectionLines(), table, {}, console.Text());
    return handed;
  }

  static std::vector<SHandedPart> PartByPart(const Lines& lines, SInsertionResult& result) {
    LineTable table = NumberedLines(static_cast<int>(lines.size()), "prog.txt");
    std::vector<SHandedPart> handed;
    const ConsoleCapture console;
    SplitSections(lines);
    std::set<int> headers;  // the header numbers of the parts handed out
    int addtoParts = 0;
    for (int state = -1; handed.size() < MostParts; state = 0) {
      std::string key;
      for (int k = state; k < AddtoCounters["Macros"] && key.empty(); ++k) {
        const std::string candidate = k < 0 ? "Macros" : "Macros_" + std::to_string(k);
        const auto part = SectionTable.find(candidate);
        if (part != SectionTable.end() && !headers.count(table[static_cast<size_t>(part->second.firstLine - 1)].line))
          key = candidate;
        if (k < 0) break;
      }
      if (key.empty() && state >= 0) break;
      if (key.empty()) continue;
      const SectionRange range = SectionTable[key];
      headers.insert(table[static_cast<size_t>(range.firstLine - 1)].line);
      Lines block;
      for (int i = range.firstLine; i < range.endLine; ++i) {
        const std::string& line = SectionLines()[static_cast<size_t>(i)];
        block.push_back(IsCommentLine(line) || line.find_first_not_of(" \t") == std::string::npos ? "" : line);
      }
      const bool hasLines = range.firstLine < static_cast<int>(SectionLines().size());
      handed.push_back(SHandedPart{key == "Macros" ? 0 : ++addtoParts, table[static_cast<size_t>(range.firstLine - 1)].line,
                                   hasLines ? table[static_cast<size_t>(range.firstLine)].line : 0, block});
      if (hasLines) InsertMacroExpansion(GenerateFor(block), table);
    }
    result = Finish(SectionLines(), table, {}, console.Text());
    return handed;
  }
};

TEST_P(MacrosPartsWalkTest, HandsOutThePartsAsInsertingPartByPart) {
  SInsertionResult walked;
  const std::vector<SHandedPart> walkedParts = WalkedParts(GetParam(), walked);
  ResetCompileState();
  Console.verbosity = 4;
  SInsertionResult expected;
  const std::vector<SHandedPart> expectedParts = PartByPart(GetParam(), expected);
  EXPECT_EQ(walkedParts, expectedParts);
  ExpectSameResult(walked, expected);
  EXPECT_LT(walkedParts.size(), MostParts);
  EXPECT_TRUE(std::any_of(walkedParts.begin(), walkedParts.end(),
                          [](const SHandedPart& part) { return part.header < 0; }));
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, MacrosPartsWalkTest,
    ::testing::Values(
        // A written part behind the code section inserts a part in front of itself.
        Lines{"[Vanto]", "a", "#addto [Macros]", "ins", "[Output]", "out.txt"},
        // Parts that insert parts that insert parts, before and after other written parts.
        Lines{"[Vanto]", "a", "[Macros]", "two", "m1", "[Output]", "out.txt", "#addto [Macros]", "deep3",
              "#addto [Macros]", "m2"},
        // Written parts in front of the code section, which runs to the last line.
        Lines{"#addto [Macros]", "ins", "[Macros]", "two", "#addto [Macros]", "deep3", "[Vanto]", "a", "b"},
        // Headers that end no part, and lines that end the part in front of the place.
        Lines{"[Vanto]", "a", "[Macros]", "indent", "#addto [Macros]", "dash", "#addto [Macros]", "ins", "indent",
              "#addto [Macros]", "dashins", "[Output]", "out.txt"},
        Lines{"[Vanto]", "a", "#addto [Macros]", "web", "loose", "#addto [Macros]", "indent", "dashins", "two",
              "#addto [Macros]"},
        // An indented code header: a [Macros] header in front of it heads a part that runs over the place.
        Lines{"#addto [Macros]", "ins", "  [Vanto]", "a", "  #addto [Macros]", "two", "[Output]", "x",
              "#addto [Macros]", "dash", "indent"},
        // The place in front of a line that opens but ends nothing.
        Lines{"[Macros]", "ins", "[Vanto]", "a", " [y]", "  #addto [Macros]", "two", "#addto [Macros]", "dashins",
              "web"}));

// Random programs of header forms, lines that end parts and calls of PartRules():
// the walk hands out what the part-by-part walk does, and (unless the stand-in
// expands without end, which the real expansion stops) leaves the same lines.
TEST_F(MacrosPartsWalkTest, RandomLayoutsHandOutThePartsAsInsertingPartByPart) {
  const Lines pieces = {"  [Vanto]", "#addto [Macros]", "  #addto [Macros]", "#addto\t[Macros]", "#addto [Vanto]",
                        "-] e", " [x]", "#addto [WebServer]", "ins", "two", "deep3", "indent", "dash", "dashins",
                        "web", "loose", "m1", "none", "// c", "a"};
  std::mt19937 random(7);
  for (int round = 0; round < 3000; ++round) {
    Lines lines;
    const size_t count = 3 + random() % 14;
    for (size_t i = 0; i < count; ++i) lines.push_back(pieces[random() % pieces.size()]);
    for (const char* plain : {"[Vanto]", "[Macros]", "[Output]"})
      if (random() % 3 != 0) lines.insert(lines.begin() + static_cast<long>(random() % (lines.size() + 1)), plain);
    lines.push_back("z");  // a code header on the last line could take no lines (85)
    std::string shown;
    for (const std::string& line : lines) shown += "|" + line;
    SCOPED_TRACE(shown);

    ResetCompileState();
    Console.verbosity = 4;
    SInsertionResult walked;
    const std::vector<SHandedPart> walkedParts = WalkedParts(lines, walked);
    ResetCompileState();
    Console.verbosity = 4;
    SInsertionResult expected;
    const std::vector<SHandedPart> expectedParts = PartByPart(lines, expected);
    ASSERT_EQ(walkedParts, expectedParts);
    if (walkedParts.size() < MostParts) ExpectSameResult(walked, expected);
    if (HasFailure()) return;
  }
}

struct SFilterCase {
  const char* line;
  bool comment;
  bool ignored;
};

TEST(SectionLineFilters, CommentAndIgnoredLines) {
  const SFilterCase cases[] = {
      {"", false, true},
      {"   ", false, true},
      {" \t ", false, false},
      {"// note", true, true},
      {"  // indented", false, false},
      {"/* c */", true, true},
      {"/* c */   ", true, true},
      {"/* c */// more", true, true},
      {"/* c */ // more", true, false},
      {"/* c */ x = 1", true, false},
      {"/* open", false, false},
      {"/*/", false, false},
      {"x = 1 // note", false, false},
  };
  for (const SFilterCase& c : cases) {
    EXPECT_EQ(IsCommentLine(c.line), c.comment) << '"' << c.line << '"';
    EXPECT_EQ(IsIgnoredLine(c.line), c.ignored) << '"' << c.line << '"';
  }
}

}  // namespace
