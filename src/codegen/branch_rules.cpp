#include "codegen/branch_rules.h"

#include <algorithm>
#include <string>
#include <unordered_set>

#include "codegen/tree_compiler.h"
#include "diagnostics/error_exits.h"
#include "diagnostics/error_numbers.h"
#include "diagnostics/exceptions.h"
#include "diagnostics/message_catalog.h"
#include "language/language_tables.h"

namespace {

// Function ids the branch rules name.
constexpr int ChangeFunctionId = 56;
constexpr int EventFunctionId = 60;
constexpr int DelayFunctionId = 79;
constexpr int EvalFunctionId = 125;
constexpr int AfterFunctionId = 136;
constexpr int EventReadFunctionId = 137;
constexpr int EventResponseFunctionId = 138;
constexpr int EventWriteFunctionId = 139;

// The functions an else-branch may not depend on, in the order they are tested:
// each fires once, when its event happens, so the negated condition would be
// met at every other moment.
constexpr int ElseForbiddenFunctionIds[] = {ChangeFunctionId, EventFunctionId, EventReadFunctionId,
                                            EventResponseFunctionId, EventWriteFunctionId};

using VisitedSet = std::unordered_set<const SOpObject*>;

// Whether `start` or an object reachable from it through inputs has `kind`,
// passing over the objects in `visited` and adding those it visits. When it
// returns false, nothing reachable from any visited object has the kind, so one
// set may serve several searches for the same kind.
bool ReachesKind(const SOpObject* start, int kind, VisitedSet& visited) {
  std::vector<const SOpObject*> pending{start};
  while (!pending.empty()) {
    const SOpObject* current = pending.back();
    pending.pop_back();
    if (!visited.insert(current).second) continue;
    if (current->kind == kind) return true;
    for (const SOpObject* input : current->inputs) pending.push_back(input);
  }
  return false;
}

bool AnyInputReachesKind(const SOpObject* object, int kind, VisitedSet& visited) {
  return std::any_of(object->inputs.begin(), object->inputs.end(),
                     [&](const SOpObject* input) { return ReachesKind(input, kind, visited); });
}

bool HasInputOfKind(const SOpObject* object, int firstKind, int secondKind) {
  return std::any_of(object->inputs.begin(), object->inputs.end(), [&](const SOpObject* input) {
    return input->kind == firstKind || input->kind == secondKind;
  });
}

// Depth first in input order from `start`, skipping what `walked` holds; calls
// `meet` for every object in the order the walk first reaches it.
template <typename Meet>
void WalkInputs(SOpObject* start, VisitedSet& walked, Meet meet) {
  std::vector<SOpObject*> pending{start};
  while (!pending.empty()) {
    SOpObject* current = pending.back();
    pending.pop_back();
    if (!walked.insert(current).second) continue;
    meet(current);
    for (auto input = current->inputs.rbegin(); input != current->inputs.rend(); ++input) pending.push_back(*input);
  }
}

bool IsIfObject(const SOpObject* object) { return object->kind == KindIfThen || object->kind == KindIfElse; }

}  // namespace

bool ContainsKind(const SOpObject* object, int kind) {
  VisitedSet visited;
  return ReachesKind(object, kind, visited);
}

void WalkTreeForCalls(SOpObject* object, int kind, std::vector<SOpObject*>& found, const SOpObject* excluded) {
  VisitedSet walked;
  WalkInputs(object, walked, [&](SOpObject* current) {
    if (current->kind == kind && current != excluded) found.push_back(current);
  });
}

void CheckBranchRestrictions(const SOpObject* ifObject) {
  // A search for eval that found nothing leaves nothing to find below the
  // objects it visited, so the statements share one set.
  VisitedSet searchedForEval;
  for (const SOpObject* statement : ifObject->triggers) {
    if (HasInputOfKind(statement, AfterFunctionId, KindAfterC))
      throw NMeldungen::CSyntaxError(TranslateParser("Keine after-Funktion im then/else Zweig "), AfterInBranchError);
    if (HasInputOfKind(statement, DelayFunctionId, KindDelayC))
      throw NMeldungen::CSyntaxError(TranslateParser("Keine delay-Funktion im then/else Zweig "), DelayInBranchError);
    if (statement->kind == EvalFunctionId || AnyInputReachesKind(statement, EvalFunctionId, searchedForEval))
      throw NMeldungen::CSyntaxError(TranslateParser("Keine eval-Funktion im then/else Zweig "), EvalInBranchError);
  }
}

void AttachBranchActions(SOpObject* ifObject) {
  // One walk over the branch finds the calls of every branch-action function in
  // the order the search of each function would meet them: a statement, then each
  // of its inputs followed by everything below that input.
  std::vector<SOpObject*> calls;
  VisitedSet listed;
  const auto meet = [&](SOpObject* object) {
    if (object != ifObject && IsMember(BranchTriggeredKinds(), object->kind) && listed.insert(object).second)
      calls.push_back(object);
  };
  VisitedSet walked;
  const std::vector<SOpObject*> statements = ifObject->triggers;
  for (SOpObject* statement : statements) {
    if (IsIfObject(statement)) continue;
    meet(statement);
    for (SOpObject* input : statement->inputs) {
      meet(input);
      for (SOpObject* inner : input->inputs) WalkInputs(inner, walked, meet);
    }
  }
  // Function by function in ascending id order, each in the order met.
  std::stable_sort(calls.begin(), calls.end(),
                   [](const SOpObject* a, const SOpObject* b) { return a->kind < b->kind; });
  for (SOpObject* call : calls) AddTrigger(ifObject, call);
}

void CheckElseDependency(const SOpObject* elseObject) {
  for (const int functionId : ElseForbiddenFunctionIds) {
    VisitedSet visited;
    if (elseObject->kind != functionId && !AnyInputReachesKind(elseObject, functionId, visited)) continue;
    const std::string keyword = FunctionKeywordOfId(functionId);
    if (keyword.empty()) InternalError(MissingKeywordError);
    throw NMeldungen::CSyntaxError(
        TranslateParser("Else-Zweig darf nicht abhängig von folgender Funktion sein:") + "\"" + keyword + "\"",
        ElseDependencyError);
  }
}
