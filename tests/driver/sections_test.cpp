#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <iostream>
#include <map>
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
  SplitSections({"[Macros]", "call(1)", "// note", "/* c */ call(2)", " \t", "[Vanto]", "#addto [Macros]",
                 "call(3)"});
  std::vector<std::string> block;
  LineTable table;
  int state = -1;
  EXPECT_EQ(NextMacrosBlock(block, state, table), 1);
  EXPECT_EQ(block, (Lines{"call(1)", "", "", ""}));
  EXPECT_EQ(state, 0);
  block.clear();
  EXPECT_EQ(NextMacrosBlock(block, state, table), 7);
  EXPECT_EQ(block, (Lines{"call(3)"}));
  EXPECT_EQ(state, 1);
  block.clear();
  EXPECT_EQ(NextMacrosBlock(block, state, table), 0);
  EXPECT_TRUE(block.empty());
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
  std::vector<std::string> block;
  LineTable table;
  int state = -1;
  EXPECT_EQ(NextMacrosBlock(block, state, table), 0);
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
// "open" a line that opens a part, "none" and comments nothing; any other call line
// x gives "x = 1".
Lines GenerateFor(const Lines& block) {
  Lines generated;
  for (const std::string& line : block) {
    if (line.empty() || line == "none" || IsCommentLine(line)) continue;
    if (line == "hdr") {
      generated.insert(generated.end(), {"#addto [Output]", "o.txt"});
    } else if (line == "open") {
      generated.push_back("  [Nothing]");
    } else {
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
    int state = -1;
    for (;;) {
      Lines block;
      const int first = NextMacrosBlock(block, state, table);
      if (first == 0) break;
      if (first >= static_cast<int>(table.size())) continue;
      firsts.push_back(table[static_cast<size_t>(first)].line);
      InsertMacroExpansion(GenerateFor(block), table);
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
  EXPECT_EQ(walked.lines, expected.lines);
  EXPECT_EQ(walked.numbers, expected.numbers);
  EXPECT_EQ(walked.files, expected.files);
  EXPECT_EQ(walked.sections, expected.sections);
  EXPECT_EQ(walked.starts, expected.starts);
  EXPECT_EQ(walked.counters, expected.counters);
  EXPECT_EQ(walked.partFirstNumbers, expected.partFirstNumbers);
  EXPECT_EQ(walked.dump, expected.dump);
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
              "#addto [Macros]", "none"}));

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
