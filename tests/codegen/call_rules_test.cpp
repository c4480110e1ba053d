// Rules of particular functions: time switches and date functions with their
// argument order and ranges, timers with hidden variables, scenes, the bus access
// rules and the initga statement.
#include <string>

#include "codegen/call_check.h"
#include "codegen/call_rules.h"
#include "codegen/compile_line_support.h"
#include "codegen_fixture.h"
#include "diagnostics/console.h"
#include "diagnostics/exceptions.h"
#include "language/language_tables.h"
#include "program/options.h"

namespace {

class CallRulesTest : public CodeGeneratorTest {
 protected:
  void SetUp() override {
    CodeGeneratorTest::SetUp();
    ResetCallRulesState();
    ResetCallCheckState();
    savedInterface = Options.busInterface;
  }
  void TearDown() override {
    Options.busInterface = savedInterface;
    ResetCallRulesState();
    ResetCallCheckState();
    CodeGeneratorTest::TearDown();
  }

  // The number and message of the diagnostic that compiling the line throws,
  // 0 when it throws none.
  int ErrorOf(const std::string& line) { return CompileErrorOf(table, line, message); }

  std::string message;
  std::string savedInterface;
};

// --- Time switches and date functions ------------------------------------------------

// wtime compiles seconds, minutes, hours, then the week day; its text follows
// that order.
TEST_F(CallRulesTest, WeekTimeSwitchTakesItsArgumentsSecondsFirst) {
  EXPECT_EQ(CompileLineForTest(table, "x=wtime(7,30,0,8)"), "x=wtime(0,30,7,8)");
  EXPECT_EQ(DumpObjects(table),
            "#1 26 x 'x=wtime(0,30,7,8)' in:2\n"
            "#2 9 wtime 'wtime(0,30,7,8)' in:3,4,5,6 tr:1\n"
            "#3 6 0 '' u08\n"
            "#4 6 30 '' u08\n"
            "#5 6 7 '' u08\n"
            "#6 6 8 '' u08\n");
}

// htime compiles in reverse but keeps its written order in the text.
TEST_F(CallRulesTest, HourTimeSwitchKeepsItsWrittenText) {
  EXPECT_EQ(CompileLineForTest(table, "x=htime(7,30,0)"), "x=htime(7,30,0)");
  EXPECT_EQ(DumpObject(table, 2), "#2 9 htime 'htime(7,30,0)' in:3,4,5 tr:1");
  EXPECT_EQ(table[3]->name, "0");
  EXPECT_EQ(table[4]->name, "30");
  EXPECT_EQ(table[5]->name, "7");
}

TEST_F(CallRulesTest, MinuteTimeSwitchAndCountingFormsAndDates) {
  EXPECT_EQ(CompileLineForTest(table, "x=mtime(30,0)"), "x=mtime(0,30)");
  EXPECT_EQ(DumpObject(table, 2), "#2 9 mtime 'mtime(0,30)' in:3,4 tr:1");
  EXPECT_EQ(CompileLineForTest(table, "y=CWTIME(7,30,0,8)"), "y=cwtime(0,30,7,8)");
  EXPECT_EQ(ImportedAddressMap.at("y")->inputs.front()->kind, 10);
  EXPECT_EQ(CompileLineForTest(table, "z=date(24,12,3)"), "z=date(24,12,3)");
  const SOpObject* date = ImportedAddressMap.at("z")->inputs.front();
  EXPECT_EQ(date->kind, 11);
  ASSERT_EQ(date->inputs.size(), 3u);
  EXPECT_EQ(date->inputs[0]->name, "24");
  EXPECT_EQ(date->inputs[2]->name, "3");
}

// The arguments are inputs of the switch but do not re-evaluate it; a gate of
// the caller reaches them.
TEST_F(CallRulesTest, TimeSwitchArgumentsDoNotTriggerTheCall) {
  CompileLineForTest(table, "x=stime(s)");
  EXPECT_EQ(DumpObject(table, 3), "#3 26 s ''");
}

struct SRangeCase {
  const char* line;
  int error;            // 0: accepted
  const char* message;  // the message before the contexts
};

class TimeSwitchRangeTest : public CallRulesTest, public ::testing::WithParamInterface<SRangeCase> {};

TEST_P(TimeSwitchRangeTest, LiteralIsCheckedByItsValue) {
  const SRangeCase& c = GetParam();
  EXPECT_EQ(ErrorOf(c.line), c.error) << c.line;
  EXPECT_EQ(message.compare(0, std::string(c.message).size(), c.message), 0) << message;
}

const SRangeCase RangeCases[] = {
    {"x=wtime(23,59,59,8)", 0, ""},
    {"x=wtime(24,0,0,0)", 16, "Vorgabewert zu groß für gegebenen Datentyp [0:23] in >wtime(< "},
    // Argument 3 is checked first.
    {"x=wtime(24,0,60,0)", 16, "Vorgabewert zu groß für gegebenen Datentyp [0:59] in >wtime(< "},
    {"x=wtime(0,0,0,9)", 16, "Vorgabewert zu groß für gegebenen Datentyp [0:8]"},
    // Typed, hexadecimal and percent literals count by their values.
    {"x=wtime(99u08,0,0,0)", 16, "Vorgabewert zu groß für gegebenen Datentyp [0:23]"},
    {"x=wtime(0x63,0,0,0)", 16, "Vorgabewert zu groß für gegebenen Datentyp [0:23]"},
    {"x=wtime(10%,0,0,0)", 16, "Vorgabewert zu groß für gegebenen Datentyp [0:23]"},
    {"x=wtime(9%,0,0,0)", 0, ""},  // 22
    {"x=wtime(23.5,0,0,0)", 16, "Vorgabewert zu groß für gegebenen Datentyp [0:23]"},
    {"x=wtime(-1,0,0,0)", 17, "Vorgabewert zu klein für gegebenen Datentyp [0:23]"},
    {"x=htime(0,60u16,0)", 16, "Vorgabewert zu groß für gegebenen Datentyp [0:59]"},
    {"x=date(0,1,0)", 17, "Vorgabewert zu klein für gegebenen Datentyp [1:31]"},
    {"x=month(1,13)", 16, "Vorgabewert zu groß für gegebenen Datentyp [1:12]"},
    {"x=day(0x20)", 16, "Vorgabewert zu groß für gegebenen Datentyp [1:31]"},
    {"x=cstime(0x3Cu08)", 16, "Vorgabewert zu groß für gegebenen Datentyp [0:59]"},
    // Variables and expressions are left to the call check.
    {"x=wtime(h,m,s,d)", 0, ""},
    {"x=wtime(20+10,0,0,0)", 0, ""},
    {"x=cycle(255,59)", 0, ""},
    {"x=cycle(300,0)", 16, "Vorgabewert zu groß für gegebenen Datentyp [0:255]"},
    {"x=cycle(5,60u08)", 16, "Vorgabewert zu groß für gegebenen Datentyp [0:59] in >cycle(5,60u08< "},
};

INSTANTIATE_TEST_SUITE_P(TimeSwitches, TimeSwitchRangeTest, ::testing::ValuesIn(RangeCases));

// A variable cannot be checked while compiling; verbose runs say so.
TEST_F(CallRulesTest, UncheckedVariableIsNotedWhenVerbose) {
  const int savedVerbosity = Console.verbosity;
  Console.verbosity = 3;
  testing::internal::CaptureStdout();
  const int error = ErrorOf("x=stime(s)");
  const std::string console = testing::internal::GetCapturedStdout();
  Console.verbosity = savedVerbosity;
  EXPECT_EQ(error, 0);
  EXPECT_EQ(console, "\nVariablen mit passenden Datentyp. Bereich wird aber nicht geprüft.\n");
}

// cycle checks its first argument only after both are compiled.
TEST_F(CallRulesTest, CycleChecksAfterBothArguments) {
  EXPECT_EQ(ErrorOf("x=cycle(300u16,7)"), 16);
  EXPECT_EQ(message, "Vorgabewert zu groß für gegebenen Datentyp [0:255] in >cycle(300u16,7<  in >=< ");
  EXPECT_EQ(ImportedAddressMap.count("7"), 1u);
}

// --- Timers -------------------------------------------------------------------------------

// An error in a timer's argument shows the call as far as it was compiled, "("
// included, as for every other call.
struct STimerContextCase {
  const char* line;
  const char* context;
};

class TimerContextTest : public CallRulesTest, public ::testing::WithParamInterface<STimerContextCase> {};

TEST_P(TimerContextTest, ErrorInAnArgumentShowsTheCallSoFar) {
  const STimerContextCase& c = GetParam();
  EXPECT_EQ(ErrorOf(c.line), 16) << c.line;
  EXPECT_EQ(message, std::string("Vorgabewert zu groß für gegebenen Datentyp [0:255] in >300<  in >") + c.context +
                         "<  in >=< ")
      << c.line;
}

INSTANTIATE_TEST_SUITE_P(Timers, TimerContextTest,
                         ::testing::Values(STimerContextCase{"x=after(300,5u64)", "after("},
                                           STimerContextCase{"x=delay(300,5u64)", "delay("},
                                           STimerContextCase{"x=cycle(300,5)", "cycle("},
                                           STimerContextCase{"x=after(5u64,300)", "after(5u64"},
                                           STimerContextCase{"x=afterc(300,1b01,5u64)", "afterc("},
                                           STimerContextCase{"x=delayc(1b01,300,5u64)", "delayc(1b01"},
                                           STimerContextCase{"x=delayc(1b01,1b01,300)", "delayc(1b01,1b01"}));

// Every timer gets its own hidden variables, numbered through the whole program.
TEST_F(CallRulesTest, TimersNumberTheirHiddenVariablesInOrder) {
  EXPECT_EQ(CompileLineForTest(table, "x=after(a,10)"), "x=after(a,10)");
  EXPECT_EQ(CompileLineForTest(table, "y=after(a,10)"), "y=after(a,10)");
  EXPECT_EQ(DumpObjects(table),
            "#1 26 x 'x=after(a,10)' in:2\n"
            "#2 136 after 'after(a,10)' in:3,4,5,6 tr:1\n"
            "#3 26 a '' tr:2,8\n"
            "#4 6 10 '' u08 tr:2,8\n"
            "#5 6 0dummyVar '' u64\n"
            "#6 6 1dummyVar '' b01\n"
            "#7 26 y 'y=after(a,10)' in:8\n"
            "#8 136 after 'after(a,10)' in:3,4,9,10 tr:7\n"
            "#9 6 2dummyVar '' u64\n"
            "#10 6 3dummyVar '' b01\n");
  EXPECT_TRUE(table[5]->bitLenFixed && table[5]->calcTypeFixed);
  EXPECT_EQ(ImportedAddressMap.at("3dummyVar"), table[10]);
}

TEST_F(CallRulesTest, CycleHasOneHiddenCounterAndDelayTwo) {
  CompileLineForTest(table, "x=cycle(a,5)");
  EXPECT_EQ(DumpObject(table, 2), "#2 57 cycle 'cycle(a,5)' in:3,4,5 tr:1");
  EXPECT_EQ(DumpObject(table, 5), "#5 6 0dummyVar '' u64");
  CompileLineForTest(table, "y=delay(a,5)");
  EXPECT_EQ(DumpObject(table, 7), "#7 79 delay 'delay(a,5)' in:3,4,8,9 tr:6");
}

// As a value, afterc and delayc take their first two arguments as triggering
// inputs; the third is re-evaluated by the call; a hidden flag comes last.
TEST_F(CallRulesTest, CountedTimerAsValue) {
  EXPECT_EQ(CompileLineForTest(table, "x=delayc(a,b,c)"), "x=delayc(a,b,c)");
  EXPECT_EQ(DumpObjects(table),
            "#1 26 x 'x=delayc(a,b,c)' in:2\n"
            "#2 65530 delayc 'delayc(a,b,c)' in:3,4,5,6 tr:1,5\n"
            "#3 26 a '' tr:2\n"
            "#4 26 b '' tr:2\n"
            "#5 26 c ''\n"
            "#6 6 0dummyVar '' b01\n");
}

// As a statement of its own, the first two arguments are not its inputs.
TEST_F(CallRulesTest, CountedTimerAsStatement) {
  EXPECT_EQ(CompileLineForTest(table, "afterc(a,b,c)"), "afterc(a,b,c)");
  EXPECT_EQ(DumpObject(table, 1), "#1 65529 afterc 'afterc(a,b,c)' in:4,5 tr:4");
  EXPECT_EQ(DumpObject(table, 5), "#5 6 0dummyVar '' b01");
  EXPECT_TRUE(table[0]->inputs.empty());
  EXPECT_TRUE(table[0]->triggers.empty());
}

// --- Scenes ---------------------------------------------------------------------------------

// A plain variable after the first argument gets a hidden flag right after it.
TEST_F(CallRulesTest, SceneVariablesGetHiddenFlags) {
  EXPECT_EQ(CompileLineForTest(table, "x=scene(s, a, b)"), "x=scene(s,a,b)");
  EXPECT_EQ(DumpObjects(table),
            "#1 26 x 'x=scene(s,a,b)' in:2\n"
            "#2 50 scene 'scene(s,a,b)' in:3,4,5,6,7 tr:1,8\n"
            "#3 26 s ''\n"
            "#4 26 a ''\n"
            "#5 6 0dummySzeneVar '' b01\n"
            "#6 26 b ''\n"
            "#7 6 1dummySzeneVar '' b01\n"
            "#8 15 scene(s,a,b)--MsgOut '' in:2\n");
  EXPECT_EQ(SceneObjects.at("presetscene - s"), table[2]);
}

// Only plain variables get a flag: a group address gives its object and the
// constant of its bit length instead.
TEST_F(CallRulesTest, SceneGroupAddressGetsNoHiddenFlag) {
  CompileLineForTest(table, "x=scene(s, '1/2/3'b01, a)");
  EXPECT_EQ(DumpObjects(table),
            "#1 26 x 'x=scene(s,'1/2/3'b01,a)' in:2\n"
            "#2 50 scene 'scene(s,'1/2/3'b01,a)' in:3,4,5,6,7 tr:1,8\n"
            "#3 26 s ''\n"
            "#4 51 '1/2/3'b01 ''1/2/3'b01' b01\n"
            "#5 6 1 '' u08\n"
            "#6 26 a ''\n"
            "#7 6 0dummySzeneVar '' b01\n"
            "#8 15 scene(s,'1/2/3'b01,a)--MsgOut '' in:2\n");
}

// A number is no form a scene takes: the form check refuses it before any
// flag could be made.
TEST_F(CallRulesTest, SceneNumberIsRefusedByItsForm) {
  EXPECT_EQ(ErrorOf("x=scene(s, 5, a)"), 18);
  EXPECT_EQ(ImportedAddressMap.count("0dummySzeneVar"), 0u);
}

// Scene and timer variables share one numbering.
TEST_F(CallRulesTest, SceneAndTimerShareTheNumbering) {
  CompileLineForTest(table, "x=after(a,1)");
  CompileLineForTest(table, "y=scene(s,a)");
  EXPECT_EQ(ImportedAddressMap.count("2dummySzeneVar"), 1u);
}

TEST_F(CallRulesTest, SceneWrittenTwiceIsRefused) {
  CompileLineForTest(table, "x=scene(s,a)");
  CompileLineForTest(table, "y=scene(s,b)");  // another scene under the same key
  EXPECT_EQ(SceneObjects.at("presetscene - s"), ImportedAddressMap.at("y")->inputs.front());
  EXPECT_EQ(ErrorOf("z = scene(s, a)"), 63);
  EXPECT_EQ(message, "Szene wurde doppelt definiert: in >scene(s,a<  in >=< ");
  // The key was written before the refusal (the last object is a's hidden flag).
  EXPECT_EQ(SceneObjects.at("presetscene - s"), table[table.size() - 2]);
}

TEST_F(CallRulesTest, SceneWithoutArgumentsIsRefused) {
  EXPECT_EQ(ErrorOf("x=scene()"), 10);
  EXPECT_EQ(message.compare(0, 34, "Falsche Anzahl von Argumente von  "), 0) << message;
  EXPECT_TRUE(SceneObjects.empty());
  EXPECT_TRUE(SceneCallTexts.empty());
}

// A presetscene call is named after its first argument, the key of its scene.
TEST_F(CallRulesTest, PresetSceneIsNamedAfterItsScene) {
  CompileLineForTest(table, "x=scene(s,a)");
  EXPECT_EQ(CompileLineForTest(table, "y=presetscene(s,1,a,1)"), "y=presetscene(s,1,a,1)");
  const SOpObject* preset = ImportedAddressMap.at("y")->inputs.front();
  EXPECT_EQ(preset->kind, 149);
  EXPECT_EQ(preset->name, "presetscene - s");
  EXPECT_EQ(preset->exprText, "presetscene(s,1,a,1)");
  EXPECT_EQ(SceneObjects.count(preset->name), 1u);
}

TEST_F(CallRulesTest, ResetForgetsScenesAndNumbering) {
  CompileLineForTest(table, "x=scene(s,a)");
  ResetCallRulesState();
  ResetCallCheckState();
  EXPECT_EQ(DummyVariableCounter, 0);
  EXPECT_TRUE(SceneObjects.empty());
  EXPECT_TRUE(SceneCallTexts.empty());
}

// --- Bus access -----------------------------------------------------------------------------

using CallRulesDeathTest = CallRulesTest;

TEST_F(CallRulesDeathTest, SerialPortFunctionsNeedAnIpInterface) {
  Options.busInterface.clear();
  EXPECT_EXIT(CompileLineForTest(table, "sendrs232(a)"), ::testing::ExitedWithCode(67), "");
  Options.busInterface = "GM";
  EXPECT_EXIT(CompileLineForTest(table, "x=readrs232(a,b)"), ::testing::ExitedWithCode(67), "");
}

TEST_F(CallRulesTest, SerialPortFunctionsCompileWithAnIpInterface) {
  Options.busInterface = "192.168.1.20";
  EXPECT_EQ(ErrorOf("sendrs232(a)"), 0);
  EXPECT_EQ(ErrorOf("x=readrs232(a,b)"), 0);
}

class RefusedEventArgumentTest : public CallRulesTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(RefusedEventArgumentTest, IsRefused) {
  EXPECT_EQ(ErrorOf(GetParam()), 48);
  EXPECT_EQ(message.compare(0, 27, "Unerlaubter Argumenttyp in "), 0) << message;
}

INSTANTIATE_TEST_SUITE_P(BusAccess, RefusedEventArgumentTest,
                         ::testing::Values("y=event(!x)", "y=event(!5)", "y=event(sin(x))", "y=eventread(-x)",
                                           "y=read(!x)", "y=eventwrite(!hour())"));

TEST_F(CallRulesTest, EventAcceptsReceiveFunctionsAndPlainRead) {
  EXPECT_EQ(ErrorOf("x=event(readtcp(a,b,c))"), 0);
  EXPECT_EQ(ErrorOf("y=read('1/2/3'b01)"), 0);
}

// An address call watched by an event function becomes an input of its own.
TEST_F(CallRulesTest, EventMakesAnAddressCallAnInput) {
  EXPECT_EQ(CompileLineForTest(table, "y=event(address(x))"), "y=event(address(x))");
  EXPECT_EQ(DumpObject(table, 3), "#3 14 address 'address(x)' in:4 tr:2");
  EXPECT_EQ(DumpObject(table, 2), "#2 60 event 'event(address(x))' in:3 tr:1");
}

// --- Imported addresses: event over "!", initga ---------------------------------------

const char Flur[] = "\"L-1/1/1\"";

// A table as the import leaves it: one imported address without a type and its
// input object.
class ImportedAddressRulesTest : public CallRulesTest {
 protected:
  void SetUp() override {
    CallRulesTest::SetUp();
    CompileContext.phase = PhaseImport;
    DeclareVariable(AppendObjectZero(table), "0");
    address = table[static_cast<std::size_t>(AppendNewObject(table))];
    address->kind = KindGroupAddress;
    address->name = Flur;
    address->exprText = "Haus.Licht.L";
    ImportedAddressMap[Flur] = address;
    CompileLineForTest(table, std::string("$x_1=") + Flur);
    CompileContext.phase = PhaseProgram;
    reader = VariableMap.at(std::string("input(") + Flur + ")");
  }
  SOpObject* address = nullptr;
  SOpObject* reader = nullptr;
};

// "!" over a group address read is dropped: the not object becomes an alias.
TEST_F(ImportedAddressRulesTest, EventOverNotOfAnAddressIsAccepted) {
  EXPECT_EQ(ErrorOf(std::string("x=event(!") + Flur + ")"), 0);
  const SOpObject* notObject = ImportedAddressMap.at("x")->inputs.front()->inputs.front();
  EXPECT_EQ(notObject->kind, KindNot);
  EXPECT_EQ(notObject->aliasOf, reader);
}

TEST_F(ImportedAddressRulesTest, InitGaMarksTheAddressAndTypesItsReader) {
  const std::size_t before = table.size();
  EXPECT_EQ(CompileLineForTest(table, std::string("initga(") + Flur + "u08)"), "initga(\"L-1/1/1\"u08)");
  EXPECT_EQ(table.size(), before);
  EXPECT_TRUE(address->initialRead);
  EXPECT_EQ(TypeSuffix(SDataType{reader->bitLen, reader->calcType}), "u08");
  EXPECT_TRUE(reader->bitLenFixed && reader->calcTypeFixed);
  // Linked to nothing.
  EXPECT_TRUE(table[0]->inputs.empty());
  EXPECT_TRUE(reader->triggers.empty());
}

TEST_F(ImportedAddressRulesTest, InitGaWithoutTypeOnlyMarks) {
  EXPECT_EQ(CompileLineForTest(table, std::string("initga(") + Flur + ") // c"), "initga(\"L-1/1/1\")");
  EXPECT_TRUE(address->initialRead);
  EXPECT_EQ(reader->bitLen, NEibHelfer::BitLenNone);
}

// A typed address literal is made by its first use, linked to nothing, and its
// group address is named with its type letters.
TEST_F(ImportedAddressRulesTest, InitGaOfATypedLiteralMakesAndMarksIt) {
  EXPECT_EQ(CompileLineForTest(table, "initga('1/2/3'u08)"), "initga('1/2/3'u08)");
  const SOpObject* literal = ImportedAddressMap.at("'1/2/3'u08");
  EXPECT_TRUE(literal->initialRead);
  EXPECT_TRUE(table[0]->inputs.empty());
  EXPECT_TRUE(table[0]->triggers.empty());
  const SOpObject* literalReader = VariableMap.at("input('1/2/3'u08)");
  EXPECT_TRUE(literalReader->triggers.empty());
  EXPECT_EQ(literalReader->inputs.front(), literal);
}

TEST_F(ImportedAddressRulesTest, InitGaOfNotOnlyMarks) {
  const std::size_t before = table.size();
  EXPECT_EQ(CompileLineForTest(table, std::string("initga(!") + Flur + ")"), "initga(\"L-1/1/1\")");
  EXPECT_EQ(table.size(), before);
  EXPECT_TRUE(address->initialRead);
}

TEST_F(ImportedAddressRulesTest, InitGaOfComObjectMarksEveryAddress) {
  table.Append(NewObject());
  SOpObject* second = table.back();
  second->kind = KindGroupAddress;
  second->name = "\"K-1/1/2\"";
  EXPECT_EQ(CompileLineForTest(table, std::string("initga(comobject(") + Flur + ", \"K-1/1/2\"))"),
            "initga(comobject(\"L-1/1/1\",\"K-1/1/2\"))");
  EXPECT_TRUE(address->initialRead);
  EXPECT_TRUE(second->initialRead);
}

TEST_F(ImportedAddressRulesTest, InitGaOfComObjectRefusesANumberAfterMarking) {
  EXPECT_EQ(ErrorOf(std::string("initga(comobject(") + Flur + ",5))"), 88);
  EXPECT_EQ(message.compare(0, 24, "Unerlaubter Argumenttyp "), 0) << message;
  EXPECT_TRUE(address->initialRead);
}

struct SRefusedInitGa {
  const char* line;
  int error;
  const char* message;
};

class RefusedInitGaTest : public ImportedAddressRulesTest, public ::testing::WithParamInterface<SRefusedInitGa> {};

TEST_P(RefusedInitGaTest, IsRefused) {
  const SRefusedInitGa& c = GetParam();
  EXPECT_EQ(ErrorOf(c.line), c.error) << c.line;
  EXPECT_EQ(message, c.message);
}

const SRefusedInitGa RefusedInitGas[] = {
    {"initga(!\"Unknown-1/1/1\")", 88,
     "Adresse nicht bekanntinitga(\"Unknown-1/1/1\") in >initga(\"Unknown-1/1/1\")< "},
    {"initga(\"Unknown-1/1/1\")", 15,
     "EIB-Adresse nicht bekannt. Überprüfen Sie den ETS Export oder die Schreibweise. in >\"Unknown-1/1/1\"<  "
     "in >initga< "},
    {"initga(\"L-1/1/1\"u12)", 18, "Ungültiger Datentyp in >initga(\"L-1/1/1\"u12)< "},
    {"initga(!x)", 88, "Unerlaubter Argumenttyp in >initga< "},
    {"initga(5)", 88, "Unerlaubter Argumenttyp in  in >initga< "},
    {"initga(sin(x))", 88, "Unerlaubter Argumenttyp in  in >initga< "},
    {"initga(a,b)", 10, "Falsche Anzahl von Argumente von  in >initga< "},
};

INSTANTIATE_TEST_SUITE_P(InitGa, RefusedInitGaTest, ::testing::ValuesIn(RefusedInitGas));

}  // namespace
