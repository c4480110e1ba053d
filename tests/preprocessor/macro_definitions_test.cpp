// Macro headers, local variables and the reading of definitions from library lines.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "diagnostics/exceptions.h"
#include "preprocessor/macros.h"

using NMeldungen::CMakroError;

namespace {

// These are the catalog's message texts. The tests compare them exactly, spacing included.
const std::string NameMissing = "Makroname fehlt.";
const std::string NameOrParenMissing = "Makroname oder \"(\" fehlt.";
const std::string CommaSeparated = "Makroargumente werden mit \",\" getrennt.";
const std::string EndMissing = "\":end\" am Ende der Makrodefinition fehlt.";
const std::string LocalForm =
    "Lokale Makrovariablen haben am Ende ein \"@\" Zeichen und werden zeilenweise getrennt definiert.";
const std::string LocalClash = "Fehler: Zwei lokale Makrovariablen haben Teile des Namens gleich.";

// One header string with either the name and arguments ParseMacroHeader should produce, or the
// error id and message it should throw.
struct SHeaderCase {
  std::string header;
  std::string name;                    // expected name; empty when an error is expected
  std::vector<std::string> arguments;  // expected arguments
  int errorId;                         // 0: no error
  std::string errorMessage;
};

class HeaderTest : public ::testing::TestWithParam<SHeaderCase> {};

TEST_P(HeaderTest, ParsesNameAndArguments) {
  const SHeaderCase& c = GetParam();
  SMacro macro;
  // The two body lines and the return index 1 passed below must come back unchanged in the macro.
  const std::vector<std::string> body = {"a = 1", "b = 2"};
  try {
    // ParseMacroHeader returns the name it parsed and also stores it in the macro.
    const std::string name = macro.ParseMacroHeader(body, c.header, 1, {});
    ASSERT_EQ(c.errorId, 0) << "no error for header >" << c.header << "<";
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(macro.name, c.name);
    EXPECT_EQ(macro.arguments, c.arguments);
    EXPECT_EQ(macro.body, body);
    EXPECT_EQ(macro.returnIndex, 1);
  } catch (const CMakroError& error) {
    ASSERT_NE(c.errorId, 0) << "unexpected error for >" << c.header << "<: " << error.message;
    EXPECT_EQ(error.id, c.errorId);
    EXPECT_EQ(error.message, c.errorMessage);
    // Argument-list errors count back over the body; name errors carry line 0.
    EXPECT_EQ(error.line, c.errorId == 50 ? -2 : 0);
  }
}

// These cases fix the rules. Blanks around the name and arguments are trimmed, but a leading tab
// stays in the name. Empty arguments between commas vanish, a missing ")" is accepted, and text
// after ")" becomes one more argument. Duplicate arguments are kept. A blank inside an argument
// gives error 50. A missing "(" gives 42, and only a fully empty header gets the shorter "name
// missing" text.
INSTANTIATE_TEST_SUITE_P(
    Headers, HeaderTest,
    ::testing::Values(SHeaderCase{"Dimmer(out, level)", "Dimmer", {"out", "level"}, 0, ""},
                      SHeaderCase{"  Dimmer( out ,level ) ", "Dimmer", {"out", "level"}, 0, ""},
                      SHeaderCase{"F(a,,b)", "F", {"a", "b"}, 0, ""},
                      SHeaderCase{"F(,a)", "F", {"a"}, 0, ""},
                      SHeaderCase{"F(a) b", "F", {"a", "b"}, 0, ""},
                      SHeaderCase{"F(a", "F", {"a"}, 0, ""},
                      SHeaderCase{"F()", "F", {}, 0, ""},
                      SHeaderCase{"F(a,a)", "F", {"a", "a"}, 0, ""},
                      SHeaderCase{"\tF(a)", "\tF", {"a"}, 0, ""},
                      SHeaderCase{"F(a\tb)", "F", {"a\tb"}, 0, ""},
                      SHeaderCase{"F(a b)", "", {}, 50, CommaSeparated},
                      SHeaderCase{"F((a)", "", {}, 50, CommaSeparated},
                      SHeaderCase{"F(a)(b)", "", {}, 50, CommaSeparated},
                      SHeaderCase{"F", "", {}, 42, NameOrParenMissing},
                      SHeaderCase{"F a(b)", "", {}, 42, NameOrParenMissing},
                      SHeaderCase{"(a)", "", {}, 42, NameOrParenMissing},
                      SHeaderCase{" ", "", {}, 42, NameOrParenMissing},
                      SHeaderCase{"", "", {}, 42, NameMissing}));

// Declarations passed as locals, with either the stored variable names expected or the error id,
// message and relative line expected.
struct SLocalCase {
  std::vector<std::string> declarations;
  std::vector<std::string> variables;  // expected; empty when an error is expected
  int errorId;
  std::string errorMessage;
  int errorLine;
};

class LocalVariableTest : public ::testing::TestWithParam<SLocalCase> {};

TEST_P(LocalVariableTest, ChecksDeclarations) {
  const SLocalCase& c = GetParam();
  SMacro macro;
  // Three body lines, so the relative lines below count back over them.
  const std::vector<std::string> body = {"x", "y", "z"};
  try {
    macro.ParseMacroHeader(body, "M(a)", 2, c.declarations);
    ASSERT_EQ(c.errorId, 0);
    EXPECT_EQ(macro.localVariables, c.variables);
  } catch (const CMakroError& error) {
    ASSERT_NE(c.errorId, 0) << error.message;
    EXPECT_EQ(error.id, c.errorId);
    EXPECT_EQ(error.message, c.errorMessage);
    EXPECT_EQ(error.line, c.errorLine);
  }
}

// A local must start with an ASCII letter, continue with letters, digits or "_", and end in "@".
// Trailing blanks and tabs are dropped. Error 81 quotes the declaration and gives the line as its
// index minus the body size minus the declaration count: "_a@" gives 0 - 3 - 1 = -4. Error 82
// fires when one name occurs inside another, at -3, minus the body size. Its message has one blank
// before "=>" when the first name holds the second, and two otherwise.
INSTANTIATE_TEST_SUITE_P(
    Locals, LocalVariableTest,
    ::testing::Values(
        SLocalCase{{"tmp@"}, {"tmp@"}, 0, "", 0},
        SLocalCase{{"tmp@ \t "}, {"tmp@"}, 0, "", 0},
        SLocalCase{{"a_1@", "Zz9@"}, {"a_1@", "Zz9@"}, 0, "", 0},
        SLocalCase{{"a1@", "a2@"}, {"a1@", "a2@"}, 0, "", 0},
        SLocalCase{{"iable@"}, {"iable@"}, 0, "", 0},
        // line: k - body size - number of declarations
        SLocalCase{{"ok@", "x@ y@"}, {}, 81, ">:var x@ y@<\n  " + LocalForm, 1 - 3 - 2},
        SLocalCase{{"1a@"}, {}, 81, ">:var 1a@<\n  " + LocalForm, 0 - 3 - 1},
        SLocalCase{{"_a@"}, {}, 81, ">:var _a@<\n  " + LocalForm, -4},
        SLocalCase{{"tmp"}, {}, 81, ">:var tmp<\n  " + LocalForm, -4},
        SLocalCase{{""}, {}, 81, ">:var <\n  " + LocalForm, -4},
        SLocalCase{{"t\xC3\xA4@"}, {}, 81, ">:var t\xC3\xA4@<\n  " + LocalForm, -4},
        SLocalCase{{"ab@", "b@"}, {}, 82, "\"ab@\" <==> \"b@\" => " + LocalClash, -3},
        SLocalCase{{"b@", "ab@"}, {}, 82, "\"b@\" <==> \"ab@\"  => " + LocalClash, -3},
        SLocalCase{{"x@", "x@"}, {}, 82, "\"x@\" <==> \"x@\"  => " + LocalClash, -3},
        SLocalCase{{"a@", "q@", "ba@"}, {}, 82, "\"a@\" <==> \"ba@\"  => " + LocalClash, -3}));

// ---------------------------------------------------------------------------
// Reading definitions from library lines.

LineTable LibraryLineTable(size_t count, int firstLine = 0) {
  // One line reference per library line, numbered upward from firstLine in "lib.txt".
  LineTable table;
  for (size_t i = 0; i < count; ++i) {
    SLineRef ref;
    ref.line = firstLine + static_cast<int>(i);
    ref.file = "lib.txt";
    table.push_back(ref);
  }
  return table;
}

std::map<std::string, SMacro> ReadLibrary(const std::vector<std::string>& lines, int firstLine = 0) {
  std::map<std::string, SMacro> table;
  // A read that throws nothing returns 1.
  EXPECT_EQ(ReadMacroDefinitions(lines, table, "lib.txt", LibraryLineTable(lines.size(), firstLine)), 1);
  return table;
}

CMakroError ReadLibraryError(const std::vector<std::string>& lines, int firstLine = 0) {
  std::map<std::string, SMacro> table;
  try {
    ReadMacroDefinitions(lines, table, "lib.txt", LibraryLineTable(lines.size(), firstLine));
  } catch (const CMakroError& error) {
    return error;
  }
  // When nothing is thrown, the failure is recorded and an empty error is returned so the caller
  // still gets a value.
  ADD_FAILURE() << "no macro error";
  return CMakroError("", 0, 0);
}

TEST(ReadMacroDefinitions, ReadsTheDimmerExample) {
  const auto table = ReadLibrary({"// a library", ":begin Dimmer(out, level)", ":info Dims a light in steps",
                                  ":var tmp@", "tmp@ = level * 2", ":return out = tmp@", ":end", "trailing text"},
                                 10);
  ASSERT_EQ(table.count("Dimmer"), 1u);
  const SMacro& dimmer = table.at("Dimmer");
  EXPECT_EQ(dimmer.name, "Dimmer");
  EXPECT_EQ(dimmer.libraryFile, "lib.txt");
  EXPECT_EQ(dimmer.arguments, (std::vector<std::string>{"out", "level"}));
  EXPECT_EQ(dimmer.body, (std::vector<std::string>{"tmp@ = level * 2", " out = tmp@"}));
  // returnIndex 1 is the position of the ":return" line within the two-line body.
  EXPECT_EQ(dimmer.returnIndex, 1);
  EXPECT_EQ(dimmer.localVariables, (std::vector<std::string>{"tmp@"}));
  // The body size + 1 library lines up to and including ":end".
  ASSERT_EQ(dimmer.lineRefs.size(), 3u);
  // The references run from the first body line at 14 to ":end" at 16.
  EXPECT_EQ(dimmer.lineRefs[0].line, 14);
  EXPECT_EQ(dimmer.lineRefs[2].line, 16);
  EXPECT_EQ(dimmer.lineRefs[2].file, "lib.txt");
}

TEST(ReadMacroDefinitions, KeywordsArePrefixesAfterBlanks) {
  // The keywords match without a following blank. ":beginDimmer(a)" opens Dimmer, ":variable@"
  // declares "iable@" and "\t:ending" closes it. The ":shortinfo" line does not enter the body,
  // and ":info" outside a definition is ignored.
  const auto table = ReadLibrary({" \t:beginDimmer(a)", ":variable@", "  :shortinfo x", "a = iable@", "\t:ending",
                                  ":info outside", ":begin Two()", "  x = 1  ", "y = 2", ":return z", ":end"});
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(table.at("Dimmer").localVariables, (std::vector<std::string>{"iable@"}));
  EXPECT_EQ(table.at("Dimmer").body, (std::vector<std::string>{"a = iable@"}));
  // Dimmer has no ":return", so its one body line, index 0, is the return line.
  EXPECT_EQ(table.at("Dimmer").returnIndex, 0);
  // Ordinary body lines stay unchanged, blanks included; the last ":return" counts.
  EXPECT_EQ(table.at("Two").body, (std::vector<std::string>{"  x = 1  ", "y = 2", " z"}));
  EXPECT_EQ(table.at("Two").returnIndex, 2);
}

TEST(ReadMacroDefinitions, ReturnLineDefaultsAndLastReturnWins) {
  // A has no ":return" and gets 2 - 1 = 1, its last body line. B has ":return" lines at body
  // positions 0 and 2 and keeps 2. C's empty body gives 0 - 1 = -1, and its only line reference is
  // the ":end".
  const auto table = ReadLibrary({":begin A()", "x = 1", "y = 2", ":end", ":begin B()", ":return p", "q = 1",
                                  ":return r", "s = 2", ":end", ":begin C()", ":end"});
  EXPECT_EQ(table.at("A").returnIndex, 1);
  EXPECT_EQ(table.at("B").returnIndex, 2);
  EXPECT_TRUE(table.at("C").body.empty());
  EXPECT_EQ(table.at("C").returnIndex, -1);
  EXPECT_EQ(table.at("C").lineRefs.size(), 1u);
}

TEST(ReadMacroDefinitions, OpenDefinitionWithoutBodyIsDropped) {
  // A definition still open at the end of the library, with no body line, is dropped without an
  // error. An empty library yields an empty table.
  EXPECT_TRUE(ReadLibrary({":begin A()", ":var x@", ":info nothing"}).empty());
  EXPECT_TRUE(ReadLibrary({}).empty());
}

TEST(ReadMacroDefinitions, BeginInsideOpenDefinitionReportsMissingEnd) {
  const CMakroError error = ReadLibraryError({":begin A(x)", "x = 1", ":begin B()", "y = 2", ":end"}, 5);
  EXPECT_EQ(error.id, 42);
  EXPECT_EQ(error.message, " Makro: >A<: " + EndMissing);
  EXPECT_EQ(error.line, 7);  // the LineTable line of the second ":begin"
}

TEST(ReadMacroDefinitions, LibraryEndingInsideDefinitionReportsLastLine) {
  // With numbering from 0, the error points at the library's last line, index 4. The empty line
  // inside the definition does not end it.
  const CMakroError error = ReadLibraryError({"x", ":begin A()", "x = 1", "", "y = 2"});
  EXPECT_EQ(error.id, 42);
  EXPECT_EQ(error.message, " Makro: >A<: " + EndMissing);
  EXPECT_EQ(error.line, 4);
}

TEST(ReadMacroDefinitions, MalformedHeaderOfOpenDefinitionPointsAtItsBody) {
  // The open definition's header is checked first, so its comma error 50 is reported instead of
  // the missing ":end". It points at index 2, the one body line.
  const CMakroError error = ReadLibraryError({"", ":begin F(a b)", "x = 1", ":begin G()", "y = 2", ":end"});
  EXPECT_EQ(error.id, 50);
  EXPECT_EQ(error.message, CommaSeparated);
  EXPECT_EQ(error.line, 2);  // the open definition's first body line
}

TEST(ReadMacroDefinitions, MalformedLocalOfOpenDefinitionKeepsItsOwnText) {
  // Without ":end" the header error leaves undecorated: no "In Makro" prefix.
  const CMakroError error = ReadLibraryError({":begin F(a)", ":var x@ y@", "x = 1"});
  EXPECT_EQ(error.id, 81);
  EXPECT_EQ(error.message, ">:var x@ y@<\n  " + LocalForm);
  EXPECT_EQ(error.line, 0 - 1 - 1 + 2);
}

TEST(ReadMacroDefinitions, SecondEndDefinesTheMacroAgain) {
  std::map<std::string, SMacro> table;
  const std::vector<std::string> lines = {":begin A()", "x = 1", ":end", ":end"};
  // A second ":end" stores the same name again, and the run ends with exit code 45. Standard
  // output is redirected to the error stream so the matcher sees the printed message.
  EXPECT_EXIT(
      {
        std::cout.rdbuf(std::cerr.rdbuf());
        ReadMacroDefinitions(lines, table, "lib.txt", LibraryLineTable(lines.size()));
      },
      ::testing::ExitedWithCode(45),
      ::testing::HasSubstr("  Makrodefinition doppelt vorhanden. Makro: \"A\" in >lib.txt<\n EC:45\n"));
}

TEST(ReadMacroDefinitions, EndBeforeAnyBeginHasNoName) {
  // ":end" without a preceding ":begin" parses an empty header, reported at the ":end" line, index
  // 2.
  const CMakroError error = ReadLibraryError({"x = 1", "", ":end"});
  EXPECT_EQ(error.id, 42);
  EXPECT_EQ(error.message, NameMissing);
  EXPECT_EQ(error.line, 2);
}

TEST(ReadMacroDefinitions, HeaderErrorsPointIntoTheLibrary) {
  // 50: the line of the first body line (":end" index minus the body size).
  CMakroError error = ReadLibraryError({"", ":begin F(a b)", "x = 1", "y = 2", ":end"});
  EXPECT_EQ(error.id, 50);
  EXPECT_EQ(error.message, CommaSeparated);
  EXPECT_EQ(error.line, 2);

  // 81: the relative line plus the ":end" index, with the macro's name.
  error = ReadLibraryError({":begin F(a)", ":var ok@", "x = 1", ":var x@ y@", ":end"});
  EXPECT_EQ(error.id, 81);
  EXPECT_EQ(error.message, "In Makro \" F\": >:var x@ y@<\n  " + LocalForm);
  EXPECT_EQ(error.line, 1 - 1 - 2 + 4);

  // 82: the first body line, shown with the message; the name is the header up to "(".
  error = ReadLibraryError({":begin  G (a)", ":var ab@", ":var b@", "ab@ = a", "b@ = 1", ":end"});
  EXPECT_EQ(error.id, 82);
  EXPECT_EQ(error.message, "In Makro \"  G \":  >ab@ = a< : \"ab@\" <==> \"b@\" => " + LocalClash);
  EXPECT_EQ(error.line, 3);
}

}  // namespace
