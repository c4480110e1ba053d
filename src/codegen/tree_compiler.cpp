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

// Rule tag (or form key) -> handler; nullptr where none is registered. Filled on
// first use by RegisterAllNodeHandlers.
std::vector<NodeHandler>& HandlerTable() {
  static std::vector<NodeHandler> handlers;
  return handlers;
}

void EnsureHandlersRegistered() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  RegisterAllNodeHandlers();
}

// Object number -> table position, as last seen (NoObjectIndex where unknown).
// Checked against the table on every lookup and rebuilt in one pass when it is
// stale.
std::vector<int> positions;

bool HasNumber(const SOpObject* object) { return object->number >= 0; }

std::size_t Slot(const SOpObject* object) { return static_cast<std::size_t>(object->number); }

void RecordPosition(const SOpObject* object, int index) {
  if (!HasNumber(object)) return;
  if (Slot(object) >= positions.size())
    positions.resize(std::max(Slot(object) + 1, 2 * positions.size()), NoObjectIndex);
  positions[Slot(object)] = index;
}

void RebuildPositions(const ObjectTable& table) {
  std::fill(positions.begin(), positions.end(), NoObjectIndex);
  // The first occurrence wins, as a search from the front would find it.
  for (int i = static_cast<int>(table.size()) - 1; i >= 0; --i) RecordPosition(table[static_cast<std::size_t>(i)], i);
}

// The recorded position of the object when the table still holds it there.
bool KnownPosition(const ObjectTable& table, const SOpObject* object, int& index) {
  if (Slot(object) >= positions.size()) return false;
  index = positions[Slot(object)];
  return index != NoObjectIndex && index < static_cast<int>(table.size()) &&
         table[static_cast<std::size_t>(index)] == object;
}

bool IsBlankText(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

template <typename Diagnostic>
Diagnostic WithContext(const Diagnostic& error, const std::string& text) {
  if (text.empty()) return error;
  return Diagnostic(error.message + " in >" + text + "< ", error.id);
}

}  // namespace

void RegisterNodeHandler(int ruleTag, NodeHandler handler) {
  // The handler files register first, so a registration made here replaces theirs.
  EnsureHandlersRegistered();
  if (ruleTag < 0) return;
  std::vector<NodeHandler>& handlers = HandlerTable();
  if (static_cast<std::size_t>(ruleTag) >= handlers.size()) handlers.resize(static_cast<std::size_t>(ruleTag) + 1);
  handlers[static_cast<std::size_t>(ruleTag)] = handler;
}

NodeHandler FindNodeHandler(int ruleTag) {
  EnsureHandlersRegistered();
  const std::vector<NodeHandler>& handlers = HandlerTable();
  return ruleTag >= 0 && static_cast<std::size_t>(ruleTag) < handlers.size()
             ? handlers[static_cast<std::size_t>(ruleTag)]
             : nullptr;
}

std::string CompileNode(const ParseTreeNode& node, ObjectTable& table, const SCompileArgs& args) {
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
  } catch (const NMeldungen::CSyntaxError& error) {
    // The one syntax error that passes without node context.
    if (error.id == MissingEndifError) throw;
    throw WithContext(error, text);
  } catch (const NMeldungen::CRuntimeError& error) {
    throw WithContext(error, text);
  } catch (const NMeldungen::CWarnung& error) {
    throw WithContext(error, text);
  }
  return text;
}

int AppendNewObject(ObjectTable& table) {
  SOpObject* object = NewObject();
  table.push_back(object);
  const int index = static_cast<int>(table.size()) - 1;
  RecordPosition(object, index);
  return index;
}

int ObjectPosition(const ObjectTable& table, const SOpObject* object) {
  // Objects from outside the pool have no number; only tests make them.
  if (!HasNumber(object)) {
    const auto found = std::find(table.begin(), table.end(), object);
    return found == table.end() ? NoObjectIndex : static_cast<int>(found - table.begin());
  }
  int index = NoObjectIndex;
  if (KnownPosition(table, object, index)) return index;
  RebuildPositions(table);
  return KnownPosition(table, object, index) ? index : NoObjectIndex;
}

void SwapObjects(ObjectTable& table, int first, int second) {
  std::swap(table[static_cast<std::size_t>(first)], table[static_cast<std::size_t>(second)]);
  RecordPosition(table[static_cast<std::size_t>(first)], first);
  RecordPosition(table[static_cast<std::size_t>(second)], second);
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
