// Single statements compiled into a fresh table, compared as the dump of the
// objects with their values (compile_line_support.h).
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "codegen/compile_driver.h"
#include "codegen/tree_compiler.h"
#include "codegen_fixture.h"
#include "compile_line_support.h"
#include "diagnostics/exceptions.h"
#include "language/grammar.h"
#include "language/predefined.h"

namespace {

using NVantoComp::ParseStatement;
using NVantoComp::SParseResult;

// The dump line of object 0, which compiling an empty statement into an empty table produces;
// every dump in these tests starts with it.
const char* const ObjectZero = "#0 6 0 '' b08 v:0\n";

class StatementCompile : public CodeGeneratorTest {
 protected:
  // Compiles the line as the driver does and returns its canonical text.
  std::string Compile(const std::string& line) {
    // A parse that is not full is only recorded with EXPECT, so the compile below still runs on
    // the partial tree.
    const SParseResult parsed = ParseStatement(line);
    EXPECT_TRUE(parsed.full) << line;
    const std::string empty;
    // Object 0 is created only for an empty table; later calls on the same table add to the
    // objects built before, which the tests that compile several lines rely on.
    if (table.empty()) CompileTree(ParseStatement(empty), table);  // object 0 only
    // The returned string is CompileNode's canonical text of the line, compiled with default
    // arguments.
    return CompileNode(parsed.tree, table, SCompileArgs());
  }
  // The dump of the objects the line added after object 0.
  std::string Objects(const std::string& line) {
    // Objects("") compiles an empty line, which adds no object, and so serves to dump what earlier
    // Compile calls built.
    Compile(line);
    const std::string dump = DumpObjects(table, 0, EDumpDetail::LinksAndValues);
    // The substr below assumes the dump starts with object 0; this check reports it when it does
    // not.
    EXPECT_EQ(dump.compare(0, std::string(ObjectZero).size(), ObjectZero), 0) << dump;
    return dump.substr(std::string(ObjectZero).size());
  }
};

struct SCompileCase {
  const char* line;
  const char* objects;  // the dump after object 0
  const char* text;     // the canonical text of the statement
};

// Each SCompileCase runs on a fresh fixture, so every case begins with an empty table.
class CompileTable : public StatementCompile, public ::testing::WithParamInterface<SCompileCase> {};

TEST_P(CompileTable, ObjectsAndText) {
  const SCompileCase& c = GetParam();
  const std::string line = c.line;
  const SParseResult parsed = ParseStatement(line);
  // ASSERT stops the case before compiling when the line does not parse fully, unlike the EXPECT
  // inside Compile.
  ASSERT_TRUE(parsed.full) << c.line;
  EXPECT_EQ(Compile(c.line), c.text) << c.line;
  // The whole dump is compared, object 0 included, so an extra object anywhere fails the case.
  EXPECT_EQ(DumpObjects(table, 0, EDumpDetail::LinksAndValues), std::string(ObjectZero) + c.objects) << c.line;
}

// The if keyword is read in any letter case and compiles alike.
const char* const IfObjects =
    "#1 25 if_then 'if_then c then x=1--Set endif ' b01 in:2 tr:5\n"
    "#2 26 c '' tr:1\n"
    "#3 6 1 '' u08 v:1\n"
    "#4 26 x ''\n"
    "#5 61 = 'x=1--Set' in:4,3 g:1\n";

INSTANTIATE_TEST_SUITE_P(
    Lines, CompileTable,
    ::testing::Values(
        SCompileCase{"if c then x=1 endif", IfObjects, "if_then c then x=1--Set endif "},
        SCompileCase{"IF c then x=1 endif", IfObjects, "if_then c then x=1--Set endif "},
        SCompileCase{"If c then x=1 endif", IfObjects, "if_then c then x=1--Set endif "},
        SCompileCase{"iF c then x=1 endif", IfObjects, "if_then c then x=1--Set endif "},
        SCompileCase{"a = 5u08",
                     "#1 26 a 'a=5u08' in:2\n"
                     "#2 6 5u08 '5' u08 tr:1 v:5u08\n",
                     "a=5u08"},
        SCompileCase{"x = 42", "#1 26 x 'x=42' in:2\n#2 6 42 '' u08 tr:1 v:42\n", "x=42"},
        SCompileCase{"x = 0x1F", "#1 26 x 'x=0x1F' in:2\n#2 6 31 '0x1F' u08 tr:1 v:31\n",
                     "x=0x1F"},
        SCompileCase{"x = 0x1Fu16",
                     "#1 26 x 'x=0x1Fu16' in:2\n#2 6 31u16 '0x1F' u16 tr:1 v:31u16\n",
                     "x=0x1Fu16"},
        SCompileCase{"x = 50%", "#1 26 x 'x=50' in:2\n#2 6 127 '' u08 tr:1 v:127\n", "x=50"},
        SCompileCase{"x = 33.3%", "#1 26 x 'x=33.3' in:2\n#2 6 84 '' u08 tr:1 v:84\n",
                     "x=33.3"},
        SCompileCase{"x = 192.168.0.10",
                     "#1 26 x 'x=192.168.0.10' in:2\n"
                     "#2 6 192.168.0.10 '' u32 tr:1 v:3232235530\n",
                     "x=192.168.0.10"},
        SCompileCase{"x = 1.2.30", "#1 26 x 'x=1.2.30' in:2\n#2 6 1.2.30 '' u16 tr:1 v:4638\n",
                     "x=1.2.30"},
        SCompileCase{"x = 15.15.255",
                     "#1 26 x 'x=15.15.255' in:2\n#2 6 15.15.255 '' u16 tr:1 v:65535\n",
                     "x=15.15.255"},
        SCompileCase{"x = $abc$c20",
                     "#1 26 x 'x=$abc$c20' in:2\n#2 6 $abc$c20 'abc' c1400 tr:1 v:$abc$c20 len:20\n",
                     "x=$abc$c20"},
        // The length 1400 is the length every string has: no length of its own.
        SCompileCase{"x = $abc$c1400",
                     "#1 26 x 'x=$abc$c1400' in:2\n"
                     "#2 6 $abc$c1400 'abc' c1400 tr:1 v:$abc$c1400\n",
                     "x=$abc$c1400"},
        SCompileCase{"x = $abc$c14",
                     "#1 26 x 'x=$abc$' in:2\n#2 6 $abc$c14 'abc' c14 tr:1 v:$abc$c14\n",
                     "x=$abc$"},
        SCompileCase{"x = $$", "#1 26 x 'x=$$' in:2\n#2 6 $$ '' c1400 tr:1 v:$$\n", "x=$$"},
        SCompileCase{"x = 1.25", "#1 26 x 'x=1.25' in:2\n#2 6 1.25 '' f32 tr:1 v:1.25\n",
                     "x=1.25"},
        SCompileCase{"x = -5s08", "#1 26 x 'x=-5s08' in:2\n#2 6 -5s08 '-5' s08 tr:1 v:-5s08\n",
                     "x=-5s08"},
        SCompileCase{"x = 5u40", "#1 26 x 'x=5u40' in:2\n#2 6 5u40 '5' uXX tr:1 v:5u40\n",
                     "x=5u40"},
        SCompileCase{"x = 0", "#1 26 x 'x=0' in:2\n#2 6 0 '' u08 tr:1 v:0\n", "x=0"},
        SCompileCase{"x = y", "#1 26 x 'x=y' in:2\n#2 26 y '' tr:1\n", "x=y"},
        SCompileCase{"a=1; b=2",
                     "#1 26 a 'a=1' in:2\n#2 6 1 '' u08 tr:1 v:1\n"
                     "#3 26 b 'b=2' in:4\n#4 6 2 '' u08 tr:3 v:2\n",
                     "a=1;b=2"},
        SCompileCase{"{a=1;b=2}",
                     "#1 26 a 'a=1' in:2\n#2 6 1 '' u08 tr:1 v:1\n"
                     "#3 26 b 'b=2' in:4\n#4 6 2 '' u08 tr:3 v:2\n",
                     "{a=1;b=2}"},
        SCompileCase{"{a=1}", "#1 26 a 'a=1' in:2\n#2 6 1 '' u08 tr:1 v:1\n", "{a=1}"},
        SCompileCase{"a=1 // Kommentar", "#1 26 a 'a=1' in:2\n#2 6 1 '' u08 tr:1 v:1\n", "a=1"},
        SCompileCase{"/* vorher */ a=1", "#1 26 a 'a=1' in:2\n#2 6 1 '' u08 tr:1 v:1\n", ""},
        SCompileCase{"// nur Kommentar", "", ""},
        SCompileCase{"   ", "", ""},
        // The operand inside comments is compiled, not the comment.
        SCompileCase{"x = /* c */ a", "#1 26 x 'x=a' in:2\n#2 26 a '' tr:1\n", "x=a"},
        // A comment before a statement inside a block or list.
        SCompileCase{"{ /* c */ a=1 }", "#1 26 a 'a=1' in:2\n#2 6 1 '' u08 tr:1 v:1\n",
                     "{a=1 }"},
        SCompileCase{"a=1; /* c */ b=2",
                     "#1 26 a 'a=1' in:2\n#2 6 1 '' u08 tr:1 v:1\n"
                     "#3 26 b 'b=2' in:4\n#4 6 2 '' u08 tr:3 v:2\n",
                     "a=1;b=2;"},
        // Blocks whose closing brace went into a comment or a string.
        SCompileCase{"{ y = 1 // }", "#1 26 y 'y=1' in:2\n#2 6 1 '' u08 tr:1 v:1\n", "{y=1}"},
        SCompileCase{"{ x = $}$", "#1 26 x 'x=$}$' in:2\n#2 6 $}$ '}' c1400 tr:1 v:$}$\n",
                     "{x=$}$}"}));

// Each literal assigned to a variable is stored under its name, as text without suffix, in the map
// of its width.
TEST_F(StatementCompile, ConstantValuesOfVariablesAreRecordedWithoutTypeSuffix) {
  Compile("a = 5u08");
  Compile("w = 1000u16");
  Compile("s = -7s16");
  Compile("l = 70000u32");
  Compile("r = 3.5f32");
  Compile("f = 1.25");
  Compile("e = 1e-10");
  Compile("t = $abc$");
  Compile("v = a");
  // The maps are std::map, so the expected order is that of the keys, not of the compiles; s16 and
  // u16 share VariableValues16, and the untyped 1.25 and 1e-10 go with f32 into
  // VariableValuesFloat.
  EXPECT_EQ(VariableValuesU08, (std::map<std::string, std::string>{{"a", "5"}}));
  EXPECT_EQ(VariableValues16, (std::map<std::string, std::string>{{"s", "-7"}, {"w", "1000"}}));
  EXPECT_EQ(VariableValues32, (std::map<std::string, std::string>{{"l", "70000"}}));
  EXPECT_EQ(VariableValuesFloat, (std::map<std::string, std::string>{{"e", "1e-10"}, {"f", "1.25"}, {"r", "3.5"}}));
  // Only a is checked for its literal object; the string t and the variable-to-variable v are
  // recorded in no map.
  ASSERT_EQ(VariableValueObjects.count("a"), 1u);
  EXPECT_EQ(VariableValueObjects["a"]->name, "5u08");
  EXPECT_EQ(VariableValueObjects.count("t"), 0u);
  EXPECT_EQ(VariableValueObjects.count("v"), 0u);
}

// Equal literals share an object: the two 1b01 become #2 with texts joined as '1|1' and triggers 1
// and 3; 0x1f and 31 share #5, where the plain 31 adds no text, just as 42 has an empty text
// above; 0 gets its own #8.
TEST_F(StatementCompile, EqualLiteralsAreOneObjectThatCollectsItsTexts) {
  Compile("a = 1b01");
  Compile("b = 1b01");
  Compile("c = 0x1f");
  Compile("d = 31");
  Compile("e = 0");
  EXPECT_EQ(Objects(""), "#1 26 a 'a=1b01' in:2\n"
                         "#2 6 1b01 '1|1' b01 tr:1,3 v:1b01\n"
                         "#3 26 b 'b=1b01' in:2\n"
                         "#4 26 c 'c=0x1f' in:5\n"
                         "#5 6 31 '0x1f' u08 tr:4,6 v:31\n"
                         "#6 26 d 'd=31' in:5\n"
                         "#7 26 e 'e=0' in:8\n"
                         "#8 6 0 '' u08 tr:7 v:0\n");
}

// b, first met as an operand of a=b, becomes #2, and the later b=5 fills that same object; B is a
// separate variable, so names differ by letter case.
TEST_F(StatementCompile, NamesMentionedBeforeTheirAssignmentAreOneVariable) {
  Compile("a = b");
  Compile("b = 5");
  Compile("B = 6");
  EXPECT_EQ(Objects(""), "#1 26 a 'a=b' in:2\n"
                         "#2 26 b 'b=5' in:3 tr:1\n"
                         "#3 6 5 '' u08 tr:2 v:5\n"
                         "#4 26 B 'B=6' in:5\n"
                         "#5 6 6 '' u08 tr:4 v:6\n");
}

// One refused line: the diagnostic id and the whole message text expected for it.
struct SErrorCase {
  const char* line;
  int id;
  const char* message;  // the whole message with its contexts
};

class CompileErrors : public StatementCompile, public ::testing::WithParamInterface<SErrorCase> {};

// Runs the compile and expects it to throw Diagnostic; no throw is recorded with ADD_FAILURE, and
// an exception of another type leaves the test, which gtest reports.
template <typename Diagnostic>
void ExpectDiagnostic(const std::function<void()>& compile, const SErrorCase& c) {
  try {
    compile();
    ADD_FAILURE() << "no error: " << c.line;
  } catch (const Diagnostic& error) {
    EXPECT_EQ(error.id, c.id) << c.line;
    EXPECT_EQ(error.message, c.message) << c.line;
  }
}

TEST_P(CompileErrors, Refused) {
  const SErrorCase& c = GetParam();
  const auto compile = [&] { Compile(c.line); };
  // From the cases below, ids 16, 17 and 34 (value too large, value too small, string too long)
  // come as runtime errors and every other id as a syntax error.
  if (c.id == 16 || c.id == 17 || c.id == 34)
    ExpectDiagnostic<NMeldungen::CRuntimeError>(compile, c);
  else
    ExpectDiagnostic<NMeldungen::CSyntaxError>(compile, c);
}

const char* const TooLarge = "Vorgabewert zu groß für gegebenen Datentyp";
const char* const TooSmall = "Vorgabewert zu klein für gegebenen Datentyp";

// From the rows: -128s08 is outside [-127:127]; 150% is 255*150/100 = 382.5, above 255; 16.0.0 is
// 16*4096 = 65536, above 65535; $abc$c2 gives three characters to a length of 2, and $...$c14
// fifteen to 14, both 34; string lengths may reach 65534; $x_1 is refused here with 23 but passes
// in the import phase further down.
INSTANTIATE_TEST_SUITE_P(
    Lines, CompileErrors,
    ::testing::Values(
        SErrorCase{"a = 256", 16, "Vorgabewert zu groß für gegebenen Datentyp [0:255] in >256<  in >=< "},
        SErrorCase{"a = -5", 17, "Vorgabewert zu klein für gegebenen Datentyp [0:255] in >-5<  in >=< "},
        SErrorCase{"a = -128s08", 17, "Vorgabewert zu klein für gegebenen Datentyp [-127:127] in >-128s08<  in >=< "},
        SErrorCase{"a = 5u12", 18, "Ungültiger Datentyp in >5u12<  in >=< "},
        SErrorCase{"a = 150%", 16, "Vorgabewert zu groß für gegebenen Datentyp [0:255] in >150<  in >=< "},
        SErrorCase{"a = 99999999999%", 16, "Vorgabewert zu groß für gegebenen Datentyp [0:255] in >99999999999<  in >=< "},
        SErrorCase{"a = 0x100u08", 16, "Vorgabewert zu groß für gegebenen Datentyp [0:255] in >0x100u08<  in >=< "},
        SErrorCase{"a = 0x10000000000000000u64", 16,
                   "Vorgabewert zu groß für gegebenen Datentyp [0:18446744073709551615] in >0x10000000000000000u64<  in >=< "},
        SErrorCase{"a = 0x8000000000000000u32", 16,
                   "Vorgabewert zu groß für gegebenen Datentyp [0:4294967295] in >0x8000000000000000u32<  in >=< "},
        SErrorCase{"a = 192.168.0.256", 16, "Vorgabewert zu groß für gegebenen Datentyp [0:255] in >192.168.0.256<  in >=< "},
        SErrorCase{"a = 16.0.0", 16, "Vorgabewert zu groß für gegebenen Datentyp [0:65535] in >16.0.0<  in >=< "},
        // The first two parts of a triple have four bits each.
        SErrorCase{"a = 1.16.0", 16, "Vorgabewert zu groß für gegebenen Datentyp [0:15] in >1.16.0<  in >=< "},
        SErrorCase{"a = 0.99.0", 16, "Vorgabewert zu groß für gegebenen Datentyp [0:15] in >0.99.0<  in >=< "},
        SErrorCase{"a = $abc$c2", 34,
                   "String zu lang. Bitte auch Sonderzeichen mit Speicherbedarf >1 Byte bedenken. in >$abc$c2<  in >=< "},
        SErrorCase{"a = $abc$c70000", 16, "Vorgabewert zu groß für gegebenen Datentyp [0:65534] in >$abc$c70000<  in >=< "},
        SErrorCase{"a = $abc$c99999999999", 16,
                   "Vorgabewert zu groß für gegebenen Datentyp [0:65534] in >$abc$c99999999999<  in >=< "},
        SErrorCase{"a = $123456789012345$c14", 34,
                   "String zu lang. Bitte auch Sonderzeichen mit Speicherbedarf >1 Byte bedenken. in >$123456789012345$<  in >=< "},
        SErrorCase{"a = $Grüße$c14", 105, "Sonderzeichen in c14-Datentyp nicht erlaubt in >$Grüße$<  in >=< "},
        SErrorCase{"$x_1 = 1", 23, "Ungültiger Variablenname in >$x_1<  in >=< "},
        SErrorCase{"VantoCompVersion = 1", 24, "Vordefinierte Variable kann nicht neu definiert werden in >=< "},
        // A missing "endif" passes without context.
        SErrorCase{"if c then x=1", 51, "\"endif\" fehlt."},
        SErrorCase{"if c then x=1 else y=2", 51, "\"endif\" fehlt."},
        SErrorCase{"{ a=1; if c then x=1 }", 51, "\"endif\" fehlt."}));

// The first compile registers a; the second assignment of the same name is refused with 35 and the
// message quotes the second line.
TEST_F(StatementCompile, SecondAssignmentOfAVariableIsRefused) {
  Compile("a = 1");
  try {
    Compile("a = 2");
    FAIL() << "accepted";
  } catch (const NMeldungen::CSyntaxError& error) {
    EXPECT_EQ(error.id, 35);
    EXPECT_EQ(error.message, "Deklaration der Variable muss eindeutig sein in >a=2< ");
  }
}

TEST_F(StatementCompile, PredefinedVariablesCannotBeAssignedByTheProgram) {
  // In the predefined phase EIN is assigned and marked predefined; a program line assigning it is
  // refused with 24, while a second assignment in the predefined phase ends the run with 121
  // instead of throwing.
  CompileContext.phase = PhasePredefined;
  Compile("EIN=1b01");
  EXPECT_TRUE(ImportedAddressMap.at("EIN")->predefined);
  CompileContext.phase = PhaseProgram;
  try {
    Compile("EIN = 0b01");
    FAIL() << "accepted";
  } catch (const NMeldungen::CSyntaxError& error) {
    EXPECT_EQ(error.id, 24);
  }
  CompileContext.phase = PhasePredefined;
  EXPECT_EXIT(Compile("EIN=0b01"), ::testing::ExitedWithCode(121), "");
}

TEST_F(StatementCompile, TheVersionLineItselfStillCompiles) {
  // The last predefined line, which PredefinedLinesCompileInTheirPhase leaves out, compiled alone
  // through CompileInternalLines; the same name assigned by a program line is refused with 24 in
  // the error cases.
  CompileInternalLines({PredefinedLines.back()}, table);
  EXPECT_NE(ImportedAddressMap.at("VantoCompVersion")->exprText.find("VantoCompVersion="), std::string::npos);
}

TEST_F(StatementCompile, ReservedNamesOnlyInGeneratedCode) {
  // The runs below show: with macroLineCount and currentLineIndex both 3 a name starting with __
  // is refused; with currentLineFromMacro set it compiles, as it does at index 4 and at index 0 in
  // the macro expansion phase.
  CompileContext.macroLineCount = 3;
  CompileContext.currentLineIndex = 3;
  EXPECT_THROW(Compile("__a = 1"), NMeldungen::CSyntaxError);
  CompileContext.currentLineFromMacro = true;
  Compile("__b = 1");
  CompileContext.currentLineFromMacro = false;
  CompileContext.currentLineIndex = 4;
  Compile("__c = 1");
  CompileContext.currentLineIndex = 0;
  CompileContext.phase = PhaseMacroExpansion;
  Compile("__d = 1");
  // The refused __a leaves no entry; the accepted __d is registered.
  EXPECT_EQ(ImportedAddressMap.count("__a"), 0u);
  EXPECT_EQ(ImportedAddressMap.count("__d"), 1u);
}

TEST_F(StatementCompile, ImportLinesCompileOnlyTheirValue) {
  // In the import phase only the value is compiled: the text is "=5u08", the literal has no
  // trigger, and $x_1, refused in a program line, is neither rejected nor registered.
  CompileContext.phase = PhaseImport;
  EXPECT_EQ(Compile("$x_1=5u08"), "=5u08");
  EXPECT_EQ(Objects(""), "#1 6 5u08 '5' u08 v:5u08\n");
  EXPECT_EQ(ImportedAddressMap.count("$x_1"), 0u);
}

TEST_F(StatementCompile, AStatementNodeWithoutTextCompilesWhatItWraps) {
  const std::string line = "if c then x=1 else /* c */ y=2 endif";
  const SParseResult parsed = ParseStatement(line);
  ASSERT_TRUE(parsed.full);
  // The comment before y=2 makes the else branch, child 4 of the tree, a Statement node with an
  // empty text.
  const ParseTreeNode& elseBranch = parsed.tree.children[4];
  ASSERT_EQ(NVantoComp::NodeTag(elseBranch), Statement);
  ASSERT_EQ(NVantoComp::NodeText(elseBranch), "");
  const std::string empty;
  // Object 0 must exist before CompileNode, as Compile would ensure.
  CompileTree(ParseStatement(empty), table);
  // Even with no text of its own, the node compiles the statement it wraps and returns that
  // statement's text.
  EXPECT_EQ(CompileNode(elseBranch, table, SCompileArgs()), "y=2");
  EXPECT_EQ(Objects(""), "#1 26 y 'y=2' in:2\n#2 6 2 '' u08 tr:1 v:2\n");
}

TEST_F(StatementCompile, SelfReferenceEndsTheRunWithRecursion) {
  // An assignment that reads its own variable ends the run with exit code 7 instead of throwing.
  EXPECT_EXIT(Compile("a = a"), ::testing::ExitedWithCode(7), "");
}

TEST_F(StatementCompile, FirstStatementCreatesObjectZeroOnce) {
  const std::string first = "a=1";
  const std::string second = "b=2";
  CompileTree(ParseStatement(first), table);
  CompileTree(ParseStatement(second), table);
  EXPECT_EQ(DumpObjects(table, 0, EDumpDetail::LinksAndValues).substr(0, std::string(ObjectZero).size()), ObjectZero);
  // Five objects: object 0 plus a with its literal 1 and b with its literal 2, so the second
  // CompileTree did not create object 0 again.
  EXPECT_EQ(table.size(), 5u);
}

TEST_F(StatementCompile, PredefinedLinesCompileInTheirPhase) {
  CompileContext.phase = PhasePredefined;
  // All predefined lines but the last: EIN reads the shared 1b01 literal, constants such as PI,
  // END and WINDOW land in the maps of their widths, and afterwards no generated lines are being
  // compiled.
  CompileInternalLines(std::vector<std::string>(PredefinedLines.begin(), PredefinedLines.end() - 1), table);
  const SOpObject* on = ImportedAddressMap.at("EIN");
  EXPECT_TRUE(on->predefined);
  EXPECT_EQ(on->exprText, "EIN=1b01");
  ASSERT_EQ(on->inputs.size(), 1u);
  EXPECT_EQ(on->inputs.front(), ImportedAddressMap.at("1b01"));
  EXPECT_EQ(VariableValuesFloat.at("PI"), "3.141592653590");
  EXPECT_EQ(VariableValues16.at("END"), "65534");
  EXPECT_EQ(VariableValuesU08.at("WINDOW"), "18");
  EXPECT_EQ(ImportedAddressMap.count("VantoCompVersion"), 0u);
  EXPECT_FALSE(CompilingGeneratedLines());
}

// A line nested `kinds.size()` levels as written, from the outermost level:
// 'i' an if around a statement, 'b' an if around a brace block after another
// statement and a comment, 'c' an if whose condition holds the levels after
// it, '(' a bracket, 'f' a call, '!' a "!(", 'w' a call below an operator of
// each rank, a sign and a comment: the most tree levels one level makes.
std::string NestedLine(const std::string& kinds) {
  // Worked lines: "f" gives "y=max(a,2)", "i" gives "if c then y=1 endif", "c" gives "if a then
  // y=1 endif", and "if" gives "if c then y=max(a,2) endif".
  std::string head;
  std::string tail;
  // Starts true: the outermost level stands where a statement goes.
  bool statement = true;  // the next level stands where a statement does
  for (const char kind : kinds) {
    // The first level that is not an if opens an assignment, since a bracket or call cannot stand
    // as a statement; after that every level is inside an expression.
    if (statement && kind != 'i' && kind != 'b' && kind != 'c') {
      head += "y=";
      statement = false;
    }
    const char* open = "(";
    const char* close = ")";
    switch (kind) {
      case 'i':
        open = "if c then ";
        close = " endif";
        break;
      case 'b':
        open = "if c then { z=1; /*c*/ ";
        close = " } endif";
        break;
      case 'c':
        open = "if ";
        close = " then y=1 endif";
        // What follows 'c' is its condition, an expression, so no assignment is opened for it.
        statement = false;
        break;
      case 'f':
        open = "max(";
        close = ",2)";
        break;
      case '!':
        open = "!(";
        break;
      case 'w':
        open = "a or b and c == d + e * -/*c*/max(";
        close = ",1)";
        break;
      default:
        break;
    }
    head += open;
    // Closers are added at the front, so they close in the reverse order of the openers.
    tail.insert(0, close);
  }
  // The innermost level holds a statement while the line is still at statement position, otherwise
  // the operand a.
  return head + (statement ? "y=1" : "a") + tail;
}

struct SNestingForm {
  const char* name;
  const char* lead;   // the outermost levels
  const char* cycle;  // the levels after them, repeated
};

// gtest prints a parameter with this operator, so failures name the form.
std::ostream& operator<<(std::ostream& out, const SNestingForm& form) { return out << form.name; }

// The lead, then the cycle repeated from its start, cut to levels: lead "ibic" with cycle "(f!"
// gives "ibic(f!" for 7 levels and "ibic(f!(f" for 9; with fewer levels than the lead, substr cuts
// the lead itself.
std::string NestedKinds(const SNestingForm& form, std::size_t levels) {
  std::string kinds = form.lead;
  const std::string cycle = form.cycle;
  while (kinds.size() < levels) kinds += cycle[(kinds.size() - std::string(form.lead).size()) % cycle.size()];
  return kinds.substr(0, levels);
}

class NestingLevels : public StatementCompile, public ::testing::WithParamInterface<SNestingForm> {};

// Every level counts as the user writes it: MaxNestingLevels (100, as the
// message says) compile, within the compiler's own depth bound and the stack
// of both builds; one more is refused with 19 before anything is compiled.
TEST_P(NestingLevels, HundredCompileAndOneMoreEndsWith19) {
  // The limit is taken from the compiler, so the test follows it should it change; the message
  // below names 100.
  const std::size_t limit = NVantoComp::MaxNestingLevels;
  const std::string deepest = NestedLine(NestedKinds(GetParam(), limit));
  const SParseResult parsed = ParseStatement(deepest);
  ASSERT_TRUE(parsed.full) << deepest;
  EXPECT_NO_THROW(CompileTree(parsed, table)) << deepest;

  // The table size is noted after the deepest line compiled, as the baseline for the refused line.
  const std::size_t before = table.size();
  const std::string tooDeep = NestedLine(NestedKinds(GetParam(), limit + 1));
  try {
    CompileTree(ParseStatement(tooDeep), table);
    ADD_FAILURE() << "compiled: " << tooDeep;
  } catch (const NMeldungen::CSyntaxError& error) {
    EXPECT_EQ(error.id, 19);
    EXPECT_EQ(error.message, "Ausdruck zu tief verschachtelt (mehr als 100 Ebenen)");
  }
  EXPECT_EQ(table.size(), before);
}

// The form's name becomes the test name suffix, so each name must be made of letters, digits and
// underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(Forms, NestingLevels,
                         ::testing::Values(SNestingForm{"Brackets", "", "("}, SNestingForm{"Calls", "", "f"},
                                           SNestingForm{"Ifs", "", "i"}, SNestingForm{"Nots", "", "!"},
                                           SNestingForm{"IfBlocks", "", "b"},
                                           SNestingForm{"MostTreeLevels", "", "w"},
                                           SNestingForm{"CallInBracketsInAnIf", "ibic", "(f!"}),
                         [](const ::testing::TestParamInfo<SNestingForm>& info) { return info.param.name; });

}  // namespace
