// The branch rules on hand-built object graphs: the input walks, the calls a
// branch may not use, the branch actions and the else dependency.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "codegen/branch_rules.h"
#include "codegen/tree_compiler.h"
#include "codegen_fixture.h"
#include "diagnostics/exceptions.h"
#include "language/language_tables.h"

namespace {

int Id(const std::string& keyword) { return FunctionIds().at(keyword); }

// The objects the walks of the branch rules take up while `action` runs: work
// counted, not timed, so that a loaded machine cannot fail the bound.
template <typename Action>
std::size_t WalkSteps(Action action) {
  const std::size_t before = BranchRulesWalkSteps();
  action();
  return BranchRulesWalkSteps() - before;
}

class BranchRules : public CodeGeneratorTest {
 protected:
  SOpObject* Add(int kind, std::vector<SOpObject*> inputs = {}) {
    SOpObject* object = table[static_cast<std::size_t>(AppendNewObject(table))];
    object->kind = kind;
    object->inputs = inputs;
    return object;
  }
  // An if_then object that triggers the given statements.
  SOpObject* IfOver(std::vector<SOpObject*> statements) {
    SOpObject* ifObject = Add(KindIfThen, {Add(KindVariable)});
    ifObject->triggers = statements;
    return ifObject;
  }
  // A chain v(k+1) = v(k) + v(k): every object reads the one before twice, so the
  // number of paths doubles with each link.
  SOpObject* DoublingChain(int links, SOpObject* bottom) {
    SOpObject* current = bottom;
    for (int k = 0; k < links; ++k) current = Add(KindAdd, {current, current});
    return current;
  }
};


TEST_F(BranchRules, ContainsKindLooksAtTheObjectAndEverythingBelowIt) {
  SOpObject* eval = Add(Id("eval"));
  SOpObject* sum = Add(KindAdd, {Add(KindConstant), Add(KindMultiply, {Add(KindVariable), eval})});
  EXPECT_TRUE(ContainsKind(sum, Id("eval")));
  EXPECT_TRUE(ContainsKind(eval, Id("eval")));
  EXPECT_FALSE(ContainsKind(sum, Id("change")));
}

TEST_F(BranchRules, WalksEndOnInputCyclesAndShareWorkOnSharedInputs) {
  // a = write('1/2/3'u08, a): the variable reads itself through the call.
  SOpObject* variable = Add(KindVariable);
  SOpObject* write = Add(Id("write"), {Add(KindGroupAddress), variable});
  variable->inputs.push_back(write);
  EXPECT_FALSE(ContainsKind(variable, Id("eval")));
  std::vector<SOpObject*> found;
  WalkTreeForCalls(variable, Id("write"), found, nullptr);
  EXPECT_EQ(found, std::vector<SOpObject*>{write});

  SOpObject* top = DoublingChain(60, Add(Id("sendmail")));
  found.clear();
  const std::size_t steps = WalkSteps([&] {
    EXPECT_FALSE(ContainsKind(top, Id("eval")));
    WalkTreeForCalls(top, Id("sendmail"), found, nullptr);
  });
  // Two walks, each taking up every object once from each of its two readers.
  EXPECT_LE(steps, 8 * table.size());
  EXPECT_EQ(found.size(), 1u);
}

TEST_F(BranchRules, WalkTreeForCallsListsDepthFirstInInputOrderAndLeavesOutTheExcluded) {
  const int sendmail = Id("sendmail");
  SOpObject* deep = Add(sendmail);
  SOpObject* excluded = Add(sendmail);
  SOpObject* second = Add(sendmail);
  SOpObject* first = Add(sendmail, {Add(KindAdd, {deep})});
  SOpObject* root = Add(KindAdd, {first, excluded, second, deep});
  std::vector<SOpObject*> found;
  WalkTreeForCalls(root, sendmail, found, excluded);
  EXPECT_EQ(found, (std::vector<SOpObject*>{first, deep, second}));
}

TEST_F(BranchRules, AfterAndDelayAreRefusedOnlyAsOperandsOfABranchStatement) {
  struct SCase {
    const char* keyword;
    int error;
  };
  for (const SCase& c : {SCase{"after", 33}, SCase{"afterc", 33}, SCase{"delay", 46}, SCase{"delayc", 46}}) {
    SCOPED_TRACE(c.keyword);
    SOpObject* call = Add(Id(c.keyword));
    EXPECT_NO_THROW(CheckBranchRestrictions(IfOver({call})));
    SOpObject* assignment = Add(KindConditionalAssignment, {Add(KindVariable), Add(Id(c.keyword))});
    try {
      CheckBranchRestrictions(IfOver({Add(KindVariable), assignment}));
      ADD_FAILURE() << "accepted";
    } catch (const NMeldungen::CSyntaxError& error) {
      EXPECT_EQ(error.id, c.error);
    }
    // Deeper down they are allowed.
    SOpObject* nested = Add(KindConditionalAssignment, {Add(KindVariable), Add(KindAdd, {Add(Id(c.keyword))})});
    EXPECT_NO_THROW(CheckBranchRestrictions(IfOver({nested})));
  }
}

TEST_F(BranchRules, EvalIsRefusedAtAnyDepthOfABranchStatement) {
  const std::vector<SOpObject*> statements = {
      Add(Id("eval")),
      Add(KindConditionalAssignment, {Add(KindVariable), Add(KindAdd, {Add(KindConstant), Add(Id("eval"))})}),
  };
  for (SOpObject* statement : statements) {
    try {
      CheckBranchRestrictions(IfOver({Add(KindConditionalAssignment, {Add(KindVariable), Add(KindConstant)}),
                                      statement}));
      ADD_FAILURE() << "accepted";
    } catch (const NMeldungen::CSyntaxError& error) {
      EXPECT_EQ(error.id, 75);
      EXPECT_EQ(error.message, "Keine eval-Funktion im then/else Zweig ");
    }
  }
}

TEST_F(BranchRules, BranchActionsAreTriggeredByTheIfObjectFunctionByFunction) {
  SOpObject* random = Add(Id("random"));      // 85
  SOpObject* sendmail = Add(Id("sendmail"));  // 82
  SOpObject* ping = Add(Id("ping"));          // 142
  SOpObject* resolve = Add(Id("resolve"));    // 78
  SOpObject* direct = Add(KindConditionalAssignment, {Add(KindVariable), random});
  SOpObject* deep = Add(KindConditionalAssignment,
                        {Add(KindVariable), Add(KindAdd, {Add(KindMultiply, {ping, sendmail}), sendmail})});
  SOpObject* statementCall = Add(Id("resolve"), {resolve});
  SOpObject* nestedIf = Add(KindIfThen, {Add(Id("sendtcp"))});
  SOpObject* ifObject = IfOver({direct, deep, statementCall, nestedIf});
  AttachBranchActions(ifObject);
  EXPECT_EQ(ifObject->triggers, (std::vector<SOpObject*>{direct, deep, statementCall, nestedIf, resolve, sendmail,
                                                         random, ping}));
}

TEST_F(BranchRules, BranchActionsReachCallsBehindVariablesOnceAndTakeLongChainsFast) {
  SOpObject* sendmail = Add(Id("sendmail"));
  SOpObject* top = DoublingChain(60, Add(KindAdd, {sendmail}));
  SOpObject* ifObject = IfOver({Add(KindConditionalAssignment, {Add(KindVariable), top})});
  const std::size_t steps = WalkSteps([&] { AttachBranchActions(ifObject); });
  EXPECT_LE(steps, 8 * table.size());
  ASSERT_EQ(ifObject->triggers.size(), 2u);
  EXPECT_EQ(ifObject->triggers[1], sendmail);
}

TEST_F(BranchRules, ElseBranchMayNotDependOnEventFunctions) {
  for (const char* keyword : {"change", "event", "eventread", "eventresponse", "eventwrite"}) {
    SCOPED_TRACE(keyword);
    SOpObject* condition = Add(KindEqual, {Add(KindAdd, {Add(Id(keyword))}), Add(KindConstant)});
    SOpObject* elseObject = Add(KindIfElse, {condition});
    try {
      CheckElseDependency(elseObject);
      ADD_FAILURE() << "accepted";
    } catch (const NMeldungen::CSyntaxError& error) {
      EXPECT_EQ(error.id, 49);
      EXPECT_EQ(error.message,
                std::string("Else-Zweig darf nicht abhängig von folgender Funktion sein:\"") + keyword + "\"");
    }
  }
  // A cycle or a long chain in the condition ends quickly.
  SOpObject* variable = Add(KindVariable);
  variable->inputs.push_back(Add(Id("write"), {Add(KindGroupAddress), variable}));
  SOpObject* chained = DoublingChain(60, variable);
  // 2^60 paths lead down the chain; each of its objects is taken up a few times.
  const std::size_t steps = WalkSteps([&] { EXPECT_NO_THROW(CheckElseDependency(Add(KindIfElse, {chained}))); });
  EXPECT_LE(steps, 8 * table.size());
}

// The checks over long shared chains: every if reads the next link of one chain
// of variables, as a program that builds a value step by step and tests each
// step does. Each check must cost about the same however long the chain below
// it already is.
TEST_F(BranchRules, ChecksOverASharedChainDoNotWalkItAgainForEveryIf) {
  const int links = 4000;
  SOpObject* constant = Add(KindConstant);
  SOpObject* current = Add(KindVariable, {constant});
  const std::size_t steps = WalkSteps([&] {
    for (int i = 0; i < links; ++i) {
      current = Add(KindVariable, {Add(KindAdd, {current, constant})});
      SOpObject* ifObject = IfOver({Add(KindConditionalAssignment, {Add(KindVariable), Add(KindAdd, {current})})});
      CheckBranchRestrictions(ifObject);
      AttachBranchActions(ifObject);
      ASSERT_EQ(ifObject->triggers.size(), 1u);
      CheckElseDependency(Add(KindIfElse, {Add(KindGreater, {current, constant})}));
    }
  });
  // Some objects per link; walking the chain again for every if would take
  // about links * links / 2.
  EXPECT_LE(steps, 8 * table.size());
}

// What the checks remember of the kinds below an object must follow inputs that
// LinkObjects adds afterwards, as a variable used before its definition gets
// its value later: on random graphs with inputs added between the checks, every
// check gives what the plain walks give.
TEST_F(BranchRules, RememberedKindsFollowInputsAddedLater) {
  const std::vector<int> kinds = {KindAdd,        KindAdd,          KindVariable,    KindVariable, Id("random"),
                                  Id("sendmail"), Id("resolve"),    Id("ping"),      Id("eval"),   Id("change"),
                                  Id("event"),    Id("eventwrite"), Id("eventread"), KindConstant};
  const std::vector<int> branchActionIds = {Id("resolve"), Id("sendmail"), Id("random"), Id("ping")};
  unsigned state = 4711;
  const auto draw = [&](std::size_t below) {
    state = state * 1103515245u + 12345u;
    return static_cast<std::size_t>((state >> 16) % below);
  };
  for (int graph = 0; graph < 40; ++graph) {
    ResetCodeGeneratorForTest(table, PhaseProgram);
    std::vector<SOpObject*> objects;
    // Mostly plain objects, so that many checks pass and the later inputs matter.
    const auto addObject = [&] {
      const int kind = draw(4) == 0 ? kinds[draw(kinds.size())] : kinds[draw(4)];
      objects.push_back(Add(kind));
      return objects.back();
    };
    for (int i = 0; i < 30; ++i) {
      SOpObject* object = addObject();
      // Inputs among the earlier objects, a few to later ones (cycles too).
      for (std::size_t k = draw(3); k > 0 && objects.size() > 1; --k)
        object->inputs.push_back(objects[draw(objects.size())]);
    }
    for (int round = 0; round < 8; ++round) {
      SCOPED_TRACE("graph " + std::to_string(graph) + " round " + std::to_string(round));
      // Inputs added the way the compile adds them, to old objects and to new ones.
      for (int k = 0; k < 6; ++k) {
        SOpObject* parent = objects[draw(objects.size())];
        SOpObject* child = draw(3) == 0 ? addObject() : objects[draw(objects.size())];
        LinkObjects(table, table.PositionOf(child),
                    SCompileArgs::ForChild(parent->kind, table.PositionOf(parent), LinkAsInput, NoObjectIndex));
      }
      // The else dependency, by the plain walk: the first forbidden kind below.
      SOpObject* condition = objects[draw(objects.size())];
      std::string expectedKeyword;
      for (const char* keyword : {"change", "event", "eventread", "eventresponse", "eventwrite"})
        if (expectedKeyword.empty() && ContainsKind(condition, Id(keyword))) expectedKeyword = keyword;
      try {
        CheckElseDependency(Add(KindIfElse, {condition}));
        EXPECT_EQ(expectedKeyword, "");
      } catch (const NMeldungen::CSyntaxError& error) {
        EXPECT_EQ(error.message,
                  "Else-Zweig darf nicht abhängig von folgender Funktion sein:\"" + expectedKeyword + "\"");
      }
      // Eval in or under a statement, and the branch actions function by
      // function as the walks of WalkTreeForCalls list them.
      std::vector<SOpObject*> statements;
      for (std::size_t k = 1 + draw(3); k > 0; --k) statements.push_back(objects[draw(objects.size())]);
      SOpObject* ifObject = IfOver(statements);
      const bool eval = std::any_of(statements.begin(), statements.end(), [&](SOpObject* statement) {
        return ContainsKind(statement, Id("eval"));
      });
      std::vector<SOpObject*> expected = statements;
      for (const int id : branchActionIds) {
        std::vector<SOpObject*> found;
        for (SOpObject* statement : statements) {
          if (statement->kind == id) found.push_back(statement);
          for (SOpObject* input : statement->inputs) {
            if (input->kind == id && input != ifObject) found.push_back(input);
            for (SOpObject* inner : input->inputs) WalkTreeForCalls(inner, id, found, ifObject);
          }
        }
        for (SOpObject* call : found)
          if (std::find(expected.begin(), expected.end(), call) == expected.end()) expected.push_back(call);
      }
      try {
        CheckBranchRestrictions(ifObject);
        EXPECT_FALSE(eval);
      } catch (const NMeldungen::CSyntaxError& error) {
        EXPECT_TRUE(eval);
        EXPECT_EQ(error.id, 75);
      }
      AttachBranchActions(ifObject);
      EXPECT_EQ(ifObject->triggers, expected);
    }
  }
}

}  // namespace
