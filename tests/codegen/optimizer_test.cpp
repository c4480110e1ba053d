// The optimiser: the order it gives a small program's table, and its rules one
// by one on tables built for each.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "codegen/object_builder.h"
#include "codegen/passes.h"
#include "diagnostics/console.h"
#include "support/test_support.h"

namespace {

// Tests of OptimizeObjectTable over tables built by hand, with the import and late-object bounds
// set the way the entry leaves them.
class Optimizer : public ObjectTableTest {
 protected:
  // The table as the entry leaves it: everything compiled so far counts as
  // imported, and nothing was compiled after the web pages.
  void MarkImportEnd() {
    // Every object in the table so far counts as imported.
    CompileContext.objectCountAfterImport = static_cast<int>(table.size());
  }
  void MarkWebPagesEnd() {
    // Equal bounds leave an empty range of late objects.
    LateObjectsBegin = LateObjectsEnd = static_cast<int>(table.size());
  }

  // After optimising, each object's tableIndex must equal its position.
  void ExpectTableNumbered() {
    for (std::size_t i = 0; i < table.size(); ++i) EXPECT_EQ(table[i]->tableIndex, static_cast<int>(i));
  }
};

// The program
//   if "Taster-1/0/0" == 1b01 then write("Licht-1/0/1", 1b01) endif
// over two imported addresses, object by object as the compiler builds it.
TEST_F(Optimizer, SmallProgramComesOutInTriggerOrder) {
  SOpObject* zero = AppendObjectZero(table);
  SOpObject* taster = AddObject(table, KindGroupAddress, "\"Taster-1/0/0\"", "b01");
  SOpObject* licht = AddObject(table, KindGroupAddress, "\"Licht-1/0/1\"", "b01");
  // Clearing notImported makes both addresses count as imported; together with object 0 they set
  // the import end at 3.
  taster->notImported = licht->notImported = false;
  MarkImportEnd();
  SOpObject* ifThen = AddObject(table, KindIfThen, "if_then", "b01");
  SOpObject* equal = AddObject(table, KindEqual, "==", "b01");
  SOpObject* input = AddObject(table, KindInput, "\"Taster-1/0/0\"", "any", {taster});
  SOpObject* one = AddObject(table, KindConstant, "1b01", "b01");
  SOpObject* write = AddObject(table, KindWrite, "write", "any", {licht, one});
  SOpObject* message = AddObject(table, KindMessageOutput, "write(\"Licht-1/0/1\",1b01)--MsgOut", "any", {write});
  ifThen->inputs = {equal};
  equal->inputs = {input, one};
  AddTrigger(taster, input);
  AddTrigger(input, equal);
  AddTrigger(one, equal);
  AddTrigger(equal, ifThen);
  AddTrigger(ifThen, write);
  AddTrigger(write, message);
  write->gate = ifThen;
  MarkWebPagesEnd();

  OptimizeObjectTable(table);

  // The input and the constant come before the comparison they trigger, then if_then, the write,
  // and the message output last.
  EXPECT_EQ(table.List(), (std::vector<SOpObject*>{zero, taster, licht, input, one, equal, ifThen, write, message}));
  ExpectTableNumbered();
  // Nothing was late and nothing was added to the import, so all three bounds stay at 3.
  EXPECT_EQ(CompileContext.objectCountAfterImport, 3);
  EXPECT_EQ(LateObjectsBegin, 3);
  EXPECT_EQ(LateObjectsEnd, 3);
  // The write keeps its gate; only value objects lose theirs.
  EXPECT_EQ(write->gate, ifThen);
  EXPECT_EQ(taster->triggers, (std::vector<SOpObject*>{input}));
}

// An object outside the table loses its number, while the object in the table is renumbered 0
// whatever it held before.
TEST_F(Optimizer, OnlyTheObjectsOfTheTableKeepANumber) {
  SOpObject* dropped = NewObject();
  dropped->tableIndex = 1;
  SOpObject* kept = AddObject(table, KindAdd, "kept");
  kept->tableIndex = 4;
  OptimizeObjectTable(table);
  EXPECT_EQ(dropped->tableIndex, NoTableIndex);
  EXPECT_EQ(kept->tableIndex, 0);
}

// At verbosity 1 the run prints its announcement and "Fertig."
TEST_F(Optimizer, VerboseRunAnnouncesItself) {
  AppendObjectZero(table);
  Console.verbosity = 1;
  ConsoleCapture console;
  OptimizeObjectTable(table);
  EXPECT_EQ(console.Text(), "\n Der Op-Code für den Vanto wird optimiert ...  Fertig.\n");
}

// One rule per case: the table is built by `build` (object names are unique), the
// optimiser runs, and the names come out in `expected` order; `check` looks at
// what else the rule changes.
struct SOptimizerCase {
  const char* rule;
  std::function<void(ObjectTable&)> build;
  std::vector<std::string> expected;
  std::function<void(const ObjectTable&)> check;
};

// Fails the test if no object has the name, and then returns nullptr.
SOpObject* Named(const ObjectTable& table, const std::string& name) {
  for (SOpObject* object : table)
    if (object->name == name) return object;
  ADD_FAILURE() << "no object " << name;
  return nullptr;
}

// An untyped object of KindAdd that no placement rule other than trigger order moves.
SOpObject* Plain(ObjectTable& table, const std::string& name) { return AddObject(table, KindAdd, name); }

const std::vector<SOptimizerCase>& OptimizerCases() {
  // Built once; each build function works on the table it is given.
  static const std::vector<SOptimizerCase> cases = {
      {"objects that never trigger earlier ones keep their order",
       [](ObjectTable& t) {
         SOpObject* a = Plain(t, "a");
         SOpObject* b = AddObject(t, KindMultiply, "b");
         SOpObject* c = AddObject(t, KindVariable, "c");
         AddTrigger(a, b);
         AddTrigger(b, c);
       },
       {"a", "b", "c"}, nullptr},
      {"an object triggering an earlier one changes places with it",
       [](ObjectTable& t) {
         for (const char* name : {"p0", "p1", "p2", "p3", "p4"}) Plain(t, name);
         // p5 triggers p2, so the two swap places while p3 and p4 stay where they are.
         AddTrigger(Plain(t, "p5"), Named(t, "p2"));
       },
       {"p0", "p1", "p5", "p3", "p4", "p2"}, nullptr},
      {"a chain triggering backwards is turned round",
       [](ObjectTable& t) {
         SOpObject* previous = Plain(t, "c0");
         for (const char* name : {"c1", "c2", "c3"}) {
           SOpObject* next = Plain(t, name);
           // Each object triggers the one built before it, so the whole chain has to be reversed.
           AddTrigger(next, previous);
           previous = next;
         }
       },
       {"c3", "c2", "c1", "c0"}, nullptr},
      {"value objects lose their gate and an if object stops triggering them",
       [](ObjectTable& t) {
         SOpObject* ifThen = AddObject(t, KindIfThen, "if_then", "b01");
         SOpObject* variable = AddObject(t, KindVariable, "v");
         SOpObject* sum = Plain(t, "sum");
         AddTrigger(ifThen, variable);
         AddTrigger(ifThen, sum);
         // The variable loses its gate and if_then no longer triggers it, while the sum keeps both
         // its gate and its trigger.
         variable->gate = sum->gate = ifThen;
       },
       {"if_then", "v", "sum"},
       [](const ObjectTable& t) {
         EXPECT_EQ(Named(t, "if_then")->triggers, (std::vector<SOpObject*>{Named(t, "sum")}));
         EXPECT_EQ(Named(t, "v")->gate, nullptr);
         EXPECT_EQ(Named(t, "sum")->gate, Named(t, "if_then"));
       }},
      {"afterc and delayc take the kinds of after and delay",
       [](ObjectTable& t) {
         AddObject(t, KindAfterC, "afterc");
         AddObject(t, KindDelayC, "delayc");
       },
       {"afterc", "delayc"},
       [](const ObjectTable& t) {
         EXPECT_EQ(Named(t, "afterc")->kind, KindAfter);
         EXPECT_EQ(Named(t, "delayc")->kind, KindDelay);
       }},
      {"the operands of a timer no longer re-evaluate it",
       [](ObjectTable& t) {
         // Triggers from the timer's operands to the timer are removed, and the minute's trigger
         // to "other" stays.
         SOpObject* hour = AddObject(t, KindConstant, "7", "u08");
         SOpObject* minute = AddObject(t, KindVariable, "m");
         SOpObject* timer = AddObject(t, KindTimeSwitch, "htime", "b01", {hour, minute});
         AddTrigger(hour, timer);
         AddTrigger(minute, timer);
         AddTrigger(minute, Plain(t, "other"));
       },
       {"7", "m", "htime", "other"},
       [](const ObjectTable& t) {
         EXPECT_TRUE(Named(t, "7")->triggers.empty());
         EXPECT_EQ(Named(t, "m")->triggers, (std::vector<SOpObject*>{Named(t, "other")}));
       }},
      {"a write stands directly before the last object it triggers and not at the end",
       [](ObjectTable& t) {
         SOpObject* write = AddObject(t, KindWrite, "write");
         Plain(t, "x1");
         SOpObject* x2 = Plain(t, "x2");
         Plain(t, "x3");
         SOpObject* x4 = Plain(t, "x4");
         Plain(t, "x5");
         // The write triggers x4 and x2, so it is placed directly before x4, the later of the two.
         AddTrigger(write, x4);
         AddTrigger(write, x2);
       },
       {"x1", "x2", "x3", "write", "x4", "x5"}, nullptr},
      {"display and writeflash go to the end, sendmail stays",
       [](ObjectTable& t) {
         // display and writeflash move to the end in their own order, while sendmail keeps its
         // place.
         AddObject(t, KindDisplay, "display");
         AddObject(t, KindSendMail, "sendmail");
         AddObject(t, KindWriteFlash, "writeflash");
         Plain(t, "last");
       },
       {"sendmail", "last", "display", "writeflash"}, nullptr},
      {"group addresses of the program stand directly behind the imported objects",
       [](ObjectTable& t) {
         AddObject(t, KindGroupAddress, "\"Imported-1/0/0\"", "b01");
         // The import ends after the first object, so the two program addresses move to positions
         // 1 and 2 and the import count becomes 3.
         CompileContext.objectCountAfterImport = 1;
         Plain(t, "a");
         AddObject(t, KindGroupAddress, "'1/2/3'u08", "u08");
         Plain(t, "b");
         AddObject(t, KindGroupAddress, "'1/2/4'u08", "u08");
         LateObjectsBegin = LateObjectsEnd = 5;
       },
       {"\"Imported-1/0/0\"", "'1/2/3'u08", "'1/2/4'u08", "a", "b"},
       [](const ObjectTable&) {
         EXPECT_EQ(CompileContext.objectCountAfterImport, 3);
         // Equal bounds move nothing and then name the import's end as it was.
         EXPECT_EQ(LateObjectsBegin, 1);
         EXPECT_EQ(LateObjectsEnd, 1);
       }},
      {"objects compiled after the web pages move up behind the imported objects",
       [](ObjectTable& t) {
         Plain(t, "imported");
         CompileContext.objectCountAfterImport = 1;
         Plain(t, "program1");
         Plain(t, "program2");
         Plain(t, "late1");
         Plain(t, "late2");
         // Late objects are positions 3 and 4, half-open; they move behind the imported object and
         // the bounds become 1 and 3.
         LateObjectsBegin = 3;
         LateObjectsEnd = 5;
       },
       {"imported", "late1", "late2", "program1", "program2"},
       [](const ObjectTable&) {
         EXPECT_EQ(LateObjectsBegin, 1);
         EXPECT_EQ(LateObjectsEnd, 3);
       }},
      {"raw telegrams stand directly behind the group addresses",
       [](ObjectTable& t) {
         Plain(t, "a");
         AddObject(t, KindEibTelegram, "eibtelegramm");
         // The group address comes first, then the telegram, then the plain object.
         AddObject(t, KindGroupAddress, "'1/2/3'u08", "u08");
       },
       {"'1/2/3'u08", "eibtelegramm", "a"}, nullptr},
      {"message outputs come last, behind the late objects",
       [](ObjectTable& t) {
         SOpObject* write = AddObject(t, KindWrite, "write");
         // The message output goes behind display, which itself already goes behind everything
         // else.
         AddTrigger(write, AddObject(t, KindMessageOutput, "write--MsgOut", "any", {write}));
         AddObject(t, KindDisplay, "display");
         Plain(t, "a");
       },
       {"write", "a", "display", "write--MsgOut"}, nullptr},
  };
  return cases;
}

TEST_F(Optimizer, RulesOneByOne) {
  for (const SOptimizerCase& c : OptimizerCases()) {
    SCOPED_TRACE(c.rule);
    // The global bounds and the table are reset for each case, since several rules read and change
    // them.
    ResetPassesState();
    table.clear();
    c.build(table);
    OptimizeObjectTable(table);
    EXPECT_EQ(NamesInOrder(table), c.expected);
    ExpectTableNumbered();
    if (c.check) c.check(table);
  }
}

TEST_F(Optimizer, ReversedTriggerChainIsPutInOrder) {
  // Each object triggers the one before it: the slowest case of the trigger
  // order, and it must still come out fully turned round.
  constexpr int Length = 300;
  std::vector<SOpObject*> built;
  for (int i = 0; i < Length; ++i) {
    SOpObject* object = Plain(table, "c" + std::to_string(i));
    if (!built.empty()) AddTrigger(object, built.back());
    built.push_back(object);
  }
  OptimizeObjectTable(table);
  // Position i holds built[Length - 1 - i]: with 300 objects, position 0 holds c299.
  for (int i = 0; i < Length; ++i) EXPECT_EQ(table[i], built[Length - 1 - i]);
}

}  // namespace
