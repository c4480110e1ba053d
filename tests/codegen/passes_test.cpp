// The passes after the optimiser: the check pass with its report without line,
// the type resolution of group addresses and their input objects, and the alias
// merge.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "codegen/object_builder.h"
#include "codegen/passes.h"
#include "diagnostics/console.h"
#include "diagnostics/message_catalog.h"
#include "support/test_support.h"

namespace {

using Passes = ObjectTableTest;

// ---------------------------------------------------------------- check pass

TEST_F(Passes, CheckPassOverGoodObjectsPrintsNothing) {
  SOpObject* address = AddObject(table, KindGroupAddress, "\"Licht-1/0/1\"", "u08");
  // The value address has no type of its own; the check pass alone, without ResolveObjectTypes,
  // gives it the u08 of the other write argument, as the last expectation shows.
  SOpObject* value = AddObject(table, KindGroupAddress, "\"Wert-1/0/2\"");
  AddObject(table, KindWrite, "write", "any", {address, value});
  ConsoleCapture console;
  CheckAllObjects(table);
  // An empty capture means the pass printed neither a warning nor an error for a write whose
  // arguments agree.
  EXPECT_EQ(console.Text(), "");
  EXPECT_EQ(TypeOfObject(value), TestType("u08"));
}

// The conversion of the untyped address into the u16 of max must be reported only once, although
// the check pass runs twice with the type resolution between, and two variables read the same
// call.
TEST_F(Passes, VerboseRunWarnsOfAConversionOnce) {
  SOpObject* typed = AddObject(table, KindGroupAddress, "\"A-1/1/1\"", "u16");
  SOpObject* untyped = AddObject(table, KindGroupAddress, "\"B-1/1/2\"");
  SOpObject* call = AddObject(table, KindMax, "max", "any", {typed, untyped});
  SOpObject* reader = AddObject(table, KindVariable, "m", "any", {call});
  AddObject(table, KindVariable, "n", "any", {call});
  // Verbosity 1 is in force for all three passes below, so the single warning is not due to a
  // quiet console.
  Console.verbosity = 1;
  ConsoleCapture console;
  CheckAllObjects(table);
  ResolveObjectTypes(table);
  CheckAllObjects(table);
  EXPECT_EQ(console.Text(), "Warnung: Es wird eine implizite Konvertierung vorgenommen\n  =>  \"B-1/1/2\" -> \"u16\" in >max<\n");
  // After the resolution the variable reading max takes max's u16, the type the untyped input was
  // converted to.
  EXPECT_EQ(TypeOfObject(reader), TestType("u16"));
}

// One failing table: build fills the table, code is the exit status the run must end with, and
// console is the report expected in the redirected file.
struct SCheckErrorCase {
  const char* name;
  std::function<void(ObjectTable&)> build;
  int code;
  std::string console;  // between the leading line end and the end of the run
};

// Builds a presetscene whose first three inputs are the constants s, 1 and 0b01, followed by one
// constant per entry of pairTypes with that type; {"u08", "b01"}, for example, gives five inputs.
SOpObject* Preset(ObjectTable& t, const std::vector<std::string>& pairTypes) {
  std::vector<SOpObject*> inputs = {AddObject(t, KindConstant, "s", "u08"), AddObject(t, KindConstant, "1", "u08"),
                                    AddObject(t, KindConstant, "0b01", "b01")};
  for (std::size_t i = 0; i < pairTypes.size(); ++i)
    inputs.push_back(AddObject(t, KindConstant, "q" + std::to_string(i), pairTypes[i]));
  SOpObject* preset = AddObject(t, KindPresetScene, "presetscene - s", "any", inputs);
  // exprText is the text the error reports quote after "von :".
  preset->exprText = "presetscene(s)";
  return preset;
}

// Registers a scene with five inputs (s, a u08 value, a b01 flag, a u16 value, a b01 flag) under
// the same name the presetscene of Preset carries, so the check pass can pair the two.
void Scene(ObjectTable& t) {
  SOpObject* scene = AddObject(t, KindScene, "scene", "any",
                               {AddObject(t, KindConstant, "s", "u08"), AddObject(t, KindConstant, "v", "u08"),
                                AddObject(t, KindConstant, "0dummySzeneVar", "b01"),
                                AddObject(t, KindConstant, "w", "u16"),
                                AddObject(t, KindConstant, "1dummySzeneVar", "b01")});
  SceneObjects["presetscene - s"] = scene;
}

// A function-local static, so the vector with its lambdas is built once, on the first call.
const std::vector<SCheckErrorCase>& CheckErrorCases() {
  static const std::vector<SCheckErrorCase> cases = {
      {"variable without value",
       [](ObjectTable& t) { AddObject(t, KindVariable, "licht"); }, 11,
       "Laufzeitfehler:\n  ! Variable nicht definiert: >licht< ! \nID:11"},
      {"typed argument of sin",
       [](ObjectTable& t) {
         // sin with an argument that carries its own u08 type is refused with 40.
         AddObject(t, KindSin, "sin", "any", {AddObject(t, KindConstant, "5u08", "u08")})->exprText = "sin(5u08)";
       },
       40, "Laufzeitfehler:\n  ! Unerlaubter Argumenttyp in : 5u08 ->  1-tes Argument von : >sin(5u08)< ! \nID:40"},
      {"write value of another width",
       [](ObjectTable& t) {
         // A u16 value written to a u08 group address: the widths differ, so the run ends with 14.
         AddObject(t, KindWrite, "write", "any",
                   {AddObject(t, KindGroupAddress, "'1/2/3'u08", "u08"), AddObject(t, KindConstant, "5u16", "u16")})
             ->exprText = "write('1/2/3'u08,5u16)";
       },
       14,
       "Laufzeitfehler:\n  ! Benutzten Sie Konvertierungsfunktionen:\n Datentyp der Parameter nicht gleich. "
       "Kontrollieren Sie auch die Zuweisung der Funktionsrückgabe. 1-tes Argument von : >write('1/2/3'u08,5u16)< "
       "! \nID:14"},
      {"presetscene without scene", [](ObjectTable& t) { Preset(t, {"u08", "b01"}); }, 114,
       "Laufzeitfehler:\n  ! presetscene() hat keine passende scene(): >presetscene - s< 6-tes Argument von : "
       ">presetscene(s)< ! \nID:114"},
      {"presetscene value without flag",
       [](ObjectTable& t) {
         // The case above calls no Scene and comes earlier in the list, so no scene exists for it;
         // here the scene is registered first and the presetscene has only four inputs against the
         // scene's five, giving 95.
         Scene(t);
         Preset(t, {"b01"});
       },
       95,
       "Laufzeitfehler:\n  ! Zu wenig Argumente in : >presetscene - s< 5-tes Argument von : >presetscene(s)< ! "
       "\nID:95"},
      {"presetscene flag not b01",
       [](ObjectTable& t) {
         // The second pair entry is u08 where the scene has a b01 flag, giving 96.
         Scene(t);
         Preset(t, {"b01", "u08"});
       },
       96, "Laufzeitfehler:\n  ! 4-tes Argument von : >presetscene - s< muss b01-Typ sein ! \nID:96"},
      {"presetscene with more values than its scene",
       [](ObjectTable& t) {
         // Four pair entries make seven inputs, more than the scene has, giving 97.
         Scene(t);
         Preset(t, {"u08", "b01", "u08", "b01"});
       },
       97,
       "Laufzeitfehler:\n  ! Zu viele Argumente in presetscene() - passt nicht zu scene(): >presetscene - s< 8-tes "
       "Argument von : >presetscene(s)< ! \nID:97"},
      {"wrong argument count",
       [](ObjectTable& t) {
         // A negation given two arguments is a syntax error, 10, not a runtime error.
         AddObject(t, KindNegate, "-", "any",
                   {AddObject(t, KindConstant, "1", "u08"), AddObject(t, KindConstant, "2", "u08")})
             ->exprText = "-(1,2)";
       },
       10, "Syntax-Fehler:\n ! Falsche Anzahl von Argumente von -(1,2) ! \nID:10"},
  };
  return cases;
}

// A failed check ends the process, so each case runs in a death test and its report is read back
// from a file afterwards.
TEST_F(Passes, CheckPassErrorsEndTheRunWithoutLine) {
  ::testing::FLAGS_gtest_death_test_style = "threadsafe";
  const std::string path = ProcessTempPath("vanto_check_pass_console");
  for (const SCheckErrorCase& c : CheckErrorCases()) {
    SCOPED_TRACE(c.name);
    // Both the pass state and the table are emptied, so no object or entry from an earlier case
    // takes part.
    ResetPassesState();
    table.clear();
    c.build(table);
    // The file is removed first so that a report left by an earlier case cannot pass for this one.
    std::remove(path.c_str());
    // The program name and the redirection are set inside the child, so they only affect that
    // process; the report's closing line names the program.
    EXPECT_EXIT(
        {
          Console.programName = "VantoComp";
          RedirectConsoleInto(path);
          CheckAllObjects(table);
        },
        ::testing::ExitedWithCode(c.code), "");
    // Expected file: a line end, the case's report, a line end and the closing line.
    EXPECT_EQ(ReadFile(path), "\n" + c.console + "\n VantoComp wurde mit Fehler beendet.\n");
  }
  std::remove(path.c_str());
}

// The same undefined variable as in the first case, with the language switched inside the child;
// both the report and the closing line come out in English while the exit code stays 11.
TEST_F(Passes, CheckPassErrorsInEnglish) {
  ::testing::FLAGS_gtest_death_test_style = "threadsafe";
  const std::string path = ProcessTempPath("vanto_check_pass_english");
  // A variable with no input has no value, which the check pass reports with 11.
  AddObject(table, KindVariable, "licht");
  std::remove(path.c_str());
  EXPECT_EXIT(
      {
        Console.programName = "VantoComp";
        SelectLanguage("usa");
        RedirectConsoleInto(path);
        CheckAllObjects(table);
      },
      ::testing::ExitedWithCode(11), "");
  EXPECT_EQ(ReadFile(path),
            "\nRuntime error:\n  ! variable not defined: >licht< ! \nID:11\n VantoComp ended with an error\n");
  std::remove(path.c_str());
}

// ---------------------------------------------------------- type resolution

TEST_F(Passes, GroupAddressesAndTheirInputsGetACalculationType) {
  // One row per address type: the types of the address and of its input before, and both types
  // expected after ResolveObjectTypes.
  struct SCase {
    const char* address;      // type of the group address before
    const char* input;        // type the input object had before
    const char* addressAfter;
    const char* inputAfter;
  } cases[] = {
      {"x01", "any", "b01", "b01"},  // 1 bit without calculation type
      {"u01", "any", "u01", "b01"},  // 1 bit typed otherwise: the input still reads b
      {"s16", "any", "s16", "s16"},
      {"x16", "any", "f16", "f16"},  // 16 bit without calculation type
      {"c14", "any", "c14", "c14"},
      {"u16", "s08", "u16", "s08"},  // an input with a type keeps it
  };
  // x01 and x16 are built with CalcNone and u01 as 1 bit with CalcUnsigned; every other name goes
  // to TestType.
  auto typeNamed = [](const std::string& name) -> SDataType {
    using namespace NEibHelfer;
    if (name == "x01") return {BitLen1Bit, CalcNone};
    if (name == "u01") return {BitLen1Bit, CalcUnsigned};
    if (name == "x16") return {BitLen16Bit, CalcNone};
    return TestType(name);
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.address);
    table.clear();
    // The address gets no type name; width and calculation kind are set field by field, so
    // combinations such as 1 bit unsigned can be set.
    SOpObject* address = AddObject(table, KindGroupAddress, "g");
    address->bitLen = typeNamed(c.address).bitLen;
    address->calcType = typeNamed(c.address).calcType;
    SOpObject* input = AddObject(table, KindInput, "i", c.input, {address});
    ResolveObjectTypes(table);
    // By the rows: x01 becomes b01 and x16 becomes f16, while u01 and the typed widths stay; the
    // input follows the address except in the u01 row, where it reads b01, and in the row where it
    // already had s08.
    EXPECT_EQ(TypeOfObject(address), typeNamed(c.addressAfter));
    EXPECT_EQ(TypeOfObject(input), typeNamed(c.inputAfter));
  }
}

// The address is made with NewObject and appended only after the input, so the input comes first
// in the table; the address has no calculation kind, yet both end as f16, as in the x16 row.
TEST_F(Passes, InputBeforeItsAddressGetsTheDefaultOfTheWidth) {
  SOpObject* address = NewObject();
  address->kind = KindGroupAddress;
  address->bitLen = NEibHelfer::BitLen16Bit;
  SOpObject* input = AddObject(table, KindInput, "i", "any", {address});
  table.Append(address);
  ResolveObjectTypes(table);
  EXPECT_EQ(TypeOfObject(input), TestType("f16"));
  EXPECT_EQ(TypeOfObject(address), TestType("f16"));
}

using PassesDeathTest = Passes;

// An input object with no address among its inputs ends the run with exit code 140.
TEST_F(PassesDeathTest, InputWithoutItsAddressIsAnInternalError) {
  AddObject(table, KindInput, "i");
  EXPECT_EXIT(ResolveObjectTypes(table), ::testing::ExitedWithCode(140), "");
}

// ---------------------------------------------------------------- alias merge

// Nothing the writers print may point at an object the merge removed, and the
// positions of what is left are 0, 1, 2, ...
void ExpectMergedTableIsClosed(const ObjectTable& table) {
  for (std::size_t i = 0; i < table.size(); ++i) {
    const SOpObject* object = table[i];
    EXPECT_FALSE(IsAliasObject(object)) << object->name;
    EXPECT_EQ(object->tableIndex, static_cast<int>(i)) << object->name;
    for (const SOpObject* input : object->inputs) EXPECT_FALSE(IsAliasObject(input)) << object->name;
    for (const SOpObject* trigger : object->triggers) EXPECT_FALSE(IsAliasObject(trigger)) << object->name;
    // The gate is optional; it is only checked when set.
    if (object->gate != nullptr) {
      EXPECT_FALSE(IsAliasObject(object->gate)) << object->name;
    }
  }
}

// The alias stands for the target through aliasOf and carries the gate; its u16 differs from the
// target's b01, yet it is merged.
TEST_F(Passes, AliasIsFoldedIntoItsTarget) {
  SOpObject* ifThen = AddObject(table, KindIfThen, "if_then", "b01");
  SOpObject* target = AddObject(table, KindGroupAddress, "\"L-1/1/1\"", "b01");
  SOpObject* alias = AddObject(table, KindAddress, "address", "u16", {target});
  alias->aliasOf = target;
  alias->gate = ifThen;
  SOpObject* call = AddObject(table, KindEvent, "event", "b01", {alias});
  SOpObject* other = AddObject(table, KindAdd, "+");
  // The target's trigger entry for the alias is replaced by the alias's own triggers, call then
  // other, in that order.
  AddTrigger(target, alias);
  AddTrigger(alias, call);
  AddTrigger(alias, other);

  MergeAliasObjects(table);

  // The objects left keep their relative order; only the alias is taken out.
  EXPECT_EQ(table.List(), (std::vector<SOpObject*>{ifThen, target, call, other}));
  EXPECT_EQ(call->inputs, (std::vector<SOpObject*>{target}));
  EXPECT_EQ(target->triggers, (std::vector<SOpObject*>{call, other}));
  EXPECT_EQ(target->gate, ifThen);
  ExpectMergedTableIsClosed(table);
}

// event(!address("L-1/1/1")): the not stands for the address call, which stands
// for the group address. Both fold into the address, in either table order.
TEST_F(Passes, AliasChainIsFoldedIntoItsEnd) {
  // Both table orders of the two aliases must give the same result.
  for (bool notFirst : {false, true}) {
    SCOPED_TRACE(notFirst ? "not before address" : "address before not");
    ResetPassesState();
    table.clear();
    SOpObject* target = AddObject(table, KindGroupAddress, "\"L-1/1/1\"", "b01");
    // Objects made with NewObject are placed by the Append calls below, which is how the order of
    // the not and the address is chosen.
    SOpObject* address = NewObject();
    address->kind = KindAddress;
    address->name = "address";
    SOpObject* negation = NewObject();
    negation->kind = KindNot;
    negation->name = "!";
    table.Append(notFirst ? negation : address);
    table.Append(notFirst ? address : negation);
    address->inputs = {target};
    address->aliasOf = target;
    negation->inputs = {address};
    negation->aliasOf = address;
    SOpObject* event = AddObject(table, KindEvent, "event", "b01", {negation});
    AddTrigger(target, address);
    AddTrigger(address, negation);
    AddTrigger(negation, event);

    MergeAliasObjects(table);

    // Both links of the chain are removed: the event reads the group address directly.
    EXPECT_EQ(table.List(), (std::vector<SOpObject*>{target, event}));
    EXPECT_EQ(event->inputs, (std::vector<SOpObject*>{target}));
    EXPECT_EQ(target->triggers, (std::vector<SOpObject*>{event}));
    ExpectMergedTableIsClosed(table);
  }
}

// With no alias the merge keeps objects and links as they are and only renumbers tableIndex from
// 0.
TEST_F(Passes, MergeWithoutAliasesOnlyNumbers) {
  SOpObject* a = AddObject(table, KindAdd, "a");
  SOpObject* b = AddObject(table, KindAdd, "b");
  AddTrigger(a, b);
  MergeAliasObjects(table);
  EXPECT_EQ(table.List(), (std::vector<SOpObject*>{a, b}));
  EXPECT_EQ(a->triggers, (std::vector<SOpObject*>{b}));
  ExpectMergedTableIsClosed(table);
}

}  // namespace
