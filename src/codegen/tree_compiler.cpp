#include "codegen/tree_compiler.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "codegen/node_handlers.h"
#include "diagnostics/error_exits.h"
#include "diagnostics/error_numbers.h"
#include "diagnostics/exceptions.h"
#include "diagnostics/message_catalog.h"
#include "language/language_tables.h"

namespace {

// Rule tag -> handler. Filled on first use by RegisterAllNodeHandlers.
std::unordered_map<int, NodeHandler>& HandlerTable() {
  static std::unordered_map<int, NodeHandler> handlers;
  return handlers;
}

void EnsureHandlersRegistered() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  RegisterAllNodeHandlers();
}

// Object -> table position, as last seen. Checked against the table on every
// lookup and rebuilt in one pass when it is stale.
std::unordered_map<const SOpObject*, int> positions;

void RebuildPositions(const ObjectTable& table) {
  positions.clear();
  positions.reserve(table.size());
  // The first occurrence wins, as a search from the front would find it.
  for (int i = static_cast<int>(table.size()) - 1; i >= 0; --i) positions[table[static_cast<std::size_t>(i)]] = i;
}

bool IsBlankText(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

template <typename Diagnostic>
void AppendContext(Diagnostic& error, const std::string& text) {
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
void AddNodeContext(NMeldungen::CRuntimeError& error, const std::string& text) { AppendContext(error, text); }
void AddNodeContext(NMeldungen::CWarnung& error, const std::string& text) { AppendContext(error, text); }

void RegisterNodeHandler(int ruleTag, NodeHandler handler) {
  // The handler files register first, so a registration made here replaces theirs.
  EnsureHandlersRegistered();
  HandlerTable()[ruleTag] = handler;
}

NodeHandler FindNodeHandler(int ruleTag) {
  EnsureHandlersRegistered();
  const auto found = HandlerTable().find(ruleTag);
  return found == HandlerTable().end() ? nullptr : found->second;
}

std::string CompileNode(const ParseTreeNode& node, ObjectTable& table, const SCompileArgs& args) {
  const CCompileLevel level;
  std::string text = NVantoComp::NodeText(node);
  const int tag = NVantoComp::NodeTag(node);
  if (tag == NoRule) {
    if (args.contextKind == KindUnset && IsBlankText(text)) return text;
    InternalError(UntaggedNodeError);
  }
  const NodeHandler handler = FindNodeHandler(tag);
  if (handler == nullptr) return text;
  try {
    handler(node, table, args, text);
  } catch (NMeldungen::CSyntaxError& error) {
    AddNodeContext(error, text);
    throw;
  } catch (NMeldungen::CRuntimeError& error) {
    AddNodeContext(error, text);
    throw;
  } catch (NMeldungen::CWarnung& error) {
    AddNodeContext(error, text);
    throw;
  }
  CountStatementText(text.size());
  return text;
}

int AppendNewObject(ObjectTable& table) {
  SOpObject* object = NewObject();
  table.push_back(object);
  const int index = static_cast<int>(table.size()) - 1;
  positions[object] = index;
  return index;
}

int ObjectPosition(const ObjectTable& table, const SOpObject* object) {
  auto found = positions.find(object);
  if (found != positions.end() && found->second < static_cast<int>(table.size()) &&
      table[static_cast<std::size_t>(found->second)] == object)
    return found->second;
  RebuildPositions(table);
  found = positions.find(object);
  return found == positions.end() ? NoObjectIndex : found->second;
}

void SwapObjects(ObjectTable& table, int first, int second) {
  std::swap(table[static_cast<std::size_t>(first)], table[static_cast<std::size_t>(second)]);
  positions[table[static_cast<std::size_t>(first)]] = first;
  positions[table[static_cast<std::size_t>(second)]] = second;
}

void LinkObjects(ObjectTable& table, int index, const SCompileArgs& args) {
  SOpObject* object = table[static_cast<std::size_t>(index)];
  SOpObject* parent = table[static_cast<std::size_t>(args.parentIndex)];
  if (args.addAsInput) parent->inputs.push_back(object);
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

void AddTrigger(SOpObject* object, SOpObject* dependent) {
  std::vector<SOpObject*>& triggers = object->triggers;
  if (std::find(triggers.begin(), triggers.end(), dependent) != triggers.end()) return;
  triggers.push_back(dependent);
  // Every link added while compiling passed this check, so the graph had no cycle
  // before; a cycle now runs through the new link, that is, `object` is reachable
  // from `dependent`. Searching from there keeps the walk to what lies behind
  // the new link.
  if (dependent == object || HasTriggerCycle(dependent, object)) {
    triggers.pop_back();
    throw NMeldungen::CWarnung(TranslateTypes("Rekursion"), VariableRecursionError);
  }
}

bool HasTriggerCycle(const SOpObject* object, const SOpObject* target) {
  std::unordered_set<const SOpObject*> visited;
  std::vector<const SOpObject*> pending{object};
  visited.insert(object);
  while (!pending.empty()) {
    const SOpObject* current = pending.back();
    pending.pop_back();
    for (const SOpObject* next : current->triggers) {
      if (next == target) return true;
      if (visited.insert(next).second) pending.push_back(next);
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
  positions.clear();
  ResetNameRegistryState();
  VariableValuesU08.clear();
  VariableValues16.clear();
  VariableValues32.clear();
  VariableValuesFloat.clear();
  VariableValueObjects.clear();
}
