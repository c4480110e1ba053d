// The tree compiler frame: dispatch by rule tag, node context on diagnostics,
// linking of objects and the trigger graph.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "codegen/tree_compiler.h"
#include "codegen_fixture.h"
#include "diagnostics/exceptions.h"
#include "language/grammar.h"
#include "language/language_tables.h"

namespace {

using NVantoComp::ParseStatement;
using NVantoComp::SParseResult;

class TreeCompilerFrame : public CodeGeneratorTest {
 protected:
  SOpObject* Add(int kind = KindVariable) {
    const int index = AppendNewObject(table);
    table[static_cast<std::size_t>(index)]->kind = kind;
    return table[static_cast<std::size_t>(index)];
  }
  static bool Triggers(const SOpObject* a, const SOpObject* b) {
    return std::count(a->triggers.begin(), a->triggers.end(), b) == 1;
  }
};

// Replaces the handler of one tag while it lives.
class HandlerSwap {
 public:
  HandlerSwap(int tag, NodeHandler handler) : tag_(tag), saved_(ReplaceNodeHandlerForTest(tag, handler)) {}
  ~HandlerSwap() { ReplaceNodeHandlerForTest(tag_, saved_); }

 private:
  int tag_;
  NodeHandler saved_;
};

TEST_F(TreeCompilerFrame, AppendNewObjectAppendsConstructorValuesAndGivesTheIndex) {
  AppendObjectZero(table);
  const int index = AppendNewObject(table);
  EXPECT_EQ(index, 1);
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(table[1]->kind, KindUnset);
  EXPECT_EQ(table.PositionOf(table[1]), 1);
}

// Appending and exchanging keep every position right; an object the table does
// not hold has none, an object appended twice keeps its first place.
TEST_F(TreeCompilerFrame, ObjectPositionFollowsAppendsAndExchanges) {
  SOpObject* a = Add();
  SOpObject* b = NewObject();
  EXPECT_EQ(table.Append(b), 1);  // appended without AppendNewObject, as the ESF import does
  EXPECT_EQ(table.PositionOf(b), 1);
  EXPECT_EQ(b->tableIndex, 1);
  table.Swap(0, 1);
  EXPECT_EQ(table.PositionOf(a), 1);
  EXPECT_EQ(table.PositionOf(b), 0);
  EXPECT_EQ(a->tableIndex, 1);
  SOpObject outside;
  EXPECT_EQ(table.PositionOf(&outside), NoObjectIndex);
  outside.tableIndex = 0;  // a stale position names another object's place
  EXPECT_EQ(table.PositionOf(&outside), NoObjectIndex);
  EXPECT_EQ(table.Append(a), 2);
  EXPECT_EQ(table.PositionOf(a), 1);
  table.clear();
  EXPECT_EQ(table.PositionOf(a), NoObjectIndex);
  EXPECT_EQ(table.Append(a), 0);
  EXPECT_EQ(table.PositionOf(a), 0);
}

TEST_F(TreeCompilerFrame, ObjectsAreNumberedInTheOrderThePoolMadeThem) {
  SOpObject* a = Add();
  SOpObject* b = NewObject();
  SOpObject* c = Add();
  EXPECT_EQ(a->number, 0);
  EXPECT_EQ(b->number, 1);
  EXPECT_EQ(c->number, 2);
  EXPECT_EQ(ObjectPoolSize(), 3u);
  SOpObject outside;
  EXPECT_EQ(outside.number, -1);
}

// The passes reorder the list as a whole and number the table again: then
// every object is found at its new place and an object taken out is not.
TEST_F(TreeCompilerFrame, ObjectPositionAfterTheListIsReorderedAndNumbered) {
  SOpObject* a = Add();
  SOpObject* b = Add();
  SOpObject* c = Add();
  std::vector<SOpObject*>& list = table.List();
  list.erase(list.begin() + 1);
  list.insert(list.begin(), NewObject());
  NumberTableObjects(table);
  EXPECT_EQ(table.PositionOf(a), 1);
  EXPECT_EQ(table.PositionOf(c), 2);
  EXPECT_EQ(table.PositionOf(b), NoObjectIndex);
  EXPECT_EQ(table.PositionOf(table[0]), 0);
}

// Every rule tag has its handler; NoRule and numbers that are no rule tags
// have none, and a test can replace one entry and put it back.
TEST_F(TreeCompilerFrame, HandlersAreFoundByRuleTag) {
  const NodeHandler handler = [](const ParseTreeNode&, ObjectTable&, const SCompileArgs&, std::string& text) {
    text = "swapped";
  };
  for (int tag = IntegerLiteral; tag <= StringN; ++tag) EXPECT_NE(FindNodeHandler(tag), nullptr) << tag;
  EXPECT_EQ(FindNodeHandler(Identifier), FindNodeHandler(ReservedName));
  for (const int outside : {static_cast<int>(NoRule), -1, StringN + 1, 5000})
    EXPECT_EQ(FindNodeHandler(outside), nullptr) << outside;
  const NodeHandler identifier = FindNodeHandler(Identifier);
  {
    const HandlerSwap swap(Identifier, handler);
    EXPECT_EQ(FindNodeHandler(Identifier), handler);
    EXPECT_EQ(FindNodeHandler(ReservedName), identifier);
  }
  EXPECT_EQ(FindNodeHandler(Identifier), identifier);
  EXPECT_EQ(ReplaceNodeHandlerForTest(5000, handler), nullptr);
  EXPECT_EQ(FindNodeHandler(5000), nullptr);
}

// A name is looked up once: a known one gives its object wherever it stands, a
// new one is appended with its kind and type.
TEST_F(TreeCompilerFrame, NamedObjectsAreFoundOrAppended) {
  AppendObjectZero(table);
  const int first = NamedObjectIndex("5u16", table, KindConstant, "u16");
  EXPECT_EQ(first, 1);
  const SOpObject* constant = table[1];
  EXPECT_EQ(constant->name, "5u16");
  EXPECT_EQ(constant->kind, KindConstant);
  EXPECT_EQ(constant->bitLen, NEibHelfer::BitLen16Bit);
  EXPECT_EQ(constant->calcType, NEibHelfer::CalcUnsigned);
  const int variable = NamedObjectIndex("x", table, KindVariable, NoType);
  EXPECT_EQ(variable, 2);
  EXPECT_EQ(table[2]->kind, KindVariable);
  EXPECT_EQ(table[2]->bitLen, NEibHelfer::BitLenNone);
  table.Swap(1, 2);
  // Known names keep their kind and type, whatever the caller asks for.
  EXPECT_EQ(NamedObjectIndex("5u16", table, KindVariable, "f32"), 2);
  EXPECT_EQ(NamedObjectIndex("x", table, KindConstant, SDataType{NEibHelfer::BitLen8Bit, NEibHelfer::CalcSigned}), 1);
  EXPECT_EQ(table.size(), 3u);
  EXPECT_EQ(ParseImportedAddress("x", table), 1);
  EXPECT_EQ(table[1]->kind, KindVariable);
  EXPECT_EQ(table[2]->bitLen, NEibHelfer::BitLen16Bit);
}

TEST(TypeNamed, ReadsEveryTypeNameAsTheParsersDo) {
  for (int round = 0; round < 2; ++round) {
    for (const auto& entry : TypeRanges()) {
      const SDataType type = TypeNamed(entry.first);
      EXPECT_EQ(type.bitLen, ParseBitLen(entry.first)) << entry.first;
      EXPECT_EQ(type.calcType, ParseCalcType(entry.first)) << entry.first;
    }
  }
  EXPECT_EQ(TypeNamed("U08"), (SDataType{NEibHelfer::BitLen8Bit, NEibHelfer::CalcUnsigned}));
}

TEST_F(TreeCompilerFrame, AddTriggerListsADependentOnce) {
  SOpObject* a = Add();
  SOpObject* b = Add();
  AddTrigger(a, b);
  AddTrigger(a, b);
  EXPECT_EQ(a->triggers.size(), 1u);
}

TEST_F(TreeCompilerFrame, AddTriggerRefusesCyclesAndTakesTheEntryBack) {
  SOpObject* a = Add();
  SOpObject* b = Add();
  SOpObject* c = Add();
  EXPECT_THROW(AddTrigger(a, a), NMeldungen::CWarnung);
  EXPECT_TRUE(a->triggers.empty());
  AddTrigger(a, b);
  AddTrigger(b, c);
  try {
    AddTrigger(c, a);
    FAIL() << "no recursion reported";
  } catch (const NMeldungen::CWarnung& warning) {
    EXPECT_EQ(warning.id, 7);
    EXPECT_EQ(warning.message, "Rekursion");
  }
  EXPECT_TRUE(c->triggers.empty());
  EXPECT_TRUE(HasTriggerCycle(a, c));
  EXPECT_FALSE(HasTriggerCycle(c, a));
  EXPECT_FALSE(HasTriggerCycle(a, a));
}

// Chains of diamonds have 2^n paths; the search must visit each object once.
TEST_F(TreeCompilerFrame, CycleSearchOnDiamondChainsIsFast) {
  SOpObject* top = Add();
  SOpObject* previous = top;
  for (int i = 0; i < 60; ++i) {
    SOpObject* left = Add();
    SOpObject* right = Add();
    SOpObject* join = Add();
    AddTrigger(previous, left);
    AddTrigger(previous, right);
    AddTrigger(left, join);
    AddTrigger(right, join);
    previous = join;
  }
  SOpObject* unrelated = Add();
  const std::size_t before = TriggerSearchSteps();
  EXPECT_FALSE(HasTriggerCycle(top, unrelated));
  EXPECT_TRUE(HasTriggerCycle(top, previous));
  EXPECT_THROW(AddTrigger(previous, top), NMeldungen::CWarnung);
  // Three searches, each taking up an object or a link at most once.
  EXPECT_LE(TriggerSearchSteps() - before, 3 * 2 * table.size());
}

// AddTrigger against a plain model of the graph: random links among a few
// objects, each refused exactly when the dependent already reaches the object,
// and every list in the order of the accepted links. Long lists take the
// duplicate test through their hash set; refused and repeated links leave no
// trace in either.
TEST_F(TreeCompilerFrame, AddTriggerAgreesWithAPlainReachabilityModel) {
  const int count = 40;
  std::vector<SOpObject*> objects;
  for (int i = 0; i < count; ++i) objects.push_back(Add());
  std::vector<std::vector<int>> model(count);
  const auto reaches = [&](int from, int to) {
    std::vector<bool> seen(count, false);
    std::vector<int> pending{from};
    while (!pending.empty()) {
      const int current = pending.back();
      pending.pop_back();
      if (current == to) return true;
      for (int next : model[static_cast<std::size_t>(current)])
        if (!seen[static_cast<std::size_t>(next)]) {
          seen[static_cast<std::size_t>(next)] = true;
          pending.push_back(next);
        }
    }
    return false;
  };
  unsigned state = 12345;
  const auto draw = [&] {
    state = state * 1103515245u + 12345u;
    return static_cast<int>((state >> 16) % count);
  };
  int refused = 0;
  for (int step = 0; step < 3000; ++step) {
    // Links mostly from lower to higher numbers, so that the graph grows deep
    // and long lists occur before it is full.
    int object = draw();
    int dependent = draw();
    if (step % 4 != 0 && object > dependent) std::swap(object, dependent);
    std::vector<int>& list = model[static_cast<std::size_t>(object)];
    const bool listed = std::find(list.begin(), list.end(), dependent) != list.end();
    const bool cycle = !listed && reaches(dependent, object);
    SCOPED_TRACE(std::to_string(object) + " -> " + std::to_string(dependent));
    if (cycle) {
      ++refused;
      EXPECT_THROW(AddTrigger(objects[static_cast<std::size_t>(object)], objects[static_cast<std::size_t>(dependent)]),
                   NMeldungen::CWarnung);
    } else {
      AddTrigger(objects[static_cast<std::size_t>(object)], objects[static_cast<std::size_t>(dependent)]);
      if (!listed) list.push_back(dependent);
    }
  }
  EXPECT_GT(refused, 100);
  std::size_t longest = 0;
  for (int i = 0; i < count; ++i) {
    std::vector<SOpObject*> expected;
    for (int next : model[static_cast<std::size_t>(i)]) expected.push_back(objects[static_cast<std::size_t>(next)]);
    EXPECT_EQ(objects[static_cast<std::size_t>(i)]->triggers, expected) << i;
    longest = std::max(longest, expected.size());
  }
  EXPECT_GT(longest, 20u);
}

// The search runs from both ends and ends with the side that runs out first:
// linking a small piece of graph to any point of a long chain looks at a few
// objects only, whether the piece stands before the point or after it.
TEST_F(TreeCompilerFrame, CycleSearchStopsOnTheSmallerSide) {
  const std::size_t length = 10000;
  std::vector<SOpObject*> chain{Add()};
  for (std::size_t i = 1; i < length; ++i) {
    chain.push_back(Add());
    AddTrigger(chain[i - 1], chain[i]);
  }
  // The objects the latest search marked.
  const auto lastSearched = [&] {
    unsigned latest = 0;
    for (const SOpObject* object : table)
      latest = std::max({latest, object->forwardSearchMark, object->backwardSearchMark});
    return std::count_if(table.begin(), table.end(), [&](const SOpObject* object) {
      return object->forwardSearchMark == latest || object->backwardSearchMark == latest;
    });
  };
  std::vector<SOpObject*> tails;
  for (std::size_t i = 0; i < length; ++i) {
    SOpObject* head = Add();  // one object before it: the backward side is short
    AddTrigger(Add(), head);
    AddTrigger(head, chain[i]);
    if (i % 1000 == 500) {
      EXPECT_LE(lastSearched(), 8) << i;
    }
    SOpObject* tail = Add();  // one object after it: the forward side is short
    AddTrigger(tail, Add());
    AddTrigger(chain[i], tail);
    if (i % 1000 == 500) {
      EXPECT_LE(lastSearched(), 8) << i;
    }
    tails.push_back(tail);
  }
  // Cycles through the chain are found from either side.
  EXPECT_THROW(AddTrigger(tails[length - 1], chain[0]), NMeldungen::CWarnung);
  EXPECT_THROW(AddTrigger(chain[6], chain[3]), NMeldungen::CWarnung);
  EXPECT_THROW(AddTrigger(tails[3], chain[3]), NMeldungen::CWarnung);
  EXPECT_EQ(chain[6]->triggers, (std::vector<SOpObject*>{chain[7], tails[6]}));
  EXPECT_EQ(tails[3]->triggers.size(), 1u);
  AddTrigger(tails[3], chain[4]);
  EXPECT_EQ(tails[3]->triggers.size(), 2u);
}

TEST_F(TreeCompilerFrame, LinkObjectsFollowsTheFlags) {
  AppendObjectZero(table);
  SOpObject* parent = Add(KindAdd);
  SOpObject* gate = Add(KindIfThen);
  SOpObject* child = Add(KindAdd);
  SCompileArgs args = SCompileArgs::ForChild(KindAdd, 1, LinkAsInput | LinkTriggersParent, 2);
  args.passive = true;
  LinkObjects(table, 3, args);
  LinkObjects(table, 3, SCompileArgs::ForChild(KindAdd, 1, LinkNone, NoObjectIndex));
  args.gateIndex = NoObjectIndex;
  LinkObjects(table, 3, args);
  EXPECT_EQ(parent->inputs, (std::vector<SOpObject*>{child, child}));
  EXPECT_EQ(child->gate, gate);
  EXPECT_TRUE(Triggers(gate, child));
  EXPECT_TRUE(Triggers(child, parent));
  EXPECT_EQ(child->passiveConsumers, std::vector<SOpObject*>{parent});
  EXPECT_FALSE(Triggers(parent, child));
}

TEST_F(TreeCompilerFrame, LinkObjectsGivesNoGateToUngatedCallsAndValues) {
  AppendObjectZero(table);
  Add(KindIfThen);
  // sendmail: a call that never waits for its branch
  for (int kind : {KindSendMail, KindConstant, KindVariable}) {
    SOpObject* child = Add(kind);
    LinkObjects(table, static_cast<int>(table.size()) - 1,
                SCompileArgs::ForChild(KindIfThen, 1, LinkTriggeredByParent, 1));
    EXPECT_EQ(child->gate, nullptr) << kind;
    EXPECT_TRUE(Triggers(table[1], child)) << kind;  // by the parent, not by the gate rule
  }
}

TEST_F(TreeCompilerFrame, LinkObjectsStopsAtTheStepThatCloses) {
  AppendObjectZero(table);
  SOpObject* parent = Add(KindAdd);
  SOpObject* child = Add(KindAdd);
  AddTrigger(parent, child);
  SCompileArgs args =
      SCompileArgs::ForChild(KindAdd, 1, LinkAsInput | LinkTriggersParent | LinkTriggeredByParent, NoObjectIndex);
  args.passive = true;
  EXPECT_THROW(LinkObjects(table, 2, args), NMeldungen::CWarnung);
  EXPECT_EQ(parent->inputs.size(), 1u);   // done before the throwing step
  EXPECT_TRUE(child->triggers.empty());   // the throwing step took its entry back
  EXPECT_TRUE(child->passiveConsumers.empty());  // later steps skipped
}

TEST_F(TreeCompilerFrame, SecondGateIsAnInternalError) {
  AppendObjectZero(table);
  Add(KindIfThen);
  Add(KindAdd);
  const SCompileArgs gated = SCompileArgs::ForChild(KindIfThen, 1, LinkNone, 1);
  LinkObjects(table, 2, gated);
  EXPECT_EXIT(LinkObjects(table, 2, gated), ::testing::ExitedWithCode(138), "");
}

// A handler for the identifier tag that throws a diagnostic of the given kind.
template <typename Diagnostic, int Id>
void Throwing(const ParseTreeNode&, ObjectTable&, const SCompileArgs&, std::string& text) {
  text = "seen";
  throw Diagnostic("Fehler", Id);
}

void Rename(const ParseTreeNode& node, ObjectTable& table, const SCompileArgs& args, std::string& text) {
  text = "<" + text + ">";
  for (const ParseTreeNode& child : node.children) text += CompileNode(child, table, args);
}

TEST_F(TreeCompilerFrame, DiagnosticsCollectTheTextOfEveryLevel) {
  const std::string line = "a=b";
  const SParseResult parsed = ParseStatement(line);
  ASSERT_TRUE(parsed.full);
  HandlerSwap assignment(Assignment, Rename);
  {
    HandlerSwap name(Identifier, Throwing<NMeldungen::CRuntimeError, 16>);
    try {
      CompileNode(parsed.tree, table, SCompileArgs());
      FAIL() << "nothing thrown";
    } catch (const NMeldungen::CRuntimeError& error) {
      EXPECT_EQ(error.id, 16);
      EXPECT_EQ(error.message, "Fehler in >seen<  in ><=>< ");
    }
  }
  {
    HandlerSwap name(Identifier, Throwing<NMeldungen::CSyntaxError, 51>);
    try {
      CompileNode(parsed.tree, table, SCompileArgs());
      FAIL() << "nothing thrown";
    } catch (const NMeldungen::CSyntaxError& error) {
      EXPECT_EQ(error.message, "Fehler");
    }
  }
  {
    HandlerSwap name(Identifier, Throwing<NMeldungen::CWarnung, 7>);
    EXPECT_THROW(CompileNode(parsed.tree, table, SCompileArgs()), NMeldungen::CWarnung);
  }
}

// Blank lines and comments create nothing and keep their text.
TEST_F(TreeCompilerFrame, BlankLinesAndCommentsCreateNothing) {
  const std::string blankLine = "   ";  // nodes refer to the line's characters
  const SParseResult blank = ParseStatement(blankLine);
  EXPECT_EQ(CompileNode(blank.tree, table, SCompileArgs()), "");
  const std::string commentLine = "/* nur ein Kommentar */";
  const SParseResult comment = ParseStatement(commentLine);
  ASSERT_TRUE(comment.full);
  EXPECT_EQ(CompileNode(comment.tree, table, SCompileArgs()), "");
  EXPECT_TRUE(table.empty());
}

// A node whose tag has no handler is never passed over in silence.
TEST_F(TreeCompilerFrame, TagWithoutHandlerIsAnInternalError) {
  const std::string line = "a=b";
  const SParseResult parsed = ParseStatement(line);
  ASSERT_TRUE(parsed.full);
  HandlerSwap assignment(Assignment, nullptr);
  EXPECT_EXIT(CompileNode(parsed.tree, table, SCompileArgs()), ::testing::ExitedWithCode(125), "");
}

TEST_F(TreeCompilerFrame, UntaggedNodeInsideAStatementIsAnInternalError) {
  const std::string line = "{a=1}";
  const SParseResult parsed = ParseStatement(line);
  ASSERT_TRUE(parsed.full);
  ASSERT_EQ(NVantoComp::NodeTag(parsed.tree.children.front()), NoRule);
  EXPECT_EXIT(CompileNode(parsed.tree.children.front(), table, SCompileArgs().WithContext(KindVariable)),
              ::testing::ExitedWithCode(127), "");
}

TEST_F(TreeCompilerFrame, OperandNodeLooksThroughCommentWrappers) {
  const std::string line = "x = /*c*/ a";
  const SParseResult parsed = ParseStatement(line);
  ASSERT_TRUE(parsed.full);
  const ParseTreeNode& value = parsed.tree.children[1];
  ASSERT_EQ(NVantoComp::NodeTag(value), Primary);
  EXPECT_EQ(NVantoComp::NodeText(OperandNode(value)), "a");
  EXPECT_EQ(&OperandNode(parsed.tree.children[0]), &parsed.tree.children[0]);
}

}  // namespace
