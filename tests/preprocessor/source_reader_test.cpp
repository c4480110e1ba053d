/*
 * Exercises the source reader: each test writes files into its own temporary working directory,
 * reads one through ReadSourceFile and compares the joined statement lines, the LineTable refs
 * (file, 0-based first line, firstLengthIndex, physicalLineCount) and the per-physical-line
 * LineLengths. CountBraces, WrapCommentLine and PhysicalLineLengths are also tested on their own.
 * Errors end the process, so they are checked with death tests that match the exit code and the
 * console text sent to stderr. The reads share global state (Options.workDir, DefineList and the
 * run's line and byte counts), so the fixture resets it around every test. SourceBoundsTest lowers
 * the read bounds through SetSourceReadBounds so the size checks are reached with small files.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "diagnostics/error_numbers.h"
#include "diagnostics/file_identity.h"
#include "driver/compile_state.h"
#include "language/predefined.h"
#include "preprocessor/source_reader.h"
#include "program/options.h"

namespace fs = std::filesystem;
using ::testing::ExitedWithCode;
using ::testing::HasSubstr;

namespace {

// Holds the three outputs of one ReadSourceFile call. lines holds one joined statement per entry,
// and table holds exactly one ref per entry of lines, as ExpectRead asserts. lengths holds one
// entry per physical line, which can be more entries than lines.
struct SReadResult {
  std::vector<std::string> lines;
  LineTable table;
  LineLengths lengths;
};

// Every test gets its own working directory with the files it writes, and a
// DefineList that holds only "WIN32", as at start-up.
class SourceReaderTest : public ::testing::Test {
 protected:
  // The directory name combines the test name and the process id, so separate test processes do
  // not share files. remove_all first clears whatever a previous run left under the same name.
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           ("vanto_source_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // Options is global, so the previous work directory is kept here and put back in TearDown.
    savedWorkDir_ = Options.workDir;
    // The trailing slash is required because file names are appended directly to workDir, as Path
    // shows.
    Options.workDir = dir_.string() + "/";
    // This runs after workDir is set. Among other things it restarts the run's line and byte
    // counts, as TheBoundsCountEveryReadOfTheRun shows.
    ResetCompileState();
  }

  void TearDown() override {
    Options.workDir = savedWorkDir_;
    ResetCompileState();
    fs::remove_all(dir_);
  }

  // Binary mode writes carriage returns and raw bytes exactly as given, so the reader sees them
  // unchanged.
  void Write(const std::string& name, const std::string& content) {
    std::ofstream out(dir_ / name, std::ios::binary);
    out << content;
  }

  // mode defaults to SourceProgram. SourceMacroLibrary changes the error texts and SourceEsfExport
  // turns off brace joining.
  SReadResult Read(const std::string& name, int mode = SourceProgram) {
    SReadResult result;
    ReadSourceFile(result.lines, name, result.table, result.lengths, mode);
    return result;
  }

  // For death tests: the console text goes to std::cerr, where the test sees it.
  void ReadToConsole(const std::string& name, int mode) {
    // This is only called inside EXPECT_EXIT. The redirect therefore happens in the death-test
    // child, which ends the process, and the parent's std::cout is never touched.
    std::cout.rdbuf(std::cerr.rdbuf());
    Read(name, mode);
  }

  // Builds the full name that error texts print, which is the work directory followed by the name
  // as written.
  std::string Path(const std::string& name) const { return Options.workDir + name; }

  fs::path dir_;
  std::string savedWorkDir_;
};

std::vector<int> LineNumbers(const LineTable& table) {
  std::vector<int> numbers;
  for (const SLineRef& ref : table) numbers.push_back(ref.line);
  return numbers;
}

// ---------------------------------------------------------------------------
// CountBraces and WrapCommentLine

TEST(CountBraces, CountsBracesOutsideQuotesOfNonCommentLines) {
  const struct {
    const char* line;
    int braces;
  } cases[] = {
      {"if a then {", 1},          {"} endif", -1},       {"{ { }", 1},
      {"x = \"{\"", 0},            {"x = \"a\" { \"}\"", 1}, {"x = $ { $", 1},
      {"// {", 0},                 {" \t// {{", 0},        {"x = 1 // {", 1},
      {"/* { */", 1},              {"", 0},                {"\"", 0},
  };
  // Streaming the line names the failing case in the output.
  for (const auto& c : cases) EXPECT_EQ(CountBraces(c.line), c.braces) << c.line;
}

TEST(WrapCommentLine, WrapsOnlyCommentLines) {
  EXPECT_EQ(WrapCommentLine("// x"), "/*// x*/");
  EXPECT_EQ(WrapCommentLine("  // x }"), "/*  // x }*/");
  EXPECT_EQ(WrapCommentLine("//"), "/*//*/");
  EXPECT_EQ(WrapCommentLine("x = 1 // y"), "x = 1 // y");
  EXPECT_EQ(WrapCommentLine("/* c */"), "/* c */");
  EXPECT_EQ(WrapCommentLine(""), "");
}

// ---------------------------------------------------------------------------
// Lines, directives and their bookkeeping

struct SReadCase {
  // lineNumbers holds the 0-based first physical line of each statement, and lengths holds what
  // each physical line contributes.
  const char* name;
  const char* content;
  std::vector<std::string> lines;
  std::vector<int> lineNumbers;
  std::vector<int> lengths;
};

// Checks the invariants the reader keeps. Every ref belongs to main.txt, and the refs' length
// ranges follow one another without gaps, in order, and cover all of lengths. In "brace block",
// refs {index 0, count 3} and {index 3, count 1} cover all 4 lengths.
void ExpectRead(const SReadResult& result, const SReadCase& c) {
  SCOPED_TRACE(c.name);
  EXPECT_EQ(result.lines, c.lines);
  EXPECT_EQ(LineNumbers(result.table), c.lineNumbers);
  EXPECT_EQ(result.lengths, c.lengths);
  ASSERT_EQ(result.table.size(), result.lines.size());
  int expectedIndex = 0;
  for (const SLineRef& ref : result.table) {
    EXPECT_EQ(ref.file, "main.txt");
    EXPECT_EQ(ref.firstLengthIndex, expectedIndex);
    expectedIndex += ref.physicalLineCount;
  }
  EXPECT_EQ(expectedIndex, static_cast<int>(result.lengths.size()));
}

TEST_F(SourceReaderTest, ReadsLinesAndDirectives) {
  // Each case shows one rule. An empty file and a trailing line feed both leave a final empty
  // line. Carriage returns are dropped anywhere and are not counted in lengths. Only the
  // byte-order mark at the start of the file is removed. A directive is stored as "//" plus the
  // line, but its length is that of the unprefixed line. A directive keyword must be followed by a
  // blank, not a tab. Excluded lines are prefixed "//", while empty lines stay empty. One #endif
  // ends a region even when an #ifdef was seen inside it. An excluded #include is never opened.
  const SReadCase cases[] = {
      {"empty file", "", {""}, {0}, {0}},
      {"final line feed", "a\n", {"a", ""}, {0, 1}, {1, 0}},
      {"no final line feed", "a\nbc", {"a", "bc"}, {0, 1}, {1, 2}},
      {"carriage returns", "a\r\n\r\nb\rc\r", {"a", "", "bc"}, {0, 1, 2}, {1, 0, 2}},
      {"byte-order mark", "\xEF\xBB\xBF" "a\n\xEF\xBB\xBF", {"a", "\xEF\xBB\xBF"}, {0, 1}, {1, 3}},
      {"byte-order mark alone", "\xEF\xBB\xBF", {""}, {0}, {0}},
      {"part of a byte-order mark", "\xEF\xBBx", {"\xEF\xBBx"}, {0}, {3}},
      {"blank line is a statement", "   ", {"   "}, {0}, {3}},
      {"define stored as comment", "#define X\nY", {"//#define X", "Y"}, {0, 1}, {9, 1}},
      {"indented directive", " \t#define X", {"// \t#define X"}, {0}, {11}},
      {"tab after keyword is no directive", "#ifdef\tX", {"#ifdef\tX"}, {0}, {8}},
      {"ifdef of a defined symbol",
       "#ifdef WIN32\na\n#endif\nb",
       {"//#ifdef WIN32", "a", "//#endif", "b"},
       {0, 1, 2, 3},
       {12, 1, 6, 1}},
      {"excluded region",
       "#ifdef NOPE\na\n\n#endif\nb",
       {"//#ifdef NOPE", "//a", "", "//#endif", "b"},
       {0, 1, 2, 3, 4},
       {11, 1, 0, 6, 1}},
      {"ifndef", "#ifndef WIN32\na\n#endif", {"//#ifndef WIN32", "//a", "//#endif"}, {0, 1, 2}, {13, 1, 6}},
      {"endif ignores what follows",
       "#ifdef NOPE\na\n#endif // end\nb\n#ifdef NOPE\nc\n#endifX\nd",
       {"//#ifdef NOPE", "//a", "//#endif // end", "b", "//#ifdef NOPE", "//c", "//#endifX", "d"},
       {0, 1, 2, 3, 4, 5, 6, 7},
       {11, 1, 13, 1, 11, 1, 7, 1}},
      {"regions do not nest",
       "#ifdef NOPE\n#ifdef WIN32\na\n#endif\nb",
       {"//#ifdef NOPE", "//#ifdef WIN32", "//a", "//#endif", "b"},
       {0, 1, 2, 3, 4},
       {11, 12, 1, 6, 1}},
      {"excluded include is not performed",
       "#ifdef NOPE\n#include missing.txt\n#endif",
       {"//#ifdef NOPE", "//#include missing.txt", "//#endif"},
       {0, 1, 2},
       {11, 20, 6}},
      {"directive is never joined",
       "#define A\\\\\nb",
       {"//#define A\\\\", "b"},
       {0, 1},
       {11, 1}},
      {"version not newer",
       "#break_if_older_version 3.201\n#break_if_older_version 3.2\n#break_if_older_version 2",
       {"//#break_if_older_version 3.201", "//#break_if_older_version 3.2", "//#break_if_older_version 2"},
       {0, 1, 2},
       {29, 27, 25}},
  };
  for (const SReadCase& c : cases) {
    // A #define from one case would otherwise carry into the next, because symbols persist across
    // reads.
    DefineList = {"WIN32"};
    Write("main.txt", c.content);
    ExpectRead(Read("main.txt"), c);
  }
}

// The cases show how symbols are stored. "#define A B" defines AB, so the blanks inside the name
// are not part of it. Two blanks after #define are accepted but a tab is not. A symbol defined
// twice is still defined after one #undef. The trailing backslashes of "#define A\\" stay in the
// name, because directives are never joined.
TEST_F(SourceReaderTest, DefineAndUndefChangeTheSymbols) {
  const struct {
    const char* content;
    bool kept;
  } cases[] = {
      {"#define A\n#ifdef A\nyes\n#endif", true},
      {"#define A\n#define A\n#undef A\n#ifdef A\nyes\n#endif", true},
      {"#define A\n#undef A\n#ifdef A\nyes\n#endif", false},
      {"#define A B\n#ifdef AB\nyes\n#endif", true},
      {"#define  X\n#ifdef X\nyes\n#endif", true},
      {"#define\tX\n#ifdef X\nyes\n#endif", false},
      {"#undef WIN32\n#ifndef WIN32\nyes\n#endif", true},
      {"#define A\\\\\n#ifdef A\\\\\nyes\n#endif", true},
  };
  for (const auto& c : cases) {
    DefineList = {"WIN32"};
    Write("main.txt", c.content);
    const SReadResult result = Read("main.txt");
    // The line checked is the second to last, because the #endif line comes after it.
    ASSERT_GE(result.lines.size(), 3u);
    EXPECT_EQ(result.lines[result.lines.size() - 2], c.kept ? "yes" : "//yes") << c.content;
  }
  // The symbols stay defined for the files read afterwards.
  Write("main.txt", "#define FROM_PROGRAM");
  Read("main.txt");
  Write("lib.txt", "#ifdef FROM_PROGRAM\nkept\n#endif");
  // The library is read in SourceMacroLibrary mode and still sees the symbol the program defined;
  // lines[1] is the line inside the region.
  EXPECT_EQ(Read("lib.txt", SourceMacroLibrary).lines[1], "kept");
}

TEST_F(SourceReaderTest, NestedIncludesComeBeforeTheirIncludeLine) {
  Write("main.txt", "a\n#include inc1.txt\nb");
  Write("inc1.txt", "c\n#include inc2.txt\n");
  Write("inc2.txt", "d");
  const SReadResult result = Read("main.txt");
  const std::vector<std::string> lines = {"a", "c", "d", "//#include inc2.txt", "", "//#include inc1.txt", "b"};
  EXPECT_EQ(result.lines, lines);
  const std::vector<std::pair<int, std::string>> refs = {
      {0, "main.txt"}, {0, "inc1.txt"}, {0, "inc2.txt"}, {1, "inc1.txt"},
      {2, "inc1.txt"}, {1, "main.txt"}, {2, "main.txt"}};
  ASSERT_EQ(result.table.size(), refs.size());
  for (size_t i = 0; i < refs.size(); ++i) {
    EXPECT_EQ(result.table[i].line, refs[i].first) << i;
    EXPECT_EQ(result.table[i].file, refs[i].second) << i;
    EXPECT_EQ(result.table[i].firstLengthIndex, static_cast<int>(i)) << i;
    EXPECT_EQ(result.table[i].physicalLineCount, 1) << i;
  }
  EXPECT_EQ(result.lengths, (LineLengths{1, 1, 1, 17, 0, 17, 1}));
}

TEST_F(SourceReaderTest, IncludedFileKeepsItsOwnConditionalState) {
  // The included file's #define reaches the including file; its #endif does not
  // close the region the including file opened.
  Write("main.txt", "#ifdef WIN32\n#include inc.txt\nx\n#endif\n#ifdef INNER\ny\n#endif");
  Write("inc.txt", "#define INNER\n#ifdef NOPE\n#endif");
  // inc.txt's lines sit inside main's WIN32 region. Its #endif closes only inc's own NOPE region,
  // so x stays kept and main's #endif still matches main's #ifdef.
  const std::vector<std::string> lines = {"//#ifdef WIN32", "//#define INNER", "//#ifdef NOPE", "//#endif",
                                          "//#include inc.txt", "x", "//#endif", "//#ifdef INNER",
                                          "y", "//#endif"};
  EXPECT_EQ(Read("main.txt").lines, lines);
}

// Reading the same file again after it has finished is allowed. Only a file that is still being
// read counts as a cycle.
TEST_F(SourceReaderTest, SameFileIncludedTwiceWithoutCycleIsRead) {
  Write("main.txt", "#include inc.txt\n#include inc.txt");
  Write("inc.txt", "x");
  const SReadResult result = Read("main.txt");
  EXPECT_EQ(result.lines, (std::vector<std::string>{"x", "//#include inc.txt", "x", "//#include inc.txt"}));
}

// ---------------------------------------------------------------------------
// Joining

TEST_F(SourceReaderTest, JoinsStatements) {
  // A line ending in exactly two backslashes joins the next line, and the mark is dropped both
  // from the text and from the length: "x = 1 + " counts 8. With three backslashes, one is kept.
  // Lines inside an open brace block are joined without a separator until the braces balance.
  // Empty lines add length 0, while blank lines keep their blanks. Inside a block, a mark followed
  // by a blank is dropped instead of reported. A comment line inside a block is wrapped, and its
  // length counts the wrapper: 12 for "  // x }".
  const SReadCase cases[] = {
      {"continuation mark", "x = 1 + \\\\\n2", {"x = 1 + 2"}, {0}, {8, 1}},
      {"three backslashes", "a\\\\\\\nb", {"a\\b"}, {0}, {2, 1}},
      {"mark on the last line stays", "x = \\\\", {"x = \\\\"}, {0}, {6}},
      {"mark then final empty line", "x\\\\\n", {"x"}, {0}, {1, 0}},
      {"brace block",
       "if a then {\nb = 1\n} endif\nc",
       {"if a then {b = 1} endif", "c"},
       {0, 3},
       {11, 5, 7, 1}},
      {"empty lines inside a block", "a {\n\nb\n\n}", {"a {b}"}, {0}, {3, 0, 1, 0, 1}},
      {"marks inside a block", "a {\\\\\nb \\\\ \n}", {"a {b  }"}, {0}, {3, 3, 1}},
      {"quoted brace does not open a block", "x = \"{\"\ny", {"x = \"{\"", "y"}, {0, 1}, {7, 1}},
      {"dollar string brace opens a block", "x = $ { $\n}", {"x = $ { $}"}, {0}, {9, 1}},
      {"comment inside a block is wrapped",
       "a {\n  // x }\nb",
       {"a {/*  // x }*/", "b"},
       {0, 2},
       {3, 12, 1}},
      {"comment line joined with a closing brace",
       "// a \\\\\n}",
       {"// a }"},
       {0},
       {5, 1}},
      {"comment line opening a block raises nothing",
       "// a \\\\\n{\nb",
       {"// a {b"},
       {0},
       {5, 1, 1}},
      {"define opening a block",
       "#define X {\ny\n}",
       {"//#define X {", "y}"},
       {0, 1},
       {11, 1, 1}},
      {"directive inside a block is applied, not joined",
       "{\n#define Q\n#ifdef Q\nb}\n#endif",
       {"{b}", "//#endif"},
       {0, 4},
       {1, 0, 0, 2, 6}},
      // The last-character index is found anew after a line that adds nothing: the
      // mark is gone, so the statement ends and the region excludes what follows.
      {"conditional after a continuation mark ends the statement",
       "x = \\\\\n#ifdef NOPE\ny\n#endif\nz",
       {"x = ", "//y", "//#endif", "z"},
       {0, 2, 3, 4},
       {4, 0, 1, 6, 1}},
      {"two marks around a directive inside a block",
       "{ a \\\\\\\\\n#define Q\nb}",
       {"{ a b}"},
       {0},
       {4, 0, 2}},
      {"excluded continuation lines inside a block",
       "a {\n#ifndef WIN32\nb\n#endif\nc}",
       {"a {c}"},
       {0},
       {3, 0, 0, 0, 2}},
      {"mark followed by an empty line", "\\\\\n\nb", {"", "b"}, {0, 2}, {0, 0, 1}},
      {"blank lines inside a block keep their blanks", "a {\n   \n\t\nb}", {"a {   \tb}"}, {0}, {3, 3, 1, 2}},
      {"mark after blank lines inside a block", "a {\n  \n b \\\\\n}", {"a {   b }"}, {0}, {3, 2, 3, 1}},
      {"mark split over two lines inside a block", "a {\\\n\\\n}", {"a {}"}, {0}, {4, 0, 1}},
      {"mark after a line of blanks only", "a {\n \\\\ \n  \n}", {"a {    }"}, {0}, {3, 2, 2, 1}},
      {"backslash after too many closing braces",
       "#define Y }\na \\\n{b",
       {"//#define Y }", "a \\{b"},
       {0, 1},
       {11, 3, 2}},
  };
  for (const SReadCase& c : cases) {
    DefineList = {"WIN32"};
    Write("main.txt", c.content);
    ExpectRead(Read("main.txt"), c);
  }
}

TEST_F(SourceReaderTest, IncludeInsideStatementKeepsItsLengthsTogether) {
  // The included lines come out before the statement that contains the #include. The #include line
  // adds nothing but still counts as one physical line with length 0. So statement 1 spans three
  // lengths {5, 0, 1} starting at index 1, and y's length is at index 4.
  Write("main.txt", "x = {\n#include inc.txt\n}\ny");
  Write("inc.txt", "q");
  const SReadResult result = Read("main.txt");
  EXPECT_EQ(result.lines, (std::vector<std::string>{"q", "x = {}", "y"}));
  EXPECT_EQ(LineNumbers(result.table), (std::vector<int>{0, 0, 3}));
  EXPECT_EQ(result.table[0].file, "inc.txt");
  EXPECT_EQ(result.table[1].file, "main.txt");
  EXPECT_EQ(result.lengths, (LineLengths{1, 5, 0, 1, 1}));
  EXPECT_EQ(result.table[1].firstLengthIndex, 1);
  EXPECT_EQ(result.table[1].physicalLineCount, 3);
  EXPECT_EQ(PhysicalLineLengths(result.table[1], result.lengths), (std::vector<int>{5, 0, 1}));
  EXPECT_EQ(result.table[2].firstLengthIndex, 4);
}

// Returns lengths[firstLengthIndex, firstLengthIndex + physicalLineCount), cut at the end of the
// vector. Index 2 with count 3 gives {3, 4, 5} from six entries, and only {3} from three. A ref
// with line -1 gives nothing.
TEST(PhysicalLineLengths, StaysInsideTheStatementAndTheVector) {
  SLineRef ref;
  ref.line = 3;
  ref.firstLengthIndex = 2;
  ref.physicalLineCount = 3;
  EXPECT_EQ(PhysicalLineLengths(ref, {1, 2, 3, 4, 5, 6}), (std::vector<int>{3, 4, 5}));
  EXPECT_EQ(PhysicalLineLengths(ref, {1, 2, 3}), (std::vector<int>{3}));
  SLineRef macroLine;
  macroLine.line = -1;
  EXPECT_TRUE(PhysicalLineLengths(macroLine, {1, 2}).empty());
}

TEST_F(SourceReaderTest, LinesLongerThanOneReadPieceStayWhole) {
  // Lines are read in pieces of 4 KiB; a line that ends at, just before or after a
  // piece's end, with or without a carriage return, comes out whole.
  for (const size_t length : {4094u, 4095u, 4096u, 4097u, 8190u, 8191u, 8192u, 10000u}) {
    for (const char* lineEnd : {"\n", "\r\n"}) {
      // The trace names the length and line end, so a failure shows which split point broke.
      SCOPED_TRACE(std::to_string(length) + (lineEnd[0] == '\r' ? " with carriage return" : ""));
      const std::string longLine = "//" + std::string(length - 2, 'x');
      Write("main.txt", longLine + lineEnd + "a" + lineEnd + longLine);
      const SReadResult result = Read("main.txt");
      EXPECT_EQ(result.lines, (std::vector<std::string>{longLine, "a", longLine}));
      // Each length counts the line's characters without its carriage return.
      EXPECT_EQ(result.lengths, (LineLengths{static_cast<int>(length), 1, static_cast<int>(length)}));
    }
  }
}

// In SourceEsfExport mode braces are not counted, so "{a" and "b}" stay separate lines and the
// lone "}" raises no error. Conditional directives are still applied.
TEST_F(SourceReaderTest, EsfExportIsNotJoinedByBraces) {
  Write("export.esf", "1/2/3\tName {a\tEIS 1 (1 Bit)\tLow\n1/2/4\tName b}\tEIS 1 (1 Bit)\tLow\n"
                      "#ifdef NOPE\nskipped\n#endif\n}");
  const SReadResult result = Read("export.esf", SourceEsfExport);
  const std::vector<std::string> lines = {"1/2/3\tName {a\tEIS 1 (1 Bit)\tLow",
                                          "1/2/4\tName b}\tEIS 1 (1 Bit)\tLow",
                                          "//#ifdef NOPE",
                                          "//skipped",
                                          "//#endif",
                                          "}"};
  EXPECT_EQ(result.lines, lines);
  EXPECT_EQ(LineNumbers(result.table), (std::vector<int>{0, 1, 2, 3, 4, 5}));

  // A file that the export includes is export data as well.
  Write("main.esf", "#include part.esf\n1/2/5\tName }\tEIS 1 (1 Bit)\tLow");
  Write("part.esf", "1/2/6\tName {c\tEIS 1 (1 Bit)\tLow\n");
  const SReadResult included = Read("main.esf", SourceEsfExport);
  // part.esf is read in export mode too, so its "{c" joins nothing. Its final line feed leaves an
  // empty line before the #include line.
  EXPECT_EQ(included.lines, (std::vector<std::string>{"1/2/6\tName {c\tEIS 1 (1 Bit)\tLow", "",
                                                      "//#include part.esf", "1/2/5\tName }\tEIS 1 (1 Bit)\tLow"}));
}

// ---------------------------------------------------------------------------
// Errors: every one ends the run with its number and its exact text.

struct SErrorCase {
  const char* name;
  const char* content;
  int mode;
  int exitCode;
  std::string text;
};

TEST_F(SourceReaderTest, ReportsErrorsWithTheirExactTexts) {
  // The prefix holds the library's full path, so it is built from Path rather than written out.
  const std::string libraryPrefix =
      "Beim Lesen der Makrolib \"" + Path("lib.txt") + "\" trat folgender Fehler auf:\n ";
  // Line numbers in brace errors are 1-based and name the line where the problem shows: the line
  // with the extra "}", or the last line when a block is still open. In the long case the file
  // ends in a line feed, so line [4] is its empty last line. The shown statement is cut after 80
  // characters ("x = {" plus 75 digits) and followed by " .. ". #break_if_older_version is
  // recognised without a blank and on a continuation line. A missing or tab-holding version number
  // gets its own text.
  const SErrorCase cases[] = {
      {"mark followed by a blank", "x = \\\\ \ny", SourceProgram, 31,
       "  Zeilenumbruch mit exakt zwei >\\<-Zeichen am Ende (Leerzeichen beachten) in >x = \\\\ <\n EC:31\n"},
      {"single backslash", "x = \\\ny", SourceProgram, 31,
       "  Zeilenumbruch erfolgt mit zwei >\\<-Zeichen am Ende  in >x = \\<\n EC:31\n"},
      {"backslash alone", "\\\ny", SourceProgram, 31,
       "  Zeilenumbruch mit exakt zwei >\\<-Zeichen am Ende (Leerzeichen beachten) in >\\<\n"},
      {"too many closing braces", "a\nb }\nc", SourceProgram, 64,
       "  Syntaxfehler in Zeile: [2] >\n Zu viele \"{}\"-Klammern geschlossen in >b }<\n EC:64\n"},
      {"closing brace after a joined comment", "// a \\\\\n}\n", SourceProgram, 64,
       "  Syntaxfehler in Zeile: [3] >\n Zu viele \"{}\"-Klammern geschlossen in ><\n"},
      {"unclosed brace", "a {\nb", SourceProgram, 65,
       "  Syntaxfehler in Zeile: [2]\n \"{}\"-Klammern nicht geschlossen\n   in >a {b<\n EC:65\n"},
      {"unclosed brace, long statement",
       "x = {\n0123456789012345678901234567890123456789\n0123456789012345678901234567890123456789\n",
       SourceProgram, 65,
       "  Syntaxfehler in Zeile: [4]\n \"{}\"-Klammern nicht geschlossen\n   in >x = {"
       "012345678901234567890123456789012345678901234567890123456789012345678901234"
       "< .. \n Weitere Anweisungen folgen.\n\n EC:65\n"},
      {"empty line in an open block", "#define X {\n\n", SourceProgram, 65,
       "  Syntaxfehler in Zeile: [2]\n \"{}\"-Klammern nicht geschlossen\n   in ><\n"},
      {"newer version", "#break_if_older_version 3.3", SourceProgram, 89,
       "  \n\n !!**!! Falsche Version VantoDesk (VantoComp). Upgrade erforderlich !!**!! \n\n\n EC:89\n"},
      {"newer version without blank", "#break_if_older_version3.3", SourceProgram, 89,
       "Upgrade erforderlich"},
      {"newer version on a continuation line", "x = \\\\\n#break_if_older_version 4\ny", SourceProgram, 89,
       "Upgrade erforderlich"},
      {"version that is no number", "#break_if_older_version", SourceProgram, 89,
       "  Ungültige Versionsangabe in #break_if_older_version: ><\n EC:89\n"},
      {"version with a tab", "#break_if_older_version 3.\t2", SourceProgram, 89,
       "  Ungültige Versionsangabe in #break_if_older_version: >3.\t2<\n"},
      {"endif without ifdef", "#ifdef A\n#ifdef B\n#endif\n#endif", SourceProgram, 90,
       "  #endif ohne vorangehendes #ifdef\nSyntaxfehler in Zeile:[3] in der Datei \"main.txt\"\n EC:90\n"},
      {"endif without ifdef on a continuation line", "x = \\\\\n#endif", SourceProgram, 90,
       "  #endif ohne vorangehendes #ifdef\nSyntaxfehler in Zeile:[2] in der Datei \"main.txt\"\n"},
      {"missing endif", "#ifdef A\nx", SourceProgram, 93, "  #endif fehlt in Datei main.txt\n EC:93\n"},
      {"missing endif in a library", "#ifndef A\nx", SourceMacroLibrary, 93,
       "  #endif fehlt in Datei main.txt\n"},
  };
  for (const SErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    Write("main.txt", c.content);
    // Each case runs in a child process, which must exit with the case's code and print its text.
    EXPECT_EXIT(ReadToConsole("main.txt", c.mode), ExitedWithCode(c.exitCode), HasSubstr(c.text));
  }
  // Errors 31, 64, 65 and 89 name the macro library they were found in.
  const SErrorCase libraryCases[] = {
      {"library: too many closing braces", "}", SourceMacroLibrary, 64,
       "  " + libraryPrefix + "Syntaxfehler in Zeile: [1] >\n Zu viele"},
      {"library: unclosed brace", "{", SourceMacroLibrary, 65, "  " + libraryPrefix + "Syntaxfehler in Zeile: [1]\n"},
      {"library: single backslash", "x\\\ny", SourceMacroLibrary, 31,
       "  " + libraryPrefix + "Zeilenumbruch erfolgt"},
      {"library: newer version", "#break_if_older_version 9", SourceMacroLibrary, 89,
       "  " + libraryPrefix + "\n\n !!**!! Falsche Version"},
  };
  // Errors 90 and 93 carry no library prefix, as the "missing endif in a library" case above shows
  // with the plain file name.
  for (const SErrorCase& c : libraryCases) {
    SCOPED_TRACE(c.name);
    Write("lib.txt", c.content);
    EXPECT_EXIT(ReadToConsole("lib.txt", c.mode), ExitedWithCode(c.exitCode), HasSubstr(c.text));
  }
}

TEST_F(SourceReaderTest, MissingFilesEndTheRunWithError2) {
  // A missing file ends the run with code 2 and its full path.
  EXPECT_EXIT(ReadToConsole("nope.txt", SourceProgram), ExitedWithCode(2),
              HasSubstr("Datei: \"" + Path("nope.txt") + "\" nicht gefunden\n"));
  // The name after "#include " is taken as written, leading blank included.
  Write("a.txt", "x");
  Write("main.txt", "#include  a.txt");
  EXPECT_EXIT(ReadToConsole("main.txt", SourceProgram), ExitedWithCode(2),
              HasSubstr("Datei: \"" + Path(" a.txt") + "\" nicht gefunden\n"));
  fs::create_directories(dir_ / "folder");
  // A directory is reported as not found, just like a missing file.
  EXPECT_EXIT(ReadToConsole("folder", SourceProgram), ExitedWithCode(2), HasSubstr("nicht gefunden"));
}

// Errors found while reading an included file report that file's name, not the including file's.
TEST_F(SourceReaderTest, ErrorsInIncludedFilesNameThatFile) {
  Write("main.txt", "a\n#include inc.txt\nb");
  Write("inc.txt", "#ifdef X\nc");
  EXPECT_EXIT(ReadToConsole("main.txt", SourceProgram), ExitedWithCode(93),
              HasSubstr("  #endif fehlt in Datei inc.txt\n"));
  Write("inc.txt", "c\nd\n#endif");
  EXPECT_EXIT(ReadToConsole("main.txt", SourceProgram), ExitedWithCode(90),
              HasSubstr("Syntaxfehler in Zeile:[2] in der Datei \"inc.txt\"\n"));
}

// A cycle is reported with IncludeCycleError and the name as written in the #include. The last
// case shows that the check compares the file itself: a hard link to a.txt is the same file, so
// a.txt including linked.txt is already a cycle.
TEST_F(SourceReaderTest, IncludeCyclesAreReportedInsteadOfRecursing) {
  Write("self.txt", "a\n#include self.txt");
  EXPECT_EXIT(ReadToConsole("self.txt", SourceProgram), ExitedWithCode(IncludeCycleError),
              HasSubstr("  Zyklisches #include: die Datei \"self.txt\" wird bereits gelesen\n"
                        "Syntaxfehler in Zeile:[2] in der Datei \"self.txt\"\n EC:" +
                        std::to_string(IncludeCycleError) + "\n"));
  // Through another file, and under another name of the same file, on a continuation line.
  Write("main.txt", "#include b.txt");
  Write("b.txt", "x = {\n#include ./main.txt\n}");
  EXPECT_EXIT(ReadToConsole("main.txt", SourceProgram), ExitedWithCode(IncludeCycleError),
              HasSubstr("die Datei \"./main.txt\" wird bereits gelesen\n"
                        "Syntaxfehler in Zeile:[2] in der Datei \"b.txt\""));
  // A second name of the same file, not a path to it: the first #include is the cycle.
  Write("a.txt", "#include linked.txt");
  fs::create_hard_link(dir_ / "a.txt", dir_ / "linked.txt");
  EXPECT_EXIT(ReadToConsole("a.txt", SourceProgram), ExitedWithCode(IncludeCycleError),
              HasSubstr("die Datei \"linked.txt\" wird bereits gelesen\n"
                        "Syntaxfehler in Zeile:[1] in der Datei \"a.txt\""));
}

// ---------------------------------------------------------------------------
// The bounds of what a run reads

// The report of a run that passed a bound at the given line of main.txt.
std::string TooLargeAt(int line, const std::string& file = "main.txt") {
  // The text names the full bounds even while SetSourceReadBounds has lowered them. line is
  // 1-based within file.
  return "  Eingabe zu groß: Programm, #includes, ESF-Export und Makrolibs zusammen mehr als 1048576 Zeilen oder "
         "64 MiB\nSyntaxfehler in Zeile:[" +
         std::to_string(line) + "] in der Datei \"" + file + "\"\n EC:" + std::to_string(SourceTooLargeError) + "\n";
}

// `count` lines that together count `bytes`: each line its text and its line end;
// the last line has no line end.
std::string LinesCounting(long long count, long long bytes) {
  // Every line but the last is "//", perLine - 3 x's and a line feed, so each takes exactly
  // perLine bytes, and the last line takes the remainder without a line end. For 16 lines and
  // 65536 bytes, fifteen lines of 4096 bytes leave 4096 for the last one. bytes / count must be at
  // least 3.
  const long long perLine = bytes / count;
  std::string text;
  text.reserve(static_cast<size_t>(bytes));
  for (long long i = 0; i + 1 < count; ++i) text += "//" + std::string(static_cast<size_t>(perLine - 3), 'x') + "\n";
  return text + "//" + std::string(static_cast<size_t>(bytes - (count - 1) * perLine - 2), 'x');
}

// The bounds of a run are 1 Mi lines and 64 MiB; these tests hold the reads to small
// ones, which the same checks reach with a few kilobytes.
constexpr long long LineBound = 64;
// 65536 bytes, so 16 lines of 4 KiB reach it exactly.
constexpr long long ByteBound = 1 << 16;

class SourceBoundsTest : public SourceReaderTest {
 protected:
  // The lowered bounds are set after the base SetUp and are put back to the real limits before the
  // base TearDown resets the state.
  void SetUp() override {
    SourceReaderTest::SetUp();
    SetSourceReadBounds(LineBound, ByteBound);
  }
  void TearDown() override {
    SetSourceReadBounds(SourceLineLimit, SourceByteLimit);
    SourceReaderTest::TearDown();
  }
};

// `count` lines of one character with their ends; the last without one unless `lastEnd`.
std::string ShortLines(long long count, bool lastEnd) {
  // With lastEnd set, the text ends in a line feed; otherwise that last line feed is removed.
  std::string text;
  for (long long i = 0; i < count; ++i) text += "x\n";
  if (!lastEnd && !text.empty()) text.pop_back();
  return text;
}

TEST_F(SourceBoundsTest, ReadsUpToTheBoundsAndEndsAtTheLineThatPassesThem) {
  const std::string include = "#include empty.txt\n";
  std::string includes;
  for (long long i = 0; i < LineBound; ++i) includes += include;
  const struct {
    const char* name;
    std::string content;
    long long passingLine;  // the line that passes a bound; 0: read whole
  } cases[] = {
      {"lines at the bound, each with its end", ShortLines(LineBound, true), 0},
      {"lines at the bound, the last without end", ShortLines(LineBound, false), 0},
      {"one line more, each with its end", ShortLines(LineBound + 1, true), LineBound + 1},
      {"one line more, the last without end", ShortLines(LineBound + 1, false), LineBound + 1},
      {"empty lines at the bound", std::string(LineBound, '\n'), 0},
      {"one empty line more", std::string(LineBound + 1, '\n'), LineBound + 1},
      // An empty file has no line to count.
      {"includes of an empty file at the bound", includes, 0},
      {"one include more", includes + include, LineBound + 1},
      {"bytes at the bound", LinesCounting(16, ByteBound), 0},
      {"one byte more", LinesCounting(16, ByteBound + 1), 16},
  };
  Write("empty.txt", "");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The counts grow over the whole run, so each case starts from a fresh state.
    ResetCompileState();
    Write("main.txt", c.content);
    if (c.passingLine != 0) {
      EXPECT_EXIT(ReadToConsole("main.txt", SourceProgram), ExitedWithCode(SourceTooLargeError),
                  HasSubstr(TooLargeAt(static_cast<int>(c.passingLine))));
    } else {
      EXPECT_FALSE(Read("main.txt").lines.empty());
    }
  }
}

TEST_F(SourceBoundsTest, FilesThatIncludeTheNextTwiceEndAtTheBound) {
  // Twenty levels would read a million copies of the last file.
  const int levels = 20;
  // Each of d1 to d19 includes the next file twice, so the reads double at every level. The line
  // bound ends the run with the size error long before that.
  for (int level = 1; level < levels; ++level) {
    const std::string next = "#include d" + std::to_string(level + 1) + ".txt\n";
    Write("d" + std::to_string(level) + ".txt", next + next);
  }
  Write("d" + std::to_string(levels) + ".txt", "// the last level\n");
  Write("main.txt", "#include d1.txt\n");
  EXPECT_EXIT(ReadToConsole("main.txt", SourceProgram), ExitedWithCode(SourceTooLargeError),
              HasSubstr("Eingabe zu groß"));
}

TEST_F(SourceBoundsTest, TheBoundsCountEveryReadOfTheRun) {
  // The program and a macro library together pass the bound: the same library named
  // again and again would otherwise be read without end.
  Write("main.txt", ShortLines(LineBound - 1, true));
  Write("lib.txt", "a\nb");
  Read("main.txt");
  EXPECT_EXIT(ReadToConsole("lib.txt", SourceMacroLibrary), ExitedWithCode(SourceTooLargeError),
              HasSubstr(TooLargeAt(2, "lib.txt")));
  // The next compile starts counting anew.
  ResetCompileState();
  EXPECT_EQ(Read("lib.txt", SourceMacroLibrary).lines, (std::vector<std::string>{"a", "b"}));
}

}  // namespace
