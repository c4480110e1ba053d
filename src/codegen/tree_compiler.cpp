#include "codegen/tree_compiler.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "codegen/branch_rules.h"
#include "diagnostics/error_exits.h"
#include "diagnostics/error_numbers.h"
#include "diagnostics/exceptions.h"
#include "diagnostics/message_catalog.h"
#include "language/language_tables.h"

namespace {

bool IsBlankText(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

void AppendContext(NMeldungen::CDiagnostic& error, const std::string& text) {
  if (text.empty()) return;
  error.message += " in >";
  error.message += text;
  error.message += "< ";
}

// The syntax errors that go up without the context of the nodes they leave:
// the missing "endif", and the limits, whose context would be as large as what
// they refuse.
bool PassesWithoutContext(const NMeldungen::CSyntaxError& error) {
  return error.id == MissingEndifError || error.id == ExpressionTooDeepError || error.id == StatementTooLargeError;
}

// How deep CompileNode is, and the text the statement it compiles has made.
std::size_t compileDepth = 0;
std::size_t statementText = 0;

// One level of CompileNode; the outermost begins a statement.
class CCompileLevel {
 public:
  CCompileLevel() {
    if (compileDepth >= MaxCompileDepth) RefuseTooDeepNesting();
    if (compileDepth == 0) statementText = 0;
    ++compileDepth;
  }
  ~CCompileLevel() { --compileDepth; }
  CCompileLevel(const CCompileLevel&) = delete;
  CCompileLevel& operator=(const CCompileLevel&) = delete;
};

}  // namespace

void CountStatementText(std::size_t length) {
  statementText += length;
  if (statementText > MaxStatementText) RefuseTooLargeStatement();
}

void RefuseTooDeepNesting() {
  static_assert(NVantoComp::MaxNestingLevels == 100, "the message names the limit");
  throw NMeldungen::CSyntaxError(TranslateParser("Ausdruck zu tief verschachtelt (mehr als 100 Ebenen)"),
                                 ExpressionTooDeepError);
}

void RefuseTooLargeStatement() {
  throw NMeldungen::CSyntaxError(
      TranslateParser("Anweisung zu groß: mehr Operanden oder Text, als der Vanto fassen kann"),
      StatementTooLargeError);
}

void AddNodeContext(NMeldungen::CSyntaxError& error, const std::string& text) {
  if (!PassesWithoutContext(error)) AppendContext(error, text);
}
void AddNodeContext(NMeldungen::CDiagnostic& error, const std::string& text) { AppendContext(error, text); }

std::string CompileNode(const ParseTreeNode& node, ObjectTable& table, const SCompileArgs& args) {
  const CCompileLevel level;
  std::string text = NVantoComp::NodeText(node);
  const int tag = NVantoComp::NodeTag(node);
  if (tag == NoRule) {
    if (args.contextKind == KindUnset && IsBlankText(text)) return text;
    InternalError(UntaggedNodeError);
  }
  const NodeHandler handler = FindNodeHandler(tag);
  if (handler == nullptr) InternalError(UnhandledRuleTagError);
  try {
    handler(node, table, args, text);
  } catch (NMeldungen::CSyntaxError& error) {
    // Apart: some syntax errors pass without context, as their own AddNodeContext knows.
    AddNodeContext(error, text);
    throw;
  } catch (NMeldungen::CDiagnostic& error) {
    AddNodeContext(error, text);
    throw;
  }
  CountStatementText(text.size());
  return text;
}

int AppendNewObject(ObjectTable& table) { return table.Append(NewObject()); }

void LinkObjects(ObjectTable& table, int index, const SCompileArgs& args) {
  SOpObject* object = table[static_cast<std::size_t>(index)];
  SOpObject* parent = table[static_cast<std::size_t>(args.parentIndex)];
  if (args.addAsInput) {
    parent->inputs.push_back(object);
    NoteInputAdded(parent);
  }
  if (args.gateIndex != NoObjectIndex && !IsMember(UngatedKinds(), object->kind) &&
      !IsMember(ValueSourceKinds(), object->kind)) {
    if (object->gate != nullptr) InternalError(SecondGateError);
    SOpObject* gate = table[static_cast<std::size_t>(args.gateIndex)];
    object->gate = gate;
    AddTrigger(gate, object);
  }
  if (args.triggersParent) AddTrigger(object, parent);
  if (args.passive && std::find(object->passiveConsumers.begin(), object->passiveConsumers.end(), parent) ==
                          object->passiveConsumers.end())
    object->passiveConsumers.push_back(parent);
  if (args.triggeredByParent) AddTrigger(parent, object);
}

namespace {

// Trigger lists from this length on get a hash set of their entries, so that the
// test for a dependent listed already is no scan of the list.
constexpr std::size_t LongTriggerListLength = 16;
// Object -> the entries of its long trigger list, kept by AddTrigger.
std::unordered_map<const SOpObject*, std::unordered_set<const SOpObject*>> longTriggerLists;

// Whether `dependent` is in the triggers of `object`. A list that grew long
// without AddTrigger (or was rewritten) has its set built anew.
bool IsListedTrigger(const SOpObject* object, const SOpObject* dependent) {
  const std::vector<SOpObject*>& triggers = object->triggers;
  if (triggers.size() < LongTriggerListLength)
    return std::find(triggers.begin(), triggers.end(), dependent) != triggers.end();
  std::unordered_set<const SOpObject*>& set = longTriggerLists[object];
  if (set.size() != triggers.size()) set = std::unordered_set<const SOpObject*>(triggers.begin(), triggers.end());
  return set.count(dependent) != 0;
}

// The trigger searches mark the objects they reach with the number of the
// search instead of collecting them in a set; the pending lists are kept
// between searches.
unsigned searchRound = 0;
std::vector<const SOpObject*> forwardPending;
// Objects and links the trigger searches took up since the last reset.
std::size_t triggerSearchSteps = 0;

// A search position: an object and the next of its links to follow.
struct SSearchStep {
  const SOpObject* object;
  std::size_t next;
};
std::vector<SSearchStep> forwardSteps;
std::vector<SSearchStep> backwardSteps;

// Follows the next unfollowed link of the search position at the top of
// `steps`: triggers forward, triggeredBy backward. Marks what it reaches for
// this side; true when that object carries the other side's mark.
bool FollowOneLink(std::vector<SSearchStep>& steps, bool forward, unsigned round) {
  SSearchStep& top = steps.back();
  const std::vector<SOpObject*>& links = forward ? top.object->triggers : top.object->triggeredBy;
  if (top.next == links.size()) {
    steps.pop_back();
    return false;
  }
  const SOpObject* reached = links[top.next++];
  unsigned& ownMark = forward ? reached->forwardSearchMark : reached->backwardSearchMark;
  const unsigned otherMark = forward ? reached->backwardSearchMark : reached->forwardSearchMark;
  if (otherMark == round) return true;
  if (ownMark != round) {
    ownMark = round;
    steps.push_back(SSearchStep{reached, 0});
  }
  return false;
}

// Whether `to` can be reached from `from` over trigger links. Searches forward
// from `from` and backward from `to` (over triggeredBy) by turns, one link at a
// time on the side that has followed fewer, and stops when the two meet or
// either side has nothing left: the work is bounded by twice the smaller side,
// so linking a new object to a large graph costs little in either direction.
bool TriggerPathExists(const SOpObject* from, const SOpObject* to) {
  if (from->triggers.empty() || to->triggeredBy.empty()) return false;
  const unsigned round = ++searchRound;
  from->forwardSearchMark = round;
  to->backwardSearchMark = round;
  forwardSteps.assign(1, SSearchStep{from, 0});
  backwardSteps.assign(1, SSearchStep{to, 0});
  std::size_t forwardFollowed = 0;
  std::size_t backwardFollowed = 0;
  while (!forwardSteps.empty() && !backwardSteps.empty()) {
    const bool forward = forwardFollowed <= backwardFollowed;
    ++(forward ? forwardFollowed : backwardFollowed);
    ++triggerSearchSteps;
    if (FollowOneLink(forward ? forwardSteps : backwardSteps, forward, round)) return true;
  }
  return false;
}

}  // namespace

void AddTrigger(SOpObject* object, SOpObject* dependent) {
  if (IsListedTrigger(object, dependent)) return;
  // Every link added while compiling passed this check, so the graph has no
  // cycle; the new link closes one exactly when `object` is reachable from
  // `dependent`.
  if (dependent == object || TriggerPathExists(dependent, object))
    throw NMeldungen::CWarnung(TranslateTypes("Rekursion"), VariableRecursionError);
  object->triggers.push_back(dependent);
  dependent->triggeredBy.push_back(object);
  if (object->triggers.size() <= LongTriggerListLength) return;
  const auto set = longTriggerLists.find(object);
  if (set != longTriggerLists.end()) set->second.insert(dependent);
}

bool HasTriggerCycle(const SOpObject* object, const SOpObject* target) {
  const unsigned round = ++searchRound;
  std::vector<const SOpObject*>& pending = forwardPending;
  pending.assign(1, object);
  object->forwardSearchMark = round;
  while (!pending.empty()) {
    const SOpObject* current = pending.back();
    pending.pop_back();
    ++triggerSearchSteps;
    for (const SOpObject* next : current->triggers) {
      if (next == target) return true;
      if (next->forwardSearchMark == round) continue;
      next->forwardSearchMark = round;
      pending.push_back(next);
    }
  }
  return false;
}

bool IsCommentNode(const ParseTreeNode& node) { return NVantoComp::NodeTag(node) == Comment; }

const ParseTreeNode* FirstNonCommentChild(const ParseTreeNode& node) {
  for (const ParseTreeNode& child : node.children)
    if (!IsCommentNode(child)) return &child;
  return nullptr;
}

bool FindChildByText(const ParseTreeNode& node, const std::string& keyword, SFoundChild& found) {
  for (std::size_t i = found.index; i < node.children.size(); ++i) {
    const ParseTreeNode& child = node.children[i];
    if (IsCommentNode(child) || NVantoComp::NodeText(child) != keyword) continue;
    if (i == found.index) return false;
    found.index = i - 1;
    found.text = NVantoComp::NodeText(node.children[i - 1]);
    found.tag = NVantoComp::NodeTag(node.children[i - 1]);
    return true;
  }
  return false;
}

const ParseTreeNode& OperandNode(const ParseTreeNode& node) {
  const ParseTreeNode* current = &node;
  while (NVantoComp::NodeTag(*current) == Primary) {
    const ParseTreeNode* inner = FirstNonCommentChild(*current);
    if (inner == nullptr) break;
    current = inner;
  }
  return *current;
}

void ResetTreeCompilerState() {
  longTriggerLists.clear();
  ResetBranchRulesState();
  ResetNameRegistryState();
  VariableValuesU08.clear();
  VariableValues16.clear();
  VariableValues32.clear();
  VariableValuesFloat.clear();
  VariableValueObjects.clear();
  triggerSearchSteps = 0;
}

std::size_t TriggerSearchSteps() { return triggerSearchSteps; }
