#include "codegen/branch_rules.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string>
#include <unordered_set>

#include "codegen/tree_compiler.h"
#include "diagnostics/error_exits.h"
#include "diagnostics/error_numbers.h"
#include "diagnostics/exceptions.h"
#include "diagnostics/message_catalog.h"
#include "language/language_tables.h"

namespace {

// The functions an else-branch may not depend on, in the order they are tested:
// each fires once, when its event happens, so the negated condition would be
// met at every other moment.
constexpr int ElseForbiddenFunctionIds[] = {KindChange, KindEvent, KindEventRead, KindEventResponse, KindEventWrite};

using VisitedSet = std::unordered_set<const SOpObject*>;

// What an object knows of the kinds below it (SOpObject::kindsBelow): one bit
// for each function an else-branch may not depend on, in the order of
// ElseForbiddenFunctionIds, one for eval and one for all branch-action functions.
constexpr unsigned EvalBit = 1u << 5;
constexpr unsigned BranchActionBit = 1u << 6;

unsigned ElseForbiddenBit(std::size_t position) { return 1u << position; }

unsigned KindBits(int kind) {
  unsigned bits = IsMember(BranchTriggeredKinds(), kind) ? BranchActionBit : 0;
  if (kind == KindEval) bits |= EvalBit;
  for (std::size_t i = 0; i < std::size(ElseForbiddenFunctionIds); ++i)
    if (kind == ElseForbiddenFunctionIds[i]) bits |= ElseForbiddenBit(i);
  return bits;
}

// Objects that got inputs after the branch rules learned their kinds below.
std::vector<SOpObject*> objectsWithNewInputs;
std::vector<SOpObject*> readersToTell;

// Objects the walks below took from their pending lists since the last reset.
std::size_t walkSteps = 0;

// Adds `bits` to the kinds below `object` and to those of every object that
// reads it, directly or further up, as far as they are new there. A bit comes to
// an object once, so all the telling together stays within the bits times the
// input links.
void AddKindsBelow(SOpObject* object, unsigned bits) {
  if ((bits & ~object->kindsBelow) == 0) return;
  object->kindsBelow |= bits;
  readersToTell.assign(1, object);
  while (!readersToTell.empty()) {
    const SOpObject* current = readersToTell.back();
    readersToTell.pop_back();
    ++walkSteps;
    for (SOpObject* reader : current->inputReaders) {
      if ((current->kindsBelow & ~reader->kindsBelow) == 0) continue;
      reader->kindsBelow |= current->kindsBelow;
      readersToTell.push_back(reader);
    }
  }
}

// Learns the kinds below `start` and below every object under it not learned
// before. Each object is learned once; what it reads later comes in through
// TakeInNewInputs. Inputs may form cycles, which the telling of AddKindsBelow
// goes round until nothing is new.
void LearnKindsBelow(SOpObject* start) {
  if (start->kindsBelowKnown) return;
  start->kindsBelowKnown = true;
  std::vector<SOpObject*> learned;
  std::vector<SOpObject*> pending{start};
  while (!pending.empty()) {
    SOpObject* current = pending.back();
    pending.pop_back();
    ++walkSteps;
    learned.push_back(current);
    current->kindsBelow = KindBits(current->kind);
    current->inputsCounted = current->inputs.size();
    for (SOpObject* input : current->inputs) {
      input->inputReaders.push_back(current);
      if (input->kindsBelowKnown) continue;
      input->kindsBelowKnown = true;
      pending.push_back(input);
    }
  }
  // Mostly inputs before their readers, so that little is told twice.
  for (auto object = learned.rbegin(); object != learned.rend(); ++object)
    for (const SOpObject* input : (*object)->inputs) AddKindsBelow(*object, input->kindsBelow);
}

// Brings the kinds below up to date with the inputs added since the last look:
// a variable used before its definition gets its value afterwards.
void TakeInNewInputs() {
  std::vector<SOpObject*> grown;
  grown.swap(objectsWithNewInputs);
  for (SOpObject* object : grown) {
    for (std::size_t i = object->inputsCounted; i < object->inputs.size(); ++i) {
      SOpObject* input = object->inputs[i];
      input->inputReaders.push_back(object);
      LearnKindsBelow(input);
      AddKindsBelow(object, input->kindsBelow);
    }
    object->inputsCounted = object->inputs.size();
  }
}

// The kinds below `object`, learned where not known yet. Call TakeInNewInputs
// first.
unsigned KnownKindsBelow(SOpObject* object) {
  LearnKindsBelow(object);
  return object->kindsBelow;
}

// Whether `start` or an object reachable from it through inputs has `kind`,
// passing over the objects in `visited` and adding those it visits. When it
// returns false, nothing reachable from any visited object has the kind, so one
// set may serve several searches for the same kind. With a `bit` of
// kindsBelow it goes only where that bit is known below, which leaves out just
// objects without the kind under them.
bool ReachesKind(const SOpObject* start, int kind, VisitedSet& visited, unsigned bit = 0) {
  std::vector<const SOpObject*> pending{start};
  while (!pending.empty()) {
    const SOpObject* current = pending.back();
    pending.pop_back();
    ++walkSteps;
    if (bit != 0 && (current->kindsBelow & bit) == 0) continue;
    if (!visited.insert(current).second) continue;
    if (current->kind == kind) return true;
    for (const SOpObject* input : current->inputs) pending.push_back(input);
  }
  return false;
}

// Whether an input of `object` reaches `kind`; the inputs' kinds below must be
// known.
bool AnyInputReachesKind(const SOpObject* object, int kind, unsigned bit, VisitedSet& visited) {
  return std::any_of(object->inputs.begin(), object->inputs.end(),
                     [&](const SOpObject* input) { return ReachesKind(input, kind, visited, bit); });
}

bool HasInputOfKind(const SOpObject* object, int firstKind, int secondKind) {
  return std::any_of(object->inputs.begin(), object->inputs.end(), [&](const SOpObject* input) {
    return input->kind == firstKind || input->kind == secondKind;
  });
}

// Depth first in input order from `start`, skipping what `walked` holds; calls
// `meet` for every object in the order the walk first reaches it. With a `bit`
// of kindsBelow it leaves out the objects without that bit: what lies below
// them cannot be met, and the order of the rest stays the same.
template <typename Meet>
void WalkInputs(SOpObject* start, VisitedSet& walked, Meet meet, unsigned bit = 0) {
  std::vector<SOpObject*> pending{start};
  while (!pending.empty()) {
    SOpObject* current = pending.back();
    pending.pop_back();
    ++walkSteps;
    if (bit != 0 && (current->kindsBelow & bit) == 0) continue;
    if (!walked.insert(current).second) continue;
    meet(current);
    for (auto input = current->inputs.rbegin(); input != current->inputs.rend(); ++input) pending.push_back(*input);
  }
}

bool IsIfObject(const SOpObject* object) { return object->kind == KindIfThen || object->kind == KindIfElse; }

}  // namespace

void NoteInputAdded(SOpObject* object) {
  if (object->kindsBelowKnown) objectsWithNewInputs.push_back(object);
}

void ResetBranchRulesState() {
  objectsWithNewInputs.clear();
  readersToTell.clear();
  walkSteps = 0;
}

std::size_t BranchRulesWalkSteps() { return walkSteps; }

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
  TakeInNewInputs();
  // A search for eval that found nothing leaves nothing to find below the
  // objects it visited, so the statements share one set.
  VisitedSet searchedForEval;
  for (SOpObject* statement : ifObject->triggers) {
    if (HasInputOfKind(statement, KindAfter, KindAfterC))
      throw NMeldungen::CSyntaxError(TranslateParser("Keine after-Funktion im then/else Zweig "), AfterInBranchError);
    if (HasInputOfKind(statement, KindDelay, KindDelayC))
      throw NMeldungen::CSyntaxError(TranslateParser("Keine delay-Funktion im then/else Zweig "), DelayInBranchError);
    if ((KnownKindsBelow(statement) & EvalBit) == 0) continue;
    if (statement->kind == KindEval || AnyInputReachesKind(statement, KindEval, EvalBit, searchedForEval))
      throw NMeldungen::CSyntaxError(TranslateParser("Keine eval-Funktion im then/else Zweig "), EvalInBranchError);
  }
}

void AttachBranchActions(SOpObject* ifObject) {
  TakeInNewInputs();
  // One walk over the branch finds the calls of every branch-action function in
  // the order the search of each function would meet them: a statement, then each
  // of its inputs followed by everything below that input. It goes only where
  // such a call is known to lie below, so a branch over a long chain of
  // variables without any costs no walk down the chain.
  std::vector<SOpObject*> calls;
  VisitedSet listed;
  const auto meet = [&](SOpObject* object) {
    if (object != ifObject && IsMember(BranchTriggeredKinds(), object->kind) && listed.insert(object).second)
      calls.push_back(object);
  };
  VisitedSet walked;
  const std::vector<SOpObject*> statements = ifObject->triggers;
  for (SOpObject* statement : statements) {
    if (IsIfObject(statement) || (KnownKindsBelow(statement) & BranchActionBit) == 0) continue;
    meet(statement);
    for (SOpObject* input : statement->inputs) {
      if ((input->kindsBelow & BranchActionBit) == 0) continue;
      meet(input);
      for (SOpObject* inner : input->inputs) WalkInputs(inner, walked, meet, BranchActionBit);
    }
  }
  // Function by function in ascending id order, each in the order met.
  std::stable_sort(calls.begin(), calls.end(),
                   [](const SOpObject* a, const SOpObject* b) { return a->kind < b->kind; });
  for (SOpObject* call : calls) AddTrigger(ifObject, call);
}

void CheckElseDependency(const SOpObject* elseObject) {
  TakeInNewInputs();
  unsigned below = 0;
  for (SOpObject* input : elseObject->inputs) below |= KnownKindsBelow(input);
  for (std::size_t i = 0; i < std::size(ElseForbiddenFunctionIds); ++i) {
    const int functionId = ElseForbiddenFunctionIds[i];
    if (elseObject->kind != functionId) {
      if ((below & ElseForbiddenBit(i)) == 0) continue;
      VisitedSet visited;
      if (!AnyInputReachesKind(elseObject, functionId, ElseForbiddenBit(i), visited)) continue;
    }
    const std::string keyword = FunctionKeywordOfId(functionId);
    if (keyword.empty()) InternalError(MissingKeywordError);
    throw NMeldungen::CSyntaxError(
        TranslateParser("Else-Zweig darf nicht abhängig von folgender Funktion sein:") + "\"" + keyword + "\"",
        ElseDependencyError);
  }
}
