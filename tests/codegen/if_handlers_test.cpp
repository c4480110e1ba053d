// If statements and branch assignments compiled from program lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <list>
#include <string>
#include <vector>

#include "codegen/branch_rules.h"
#include "codegen/call_check.h"
#include "codegen/compile_driver.h"
#include "codegen/tree_compiler.h"
#include "codegen_fixture.h"
#include "diagnostics/exceptions.h"
#include "language/grammar.h"
#include "support/test_support.h"

namespace {

// Fixture that compiles program lines one at a time into the shared table. It can also compile a
// single statement tree directly, and it gives tests index lookups and an exact-once membership
// check over link lists.
class IfStatements : public CodeGeneratorTest {
 protected:
  // Compiles each line as a statement of the program.
  void Compile(std::vector<std::string> statements) {
    for (const std::string& statement : statements) {
      lines.push_back(statement);  // the tree points into its line
      const NVantoComp::SParseResult parsed = NVantoComp::ParseStatement(lines.back());
      // An ASSERT in a void helper only returns from Compile, so any later statements in the list
      // are skipped while the test body goes on.
      ASSERT_TRUE(parsed.full) << statement;
      // Goes through the driver as a whole statement, so diagnostics surface here as exceptions.
      // Callers catch them around Compile.
      CompileTree(parsed, table);
    }
  }
  // Compiles one statement and returns its text.
  std::string CompileText(const std::string& statement) {
    lines.push_back(statement);
    const NVantoComp::SParseResult parsed = NVantoComp::ParseStatement(lines.back());
    // Unlike Compile, this path bypasses the driver and does not check parsed.full. It adds object
    // 0 itself, and only while the table is still empty.
    if (table.empty()) DeclareVariable(AppendObjectZero(table), "0");
    return CompileNode(parsed.tree, table, SCompileArgs());
  }
  SOpObject* At(std::size_t index) { return table.at(index); }
  int Position(const SOpObject* object) { return table.PositionOf(object); }
  // Requires exactly one occurrence, so a link recorded twice fails the check as surely as a
  // missing one.
  static bool Has(const std::vector<SOpObject*>& list, const SOpObject* object) {
    return std::count(list.begin(), list.end(), object) == 1;
  }
  // A std::list never moves its elements on push_back, so parse trees that point into earlier
  // lines stay valid as more lines are added. A vector could reallocate and leave them dangling.
  std::list<std::string> lines;
};

TEST_F(IfStatements, SmallProgramGivesTheIfThenItsConditionAndTheSetObjectInOrder) {
  Compile({"taster = 0b01", "licht = 0b01", "if taster == 1b01 then licht = 1b01 endif"});
  // object 0, taster, its constant, licht, if_then, ==, 1b01, the set object
  ASSERT_EQ(table.size(), 8u);
  SOpObject* taster = At(1);
  SOpObject* licht = At(3);
  SOpObject* ifThen = At(4);
  SOpObject* equal = At(5);
  SOpObject* one = At(6);
  SOpObject* set = At(7);
  EXPECT_EQ(taster->name, "taster");
  EXPECT_EQ(At(2)->name, "0b01");
  EXPECT_EQ(licht->name, "licht");
  EXPECT_EQ(ifThen->kind, KindIfThen);
  EXPECT_EQ(ifThen->name, "if_then");
  EXPECT_EQ(ifThen->bitLen, NEibHelfer::BitLen1Bit);
  EXPECT_EQ(ifThen->calcType, NEibHelfer::CalcBit);
  EXPECT_TRUE(ifThen->bitLenFixed && ifThen->calcTypeFixed);
  // The if text starts with the if_then name, and each branch assignment carries a --Set suffix.
  // There is a trailing space after endif.
  EXPECT_EQ(ifThen->exprText, "if_then taster==1b01 then licht=1b01--Set endif ");
  EXPECT_EQ(equal->kind, KindEqual);
  EXPECT_EQ(one->name, "1b01");
  EXPECT_EQ(ifThen->inputs, std::vector<SOpObject*>{equal});
  EXPECT_TRUE(Has(equal->triggers, ifThen));
  EXPECT_TRUE(equal->usedAsCondition);
  EXPECT_EQ(set->kind, KindConditionalAssignment);
  EXPECT_EQ(set->name, "=");
  EXPECT_EQ(set->exprText, "licht=1b01--Set");
  // The set object's inputs are the target first, then the value. That order is also what
  // DumpObject prints after "in:".
  EXPECT_EQ(set->inputs, (std::vector<SOpObject*>{licht, one}));
  EXPECT_EQ(set->gate, ifThen);
  EXPECT_EQ(ifThen->triggers, std::vector<SOpObject*>{set});
  // Neither the target nor the value triggers the set object: the if object runs it.
  EXPECT_FALSE(Has(licht->triggers, set));
  EXPECT_FALSE(Has(one->triggers, set));
}

// The value a + 1 creates x, the add, a and 1 after the set object. The set object is then swapped
// to the end so that it follows everything its value needs.
TEST_F(IfStatements, SetObjectMovesBehindTheObjectsItsValueCreated) {
  Compile({"if c then x = a + 1 endif"});
  // if_then, c; the set object was created next, before x, a+1, a and 1, and
  // has taken the place of the last of them.
  ASSERT_EQ(table.size(), 8u);
  SOpObject* set = At(7);
  ASSERT_EQ(set->kind, KindConditionalAssignment);
  EXPECT_EQ(set->exprText, "x=a+1--Set");
  ASSERT_EQ(set->inputs.size(), 2u);
  EXPECT_EQ(set->inputs[0]->name, "x");
  EXPECT_EQ(set->inputs[1]->kind, KindAdd);
  // Indexes 3 to 6 hold the value's objects. None of them may still be a set object, so the set
  // object was moved to index 7 rather than copied there.
  for (std::size_t i = 3; i < 7; ++i) EXPECT_NE(At(i)->kind, KindConditionalAssignment);
  EXPECT_EQ(At(3)->name, "1");  // moved to where the set object was created
}

TEST_F(IfStatements, AnUngatedCallAsValueRunsTheSetObjectItself) {
  Compile({"if c then x = sendmail($to$, $subject$, $text$) endif"});
  SOpObject* ifThen = At(1);
  // The set object is the last in the table, and its second input is the sendmail call that forms
  // its value.
  SOpObject* set = At(table.size() - 1);
  ASSERT_EQ(set->kind, KindConditionalAssignment);
  SOpObject* sendmail = set->inputs.at(1);
  // With a call as the value, the set object has no gate. It is started by the call's trigger
  // instead, and the call itself is ungated as well.
  EXPECT_EQ(set->gate, nullptr);
  EXPECT_TRUE(Has(sendmail->triggers, set));
  EXPECT_EQ(sendmail->gate, nullptr);
  // The if object triggers the call directly.
  EXPECT_TRUE(Has(ifThen->triggers, sendmail));
}

TEST_F(IfStatements, BranchRulesApplyToCompiledBranches) {
  struct SCase {
    const char* statement;
    int error;  // 0: compiles
  };
  // A nonzero error is the id of the CSyntaxError the statement must throw. Any other exception
  // type escapes the catch and fails the test.
  const SCase cases[] = {
      {"if c then x = after(a, 10u16) endif", 33},
      {"if c then after(a, 10u16) endif", 0},
      {"if c then x = delay(a, 10u16) endif", 46},
      {"if c then x = 1 else x = eval($a$) + 1 endif", 75},
      {"if change(a) then x = 1 else x = 2 endif", 49},
      {"if change(a) then x = 1 endif", 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.statement);
    // Each case starts from an empty table, so objects from one statement cannot change the checks
    // on the next.
    ResetCodeGeneratorForTest(table, PhaseProgram);
    try {
      Compile({c.statement});
      // This line is reached only when Compile threw nothing, so it demands that no error was
      // expected.
      EXPECT_EQ(c.error, 0);
    } catch (const NMeldungen::CSyntaxError& error) {
      EXPECT_EQ(error.id, c.error) << error.message;
    }
  }
}

// A variable read by an earlier if gets its value only afterwards: a later if
// over it sees what the value brings, and the earlier one stays as it was.
TEST_F(IfStatements, ChecksSeeWhatAVariableGetsAfterAnEarlierIfReadIt) {
  struct SCase {
    std::vector<std::string> statements;
    int failing;  // index of the statement that fails, -1: all compile
    int error;
  };
  // In the first case, w only becomes dependent on change once x is defined. The if at index 3
  // then fails, while the if at index 1 that read w before stays accepted. The third case compiles
  // because no if comes after x is defined. The last case compiles because no if follows the eval.
  const SCase cases[] = {
      {{"w = x or c", "if c then g = w endif", "x = change(q)", "if w then z = 1 else z = 2 endif"}, 3, 49},
      {{"w = x or c", "v = w and d", "if v then g = 1 else g = 2 endif", "x = y", "if v then g = 1 else g = 2 endif",
        "y = event('1/2/3'b01)", "if v then g = 1 else g = 2 endif"},
       6,
       49},
      {{"if w then z = 1 else z = 2 endif", "w = x or c", "x = change(q)"}, -1, 0},
      {{"w = x + 1", "if c then k = w endif", "x = eval($1+2$)", "if c then k = w endif"}, 3, 75},
      {{"w = x + 1", "if c then k = 1 else k = w + 1 endif", "x = eval($1+2$)", "if c then k = 1 endif",
        "if c then k = 1 else k = w endif"},
       4,
       75},
      {{"w = x + 1", "if c then k = w endif", "x = eval($1+2$)"}, -1, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.statements.back());
    ResetCodeGeneratorForTest(table, PhaseProgram);
    int failing = -1;
    // The loop stops at the first statement that throws. If none throws, failing stays at -1.
    for (std::size_t i = 0; i < c.statements.size() && failing < 0; ++i) {
      try {
        Compile({c.statements[i]});
      } catch (const NMeldungen::CSyntaxError& error) {
        failing = static_cast<int>(i);
        EXPECT_EQ(error.id, c.error) << error.message;
      }
    }
    EXPECT_EQ(failing, c.failing);
  }
}

// random reaches w only through v and then x, after the first if was compiled. Three if objects
// result: one from the second statement, and an if_then and an if_else from the last.
TEST_F(IfStatements, BranchActionArrivingLaterIsTriggeredByTheLaterIfOnly) {
  Compile({"w = x + 1", "if c then y = w endif", "x = v * 2", "v = random(10u32)",
           "if c then y = w + 1 else z = w endif"});
  std::vector<SOpObject*> ifObjects;
  SOpObject* random = nullptr;
  for (SOpObject* object : table) {
    if (object->kind == KindIfThen || object->kind == KindIfElse) ifObjects.push_back(object);
    if (object->name == "random") random = object;
  }
  ASSERT_EQ(ifObjects.size(), 3u);
  ASSERT_NE(random, nullptr);
  EXPECT_FALSE(Has(ifObjects[0]->triggers, random));
  // The later if objects get random appended as their last trigger, while the earliest one never
  // gets it.
  EXPECT_EQ(ifObjects[1]->triggers.back(), random);
  EXPECT_EQ(ifObjects[2]->triggers.back(), random);
}

TEST_F(IfStatements, ElseDependencyErrorShowsTheIfElseText) {
  try {
    Compile({"if change(a) then x = 1 else x = 2 endif"});
    ADD_FAILURE() << "accepted";
  } catch (const NMeldungen::CSyntaxError& error) {
    // This is the same statement that gives error 49 in BranchRulesApplyToCompiledBranches. The
    // message names the function and quotes the if_else text.
    EXPECT_EQ(error.message,
              "Else-Zweig darf nicht abhängig von folgender Funktion sein:\"change\" in >if_else change(a)< ");
  }
}

TEST_F(IfStatements, InputCyclesAndLongChainsOfVariablesCompileQuickly) {
  // The arguments of write do not trigger the call, so a reads itself.
  Compile({"a = write('1/2/3'u08, a)", "if c then y = a else y = a + 1 endif"});
  // Every link doubles the paths down to v1.
  std::vector<std::string> chain = {"v1 = c + 1"};
  // Runs 29 times and builds v2 to v30, each reading the previous variable twice.
  for (int k = 1; k < 30; ++k)
    chain.push_back("v" + std::to_string(k + 1) + " = (v" + std::to_string(k) + " + 1) * (v" + std::to_string(k) +
                    " + 2)");
  // The walks over the objects (type checks, branch rules, trigger searches) each
  // take up an object a few times, not once for each of the 2^30 paths.
  const auto walkSteps = [] { return CallCheckSteps() + BranchRulesWalkSteps() + TriggerSearchSteps(); };
  // The step counters are cumulative, so only the difference between before and after is measured.
  const std::size_t before = walkSteps();
  for (const std::string& statement : chain) Compile({statement});
  Compile({"if v30 > 100 then y = v30 else z = sendmail($to$, $s$, v30) endif"});
  // The bound grows linearly with the final table size: at most eight walk steps per object.
  EXPECT_LE(walkSteps() - before, 8 * table.size());
}

// The else branch gets its own if_else object over the same condition object c, placed after the
// if_then.
TEST_F(IfStatements, ElseBranchCompilesTheConditionAgainUnderIfElse) {
  Compile({"c = 1", "if c then x = 1 else y = 2 endif"});
  SOpObject* c = At(1);
  std::vector<SOpObject*> ifObjects;
  for (SOpObject* object : table)
    if (object->kind == KindIfThen || object->kind == KindIfElse) ifObjects.push_back(object);
  ASSERT_EQ(ifObjects.size(), 2u);
  SOpObject* ifThen = ifObjects[0];
  SOpObject* ifElse = ifObjects[1];
  EXPECT_EQ(ifElse->kind, KindIfElse);
  EXPECT_EQ(ifElse->name, "if_else");
  EXPECT_LT(Position(ifThen), Position(ifElse));
  EXPECT_EQ(ifThen->inputs, std::vector<SOpObject*>{c});
  EXPECT_EQ(ifElse->inputs, std::vector<SOpObject*>{c});
  EXPECT_TRUE(Has(c->triggers, ifThen) && Has(c->triggers, ifElse));
  EXPECT_EQ(ifThen->exprText, "if_then c then x=1--Set endif ");
  // The if_else text keeps the word then before its branch, even though the branch comes from the
  // else part.
  EXPECT_EQ(ifElse->exprText, "if_else c then y=2--Set endif ");
  ASSERT_EQ(ifElse->triggers.size(), 1u);
  EXPECT_EQ(ifElse->triggers[0]->exprText, "y=2--Set");
  EXPECT_EQ(ifElse->triggers[0]->gate, ifElse);
}

TEST_F(IfStatements, StatementTextIsTheIfThenTextAlsoWithAnElseBranch) {
  // The returned text is the if_then text only, so the else branch does not appear in it.
  EXPECT_EQ(CompileText("if c then x = 1 else x = 2 endif"), "if_then c then x=1--Set endif ");
  // Several statements in one branch are joined by ';' in the text.
  EXPECT_EQ(CompileText("if c then x = 1; y = 2 endif"), "if_then c then x=1--Set;y=2--Set endif ");
}

TEST_F(IfStatements, NestedIfIsGatedByTheOuterAndItsConditionReadPassively) {
  Compile({"if a then if b then x = 1 endif endif"});
  SOpObject* outer = At(1);
  SOpObject* a = At(2);
  SOpObject* inner = At(3);
  SOpObject* b = At(4);
  ASSERT_EQ(inner->kind, KindIfThen);
  EXPECT_EQ(outer->inputs, std::vector<SOpObject*>{a});
  EXPECT_EQ(outer->triggers, std::vector<SOpObject*>{inner});
  EXPECT_EQ(inner->gate, outer);
  EXPECT_EQ(inner->inputs, std::vector<SOpObject*>{b});
  // The inner condition lists the inner if as a passive consumer, yet it still triggers it, as the
  // next check shows.
  EXPECT_EQ(b->passiveConsumers, std::vector<SOpObject*>{inner});
  EXPECT_TRUE(Has(b->triggers, inner));
  EXPECT_EQ(outer->exprText, "if_then a then if_then b then x=1--Set endif  endif ");
}

TEST_F(IfStatements, KeywordsInCapitalsEndTheRunWith51) {
  // The grammar takes the keywords in any case; only the lower-case ones are
  // found, and an else in capitals must not let the else-branch run as the
  // then-branch.
  struct SCase {
    const char* statement;
    const char* message;
  };
  const SCase cases[] = {
      {"if c THEN x = 1 endif", "Die Bedingung des if-Ausdrucks fehlt!"},
      {"if c then x = 1 ELSE x = 2 endif", "Keine Anweisung im then-Zweig vorhanden"},
      {"if c then x = 1 Else x = 2 endif", "Keine Anweisung im then-Zweig vorhanden"},
      {"if c then x = 1 ENDIF", "Keine Anweisung im then-Zweig vorhanden"},
  };
  // The death-test child redirects its console into this file. The parent reads the file after the
  // child has exited with code 51.
  const std::string console = ProcessTempPath("if_keyword_console");
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.statement);
    EXPECT_EXIT(
        {
          RedirectConsoleInto(console);
          Compile({c.statement});
        },
        ::testing::ExitedWithCode(51), "");
    // The report must contain the exact header, the indented message and the EC:51 line.
    EXPECT_NE(ReadFile(console).find(std::string("!! Anwendungsfehler !!\n  ") + c.message + "\n EC:51\n"),
              std::string::npos);
  }
  // Removes the console file once all cases have run.
  std::remove(console.c_str());
}

TEST_F(IfStatements, AnIdentifierSpelledElseIsAThenBranchNotAKeyword) {
  Compile({"if c then Else = 1 endif"});
  // The word Else in capitals, used as an identifier, becomes the assignment target inside the
  // then branch.
  EXPECT_EQ(At(table.size() - 1)->exprText, "Else=1--Set");
}

// The children here are c, then, x=1, else, y=2, endif and the comment. The search returns the
// child just before the keyword that matches.
TEST(FindChildByText, GivesTheChildBeforeTheKeywordPassingOverComments) {
  const std::string line = "if c then x = 1 else y = 2 endif /* endif */";
  const NVantoComp::SParseResult parsed = NVantoComp::ParseStatement(line);
  ASSERT_TRUE(parsed.full);
  const ParseTreeNode& ifNode = parsed.tree;
  ASSERT_EQ(ifNode.children.size(), 7u);  // c then x=1 else y=2 endif comment

  SFoundChild found;
  ASSERT_TRUE(FindChildByText(ifNode, "then", found));
  EXPECT_EQ(found.index, 0u);
  EXPECT_EQ(found.text, "c");
  EXPECT_EQ(found.tag, Identifier);

  found = SFoundChild();
  // Starting at index 2, the search finds endif at 5 and returns child 4, the assignment y=2.
  found.index = 2;
  ASSERT_TRUE(FindChildByText(ifNode, "endif", found));
  EXPECT_EQ(found.index, 4u);
  EXPECT_EQ(found.text, "=");
  EXPECT_EQ(found.tag, Assignment);

  // A match at the start position, a keyword in other letters and a comment's
  // text are no match.
  found = SFoundChild();
  // then sits at index 1, the start position itself, so it does not count as a match.
  found.index = 1;
  EXPECT_FALSE(FindChildByText(ifNode, "then", found));
  found = SFoundChild();
  EXPECT_FALSE(FindChildByText(ifNode, "ELSE", found));
  found = SFoundChild();
  EXPECT_FALSE(FindChildByText(ifNode, "", found));
}

TEST_F(IfStatements, CommentsAroundTheBranchesChangeNothing) {
  // Comments holding keyword text must not split the branches, so exactly two set objects with the
  // plain assignment texts result.
  Compile({"if c then /* then */ x = 1 else /* else */ x = 2 endif /* endif */"});
  std::vector<std::string> texts;
  for (SOpObject* object : table)
    if (object->kind == KindConditionalAssignment) texts.push_back(object->exprText);
  EXPECT_EQ(texts, (std::vector<std::string>{"x=1--Set", "x=2--Set"}));
}

TEST_F(IfStatements, BranchAssignmentWithAStrayChildIsRefusedWith5) {
  Compile({"c = 1"});
  lines.push_back("if c then x = 1 endif");
  NVantoComp::SParseResult parsed = NVantoComp::ParseStatement(lines.back());
  // Child 2 of the if node is the assignment x = 1. Appending a copy of its second child gives it
  // a child it should not have.
  ParseTreeNode& assignment = parsed.tree.children[2];
  assignment.children.push_back(assignment.children[1]);
  try {
    // Compiling the altered tree directly must end in syntax error 5 instead of a set object.
    CompileNode(parsed.tree, table, SCompileArgs());
    ADD_FAILURE() << "accepted";
  } catch (const NMeldungen::CSyntaxError& error) {
    EXPECT_EQ(error.id, 5);
  }
}

}  // namespace
