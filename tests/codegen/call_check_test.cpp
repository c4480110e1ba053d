// The call check: result types, argument types and implicit conversion, the
// completion of its errors, string lengths, presetscene against scene, and
// walks that must end (input cycles) and stay linear (shared operands).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codegen/call_check.h"
#include "codegen/object_builder.h"
#include "diagnostics/console.h"
#include "diagnostics/exceptions.h"
#include "language/language_tables.h"
#include "support/test_support.h"

namespace {

using NMeldungen::CRuntimeError;
using NMeldungen::CSyntaxError;


// The fixture's objects live in the table it provides: each test builds a small graph by hand with
// AddObject and runs CheckFunctionCall on one object of it, usually the top one.
class CallCheck : public ObjectTableTest {
 protected:
  // Runs the check and returns the runtime error it raised.
  CRuntimeError RuntimeErrorOf(SOpObject* object) {
    // Only CRuntimeError is caught here; a CSyntaxError or any other exception leaves this helper
    // and ends the test.
    try {
      CheckFunctionCall(object);
    } catch (const CRuntimeError& error) {
      return error;
    }
    // ADD_FAILURE records the failure without ending the test, so a placeholder error with id 0 is
    // returned and the caller's own expectations then fail on their values instead.
    ADD_FAILURE() << "no runtime error from " << object->exprText;
    return CRuntimeError("", 0);
  }
};

// Verbose checks print this line, then a line with the converted argument, the type it takes and
// the call text, as the first test expects.
const std::string Warning = "Warnung: Es wird eine implizite Konvertierung vorgenommen";

TEST_F(CallCheck, UntypedArgumentOfMaxTakesTheTypeOfTheTypedOneWithOneWarning) {
  SOpObject* typed = AddObject(table, KindGroupAddress, "\"A-1/1/1\"", "u16");
  SOpObject* untyped = AddObject(table, KindGroupAddress, "\"B-1/1/2\"");
  SOpObject* call = AddObject(table, KindMax, "max", "any", {typed, untyped});
  call->exprText = "max(\"A-1/1/1\",\"B-1/1/2\")";
  // Verbosity 1 is already enough for the warning; at the default, the next test shows the same
  // conversion happening in silence.
  Console.verbosity = 1;
  {
    // The capture is scoped, so it ends before the second capture below starts and each one holds
    // the output of one check only.
    ConsoleCapture console;
    CheckFunctionCall(call);
    EXPECT_EQ(console.Text(), Warning + "\n  =>  \"B-1/1/2\" -> \"u16\" in >max<\n");
  }
  EXPECT_EQ(TypeOfObject(untyped), TestType("u16"));
  EXPECT_EQ(TypeOfObject(call), TestType("u16"));
  // A second check finds everything typed: no conversion, no warning.
  ConsoleCapture again;
  CheckFunctionCall(call);
  EXPECT_EQ(again.Text(), "");
}

TEST_F(CallCheck, ConversionIsSilentWithoutVerbose) {
  SOpObject* typed = AddObject(table, KindGroupAddress, "\"A-1/1/1\"", "u16");
  SOpObject* untyped = AddObject(table, KindGroupAddress, "\"B-1/1/2\"");
  SOpObject* call = AddObject(table, KindMax, "max", "any", {typed, untyped});
  ConsoleCapture console;
  CheckFunctionCall(call);
  EXPECT_EQ(console.Text(), "");
  EXPECT_EQ(TypeOfObject(untyped), TestType("u16"));
}

TEST_F(CallCheck, WriteTypesAnUntypedValueAfterItsAddress) {
  SOpObject* address = AddObject(table, KindGroupAddress, "\"Licht-1/0/1\"", "u08");
  SOpObject* value = AddObject(table, KindGroupAddress, "\"Taster-1/0/0\"");
  SOpObject* write = AddObject(table, KindWrite, "write", "any", {address, value});
  CheckFunctionCall(write);
  EXPECT_EQ(TypeOfObject(value), TestType("u08"));
  EXPECT_EQ(TypeOfObject(write), TestType("no value"));
}

TEST_F(CallCheck, ErrorsOfTheResultTypeNameNoArgument) {
  // Error 14 of the common type rule, and error 12 when the result type does not
  // fit the object: both name the call only.
  SOpObject* address = AddObject(table, KindGroupAddress, "\"Licht-1/0/1\"", "u08");
  // A u16 constant as the value of a u08 address gives the two arguments of write no common type,
  // which is error 14.
  SOpObject* wide = AddObject(table, KindConstant, "5u16", "u16");
  SOpObject* write = AddObject(table, KindWrite, "write", "any", {address, wide});
  write->exprText = "write(\"Licht-1/0/1\",5u16)";
  CRuntimeError mixed = RuntimeErrorOf(write);
  EXPECT_EQ(mixed.id, 14);
  const std::string callText = "1-tes Argument von : >write(\"Licht-1/0/1\",5u16)<";
  // This guard stops the test before substr, because a message shorter than the expected tail
  // would make the start position wrap around.
  ASSERT_GT(mixed.message.size(), callText.size());
  EXPECT_EQ(mixed.message.substr(mixed.message.size() - callText.size()), callText);  // from the type rule, then the call

  // The time switch is declared u08 here, so the result type its check sets does not fit the
  // object; that is error 12, and the message names only the call text.
  SOpObject* hour = AddObject(table, KindConstant, "7", "u08");
  SOpObject* timer = AddObject(table, KindTimeSwitch, "stime", "u08", {hour});
  timer->exprText = "stime(7)";
  CRuntimeError clash = RuntimeErrorOf(timer);
  EXPECT_EQ(clash.id, 12);
  EXPECT_EQ(clash.message, "Falscher Datentyp: >stime(7)<");
}

TEST_F(CallCheck, TypedArgumentOfAnotherTypeIsRefusedWithItsPosition) {
  // The variable gets a constant input, so the check reaches the type comparison instead of the
  // undefined-variable error shown further down.
  SOpObject* argument = AddObject(table, KindVariable, "x", "u08", {AddObject(table, KindConstant, "1", "u08")});
  SOpObject* sine = AddObject(table, KindSin, "sin", "any", {argument});
  sine->exprText = "sin(x)";
  CRuntimeError error = RuntimeErrorOf(sine);
  EXPECT_EQ(error.id, 40);
  EXPECT_EQ(error.message, "Unerlaubter Argumenttyp in : x ->  1-tes Argument von : >sin(x)<");
}

TEST_F(CallCheck, UntypedArgumentOfSinBecomesF32) {
  SOpObject* argument = AddObject(table, KindGroupAddress, "\"W-1/1/1\"");
  SOpObject* sine = AddObject(table, KindSin, "sin", "any", {argument});
  CheckFunctionCall(sine);
  EXPECT_EQ(TypeOfObject(argument), TestType("f32"));
  EXPECT_EQ(TypeOfObject(sine), TestType("f32"));
}

// Time switches keep their inputs in compile order (wtime 3, 2, 1, 4); an error
// names the argument as it is written.
TEST_F(CallCheck, TimeSwitchErrorsNameTheWrittenArgument) {
  // wrongInput is an index into the inputs in compile order, and written is the position the user
  // wrote; for wtime, input 0 is the written 3rd argument.
  struct SCase {
    const char* keyword;
    std::size_t inputCount;
    std::size_t wrongInput;
    const char* written;
  } cases[] = {
      {"wtime", 4, 0, "3"}, {"wtime", 4, 1, "2"}, {"wtime", 4, 2, "1"},
      {"htime", 3, 0, "3"}, {"htime", 3, 2, "1"}, {"mtime", 2, 0, "2"}, {"mtime", 2, 1, "1"},
  };
  for (const SCase& c : cases) {
    std::vector<SOpObject*> inputs;
    for (std::size_t k = 0; k < c.inputCount; ++k)
      inputs.push_back(AddObject(table, KindConstant, "c" + std::to_string(k), k == c.wrongInput ? "s08" : "u08"));
    SOpObject* timer = AddObject(table, KindTimeSwitch, c.keyword, "any", inputs);
    // With the keyword as its text, the message ends in ">wtime<" and so on for each case.
    timer->exprText = c.keyword;
    CRuntimeError error = RuntimeErrorOf(timer);
    EXPECT_EQ(error.id, 40) << c.keyword;
    EXPECT_EQ(error.message, "Unerlaubter Argumenttyp in : c" + std::to_string(c.wrongInput) + " ->  " + c.written +
                                 "-tes Argument von : >" + c.keyword + "<")
        << c.keyword << " input " << c.wrongInput;
  }
}

TEST_F(CallCheck, ComobjectWithoutArgumentsIsAnUndefinedVariable) {
  SOpObject* variable = AddObject(table, KindVariable, "licht");
  CRuntimeError error = RuntimeErrorOf(variable);
  EXPECT_EQ(error.id, 11);
  EXPECT_EQ(error.message, "Variable nicht definiert: >licht<");
}

// A wrong count is thrown as CSyntaxError, not CRuntimeError, so RuntimeErrorOf cannot be used and
// the catch is written out here.
TEST_F(CallCheck, WrongArgumentCountIsASyntaxErrorWithTheCallText) {
  SOpObject* a = AddObject(table, KindConstant, "1", "u08");
  SOpObject* b = AddObject(table, KindConstant, "2", "u08");
  SOpObject* negation = AddObject(table, KindNegate, "-", "any", {a, b});
  negation->exprText = "-(1,2)";
  try {
    CheckFunctionCall(negation);
    // The check should throw before this line; if it returns, the test fails here.
    FAIL() << "no syntax error";
  } catch (const CSyntaxError& error) {
    EXPECT_EQ(error.id, 10);
    EXPECT_EQ(error.message, "Falsche Anzahl von Argumente von -(1,2)");
  }
}

TEST_F(CallCheck, StringResultsTakeTheLengthOfTheirSourceArgument) {
  struct SCase {
    int kind;
    const char* first;
    int firstLength;
    const char* second;
    int secondLength;
    // A length of 0 falls back to the type: with c14 and lengths 0, the sum gets 14, while c1400
    // stores 0 and so gives 0. With lengths 5 and 9 the sum gets 9; convert takes 14 from its c14
    // second argument even though its first argument is c1400.
    int expected;
  } cases[] = {
      {KindAdd, "c14", 5, "c14", 9, 9},
      {KindAdd, "c14", 0, "c14", 0, 14},
      {KindAdd, "c1400", 0, "c1400", 0, 0},  // 1400 is stored as 0
      {KindConvert, "c1400", 0, "c14", 0, 14},
  };
  for (const SCase& c : cases) {
    SOpObject* first = AddObject(table, KindGroupAddress, "\"S-1/1/1\"", c.first);
    first->stringLength = c.firstLength;
    SOpObject* second = AddObject(table, KindGroupAddress, "\"T-1/1/2\"", c.second);
    second->stringLength = c.secondLength;
    SOpObject* call = AddObject(table, c.kind, "call", "any", {first, second});
    CheckFunctionCall(call);
    EXPECT_EQ(call->calcType, NEibHelfer::CalcText);
    EXPECT_EQ(call->stringLength, c.expected) << c.kind << " " << c.first << " " << c.second;
  }
}

// The scene made here has value arguments of types u08 and u16, each followed by a hidden b01
// flag; each case checks a preset against that layout.
class PresetScene : public CallCheck {
 protected:
  // scene(s, v1, hidden, v2, hidden) registered under its first argument.
  SOpObject* MakeScene() {
    SOpObject* scene = AddObject(table, KindScene, "scene", "any",
                                 {AddObject(table, KindConstant, "s", "u08"), AddObject(table, KindConstant, "v1", "u08"),
                                  AddObject(table, KindConstant, "0dummySzeneVar", "b01"),
                                  AddObject(table, KindConstant, "v2", "u16"),
                                  AddObject(table, KindConstant, "1dummySzeneVar", "b01")});
    // The key matches the preset's name below, and that name is how the check finds the scene.
    SceneObjects["presetscene - s"] = scene;
    return scene;
  }
  // presetscene(s, a, b, value, flag, ...) with the given types from argument 3 on.
  SOpObject* MakePreset(const std::vector<std::string>& pairTypes) {
    // The first three inputs are the same in every case; pairTypes fills the positions from index
    // 3 on, and the error messages count those positions from 4.
    std::vector<SOpObject*> inputs = {AddObject(table, KindConstant, "s", "u08"),
                                      AddObject(table, KindConstant, "p1", "u08"),
                                      AddObject(table, KindConstant, "p2", "b01")};
    for (std::size_t i = 0; i < pairTypes.size(); ++i)
      inputs.push_back(AddObject(table, KindConstant, "q" + std::to_string(i), pairTypes[i]));
    SOpObject* preset = AddObject(table, KindPresetScene, "presetscene - s", "any", inputs);
    preset->exprText = "presetscene(s,...)";
    return preset;
  }
};

TEST_F(PresetScene, FitsItsScene) {
  MakeScene();
  SOpObject* preset = MakePreset({"b01", "b01"});
  EXPECT_NO_THROW(CheckFunctionCall(preset));
}

TEST_F(PresetScene, ErrorsAgainstTheScene) {
  struct SCase {
    bool withScene;
    std::vector<std::string> pairs;
    int id;
    const char* message;
  } cases[] = {
      {false, {"b01", "b01"}, 114,
       "presetscene() hat keine passende scene(): >presetscene - s< 6-tes Argument von : >presetscene(s,...)<"},
      {true, {"b01"}, 95, "Zu wenig Argumente in : >presetscene - s< 5-tes Argument von : >presetscene(s,...)<"},
      {true, {"b01", "u08"}, 96, "4-tes Argument von : >presetscene - s< muss b01-Typ sein"},
      {true, {"u08", "b01"}, 97,
       "Argumenttyp von presetscene() passt nicht zu scene(): >presetscene - s< 4-tes Argument von : "
       ">presetscene(s,...)<"},
      {true, {"b01", "b01", "u16", "b01", "u08"}, 97,
       "Zu viele Argumente in presetscene() - passt nicht zu scene(): >presetscene - s< 9-tes Argument von : "
       ">presetscene(s,...)<"},
  };
  for (const SCase& c : cases) {
    // Each case starts from an empty table with pass state reset and a scene only when withScene
    // is set, so each case checks against its own scene or against none.
    ResetPassesState();
    table.clear();
    if (c.withScene) MakeScene();
    CRuntimeError error = RuntimeErrorOf(MakePreset(c.pairs));
    EXPECT_EQ(error.id, c.id);
    EXPECT_EQ(error.message, c.message);
  }
}

// A $ variable takes its type from input 0 alone; the untyped second input stays untyped.
TEST_F(CallCheck, DollarObjectTakesTheTypeOfItsFirstInputOnly) {
  SOpObject* source = AddObject(table, KindConstant, "5", "u16");
  SOpObject* untypedArgument = AddObject(table, KindConstant, "7");
  SOpObject* dollar = AddObject(table, KindVariable, "$x_1", "any", {source, untypedArgument});
  CheckFunctionCall(dollar);
  EXPECT_EQ(TypeOfObject(dollar), TestType("u16"));
  EXPECT_EQ(TypeOfObject(untypedArgument), NoType);  // not examined further

  // A $ variable that already has a type keeps it, even though its input is u16.
  SOpObject* typedDollar = AddObject(table, KindVariable, "$x_2", "s08", {source});
  CheckFunctionCall(typedDollar);
  EXPECT_EQ(TypeOfObject(typedDollar), TestType("s08"));

  // Nothing to take a type from: left alone.
  SOpObject* alone = AddObject(table, KindVariable, "$x_3");
  EXPECT_NO_THROW(CheckFunctionCall(alone));
  EXPECT_EQ(TypeOfObject(alone), NoType);
}

// The variable and the write read each other, so the check must stop on the cycle instead of
// walking it forever.
TEST_F(CallCheck, InputCycleEndsWithTheErrorOfTheCheckRules) {
  // a = write('1/2/3'u08, a): the variable reads the write call, which reads it.
  SOpObject* variable = AddObject(table, KindVariable, "a");
  SOpObject* address = AddObject(table, KindGroupAddress, "'1/2/3'u08", "u08");
  SOpObject* write = AddObject(table, KindWrite, "write", "any", {address, variable});
  write->exprText = "write('1/2/3'u08,a)";
  // The link from the variable to the write is added only after the write exists; this closes the
  // cycle.
  variable->inputs.push_back(write);
  variable->exprText = "a=write('1/2/3'u08,a)";
  // The write types its value a as u08; a then cannot take the write's "no value".
  CRuntimeError error = RuntimeErrorOf(variable);
  EXPECT_EQ(error.id, 12);
  EXPECT_EQ(error.message, "Falscher Datentyp: >a=write('1/2/3'u08,a)<");
}

// Here the cycle runs through an addition; because the counter is typed, the check ends normally
// and passes u08 to both the step and the sum.
TEST_F(CallCheck, CounterThatReadsItselfIsChecked) {
  // a = a + step with a typed counter: the walk ends, and the untyped step takes
  // the counter's type.
  SOpObject* variable = AddObject(table, KindVariable, "a", "u08");
  SOpObject* step = AddObject(table, KindGroupAddress, "\"Step-1/1/1\"");
  SOpObject* sum = AddObject(table, KindAdd, "+", "any", {variable, step});
  variable->inputs.push_back(sum);
  CheckFunctionCall(variable);
  EXPECT_EQ(TypeOfObject(step), TestType("u08"));
  EXPECT_EQ(TypeOfObject(sum), TestType("u08"));
}

// a2 = a1 + a1, a3 = a2 + a2, ...: every level reads the one below twice.
SOpObject* BuildDoublingChain(ObjectTable& table, int levels, const std::string& baseType) {
  // Each level adds one sum and one variable, so n levels give 2n objects: for 40 levels that is
  // 80, on top of the base constant.
  SOpObject* previous = AddObject(table, KindVariable, "a1", "any", {AddObject(table, KindConstant, "5", baseType)});
  for (int level = 2; level <= levels; ++level) {
    SOpObject* sum = AddObject(table, KindAdd, "+", "any", {previous, previous});
    previous = AddObject(table, KindVariable, "a" + std::to_string(level), "any", {sum});
  }
  return previous;
}

TEST_F(CallCheck, SharedOperandsAreCheckedOnce) {
  // Walking every path would take about 2^40 steps; the bound below allows only a small constant
  // number of steps per object in the table.
  SOpObject* top = BuildDoublingChain(table, 40, "u16");
  // 2^40 paths lead down to the constant; every input link is looked at once.
  const std::size_t before = CallCheckSteps();
  CheckFunctionCall(top);
  EXPECT_LE(CallCheckSteps() - before, 4 * table.size());
  // The u16 of the single constant reaches every level through both operand links.
  for (const SOpObject* object : table) EXPECT_EQ(TypeOfObject(object), TestType("u16")) << object->name;
}

// With 100000 levels, a walk that recursed once per level would be deep enough to overflow the
// stack; the test passes only if the check gets through the whole chain.
TEST_F(CallCheck, LongChainsDoNotExhaustTheStack) {
  SOpObject* top = BuildDoublingChain(table, 100000, "u08");
  CheckFunctionCall(top);
  EXPECT_EQ(TypeOfObject(top), TestType("u08"));
}

TEST_F(CallCheck, ObjectTypedLaterIsCheckedAgainByItsReaders) {
  // sum = b + c is checked while b and c are untyped; then max(b, 5u16) types b.
  // A later reader of the sum must not take the sum's first check as final: the
  // sum is checked again and hands u16 on to c.
  SOpObject* b = AddObject(table, KindVariable, "b", "any", {AddObject(table, KindGroupAddress, "\"B-1/1/1\"")});
  SOpObject* c = AddObject(table, KindVariable, "c", "any", {AddObject(table, KindGroupAddress, "\"C-1/1/2\"")});
  SOpObject* sum = AddObject(table, KindAdd, "+", "any", {b, c});
  SOpObject* wide = AddObject(table, KindConstant, "5u16", "u16");
  AddObject(table, KindMax, "max", "any", {b, wide});
  SOpObject* top = AddObject(table, KindVariable, "t", "any", {sum});
  // The objects are checked in table order inside one pass, so the sum is checked before max types
  // b, and the readers of the sum must check it again.
  BeginCheckPass();
  for (SOpObject* object : table) CheckFunctionCall(object);
  EndCheckPass();
  // c only gets u16 through the second check of the sum, after b was typed by max.
  for (const SOpObject* object : {b, c, sum, top}) EXPECT_EQ(TypeOfObject(object), TestType("u16")) << object->name;
}

using CallCheckDeathTest = CallCheck;

// A sin object with no argument inputs makes the check end the process with exit code 107, not
// throw an exception.
TEST_F(CallCheckDeathTest, CallWithoutItsArgumentsIsAnInternalError) {
  SOpObject* sine = AddObject(table, KindSin, "sin");
  EXPECT_EXIT(CheckFunctionCall(sine), ::testing::ExitedWithCode(107), "");
}

}  // namespace
