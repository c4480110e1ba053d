#include "codegen/passes.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iostream>
#include <limits>
#include <queue>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "codegen/call_check.h"
#include "diagnostics/console.h"
#include "diagnostics/error_exits.h"
#include "diagnostics/error_numbers.h"
#include "diagnostics/exceptions.h"
#include "diagnostics/message_catalog.h"
#include "language/compile_context.h"
#include "language/language_tables.h"
#include "program/options.h"

using NMeldungen::CRuntimeError;
using NMeldungen::CSyntaxError;

namespace {

void GiveTimersPublicKinds(ObjectTable& objects) {
  for (SOpObject* object : objects)
    if (object->kind == KindAfterC) object->kind = KindAfter;
  for (SOpObject* object : objects)
    if (object->kind == KindDelayC) object->kind = KindDelay;
}

bool IsDetachedKind(int kind) { return IsMember(NoInputTriggerKinds(), kind); }
bool IsDelayedKind(int kind) { return IsMember(NoArgumentTriggerKinds(), kind); }

// ------------------------------------------------ table with an object twice
//
// The plain scans over the numbered table. They serve only a table that holds
// some object twice (every compiled table holds each object once), where an
// object's number is one of its positions. An exchange gives both objects the
// numbers of their new places; merely swapping the two numbers would let the
// number of an object standing twice wander to a place it does not occupy,
// and the scan could then exchange for ever.

// The numbers of the objects an object triggers: the smallest and the largest,
// -1 when none of them is numbered.
void NumberedTriggerRange(const SOpObject* object, int& smallest, int& largest) {
  smallest = -1;
  largest = -1;
  for (const SOpObject* trigger : object->triggers) {
    const int index = trigger->tableIndex;
    if (index == NoTableIndex) continue;
    if (smallest < 0 || index < smallest) smallest = index;
    largest = std::max(largest, index);
  }
}

void PlaceTriggersFirstByScanning(ObjectTable& objects) {
  std::size_t i = 0;
  while (i < objects.size()) {
    int smallest;
    int largest;
    NumberedTriggerRange(objects[i], smallest, largest);
    if (smallest >= 0 && static_cast<std::size_t>(smallest) < i) {
      objects.Swap(i, static_cast<std::size_t>(smallest));
      i = static_cast<std::size_t>(smallest) + 1;
    } else {
      ++i;
    }
  }
}

void RemoveTrigger(SOpObject* from, const SOpObject* trigger) {
  from->triggers.erase(std::remove(from->triggers.begin(), from->triggers.end(), trigger), from->triggers.end());
}

void DetachAndDelayByScanning(ObjectTable& objects) {
  for (std::size_t i = 0; i < objects.size(); ++i) {
    SOpObject* object = objects[i];
    if (IsDetachedKind(object->kind)) {
      for (SOpObject* input : object->inputs) RemoveTrigger(input, object);
    } else if (IsDelayedKind(object->kind) && !object->triggers.empty()) {
      int smallest;
      int largest;
      NumberedTriggerRange(object, smallest, largest);
      for (std::size_t j = i; static_cast<int>(j) < largest - 1; ++j) objects.Swap(j, j + 1);
    }
  }
}

// ------------------------------------------------ table with each object once
//
// While the table is reordered, an object is known by its id: its position when
// the reordering begins. What it triggers and what triggers it are lists of ids
// (objects outside the table left out).
struct STriggerGraph {
  std::vector<SOpObject*> objects;  // by id
  std::vector<int> triggerStart;    // the triggers of id k: triggerIds[triggerStart[k] .. triggerStart[k + 1])
  std::vector<int> triggerIds;
  std::vector<int> triggeredByStart;
  std::vector<int> triggeredByIds;
};

// The id of an object of the numbered table; -1 for an object outside it.
int IdOf(const STriggerGraph& graph, const SOpObject* object) {
  const int index = object->tableIndex;
  if (index < 0 || static_cast<std::size_t>(index) >= graph.objects.size()) return -1;
  return graph.objects[static_cast<std::size_t>(index)] == object ? index : -1;
}

// False when some object stands twice in the numbered table.
bool EachObjectOnce(const ObjectTable& objects) {
  for (std::size_t i = 0; i < objects.size(); ++i)
    if (objects[i]->tableIndex != static_cast<int>(i)) return false;
  return true;
}

STriggerGraph TriggerGraphOf(const ObjectTable& objects) {
  STriggerGraph graph;
  graph.objects.assign(objects.begin(), objects.end());
  const std::size_t size = objects.size();
  graph.triggerStart.assign(size + 1, 0);
  std::vector<int> triggeredByCount(size + 1, 0);
  for (std::size_t id = 0; id < size; ++id) {
    graph.triggerStart[id] = static_cast<int>(graph.triggerIds.size());
    for (const SOpObject* trigger : objects[id]->triggers) {
      const int triggerId = IdOf(graph, trigger);
      if (triggerId < 0) continue;
      graph.triggerIds.push_back(triggerId);
      ++triggeredByCount[static_cast<std::size_t>(triggerId)];
    }
  }
  graph.triggerStart[size] = static_cast<int>(graph.triggerIds.size());
  graph.triggeredByStart.assign(size + 1, 0);
  for (std::size_t id = 0; id < size; ++id)
    graph.triggeredByStart[id + 1] = graph.triggeredByStart[id] + triggeredByCount[id];
  graph.triggeredByIds.resize(graph.triggerIds.size());
  std::vector<int> filled(graph.triggeredByStart.begin(), graph.triggeredByStart.end() - 1);
  for (std::size_t id = 0; id < size; ++id)
    for (int k = graph.triggerStart[id]; k < graph.triggerStart[id + 1]; ++k)
      graph.triggeredByIds[static_cast<std::size_t>(filled[static_cast<std::size_t>(graph.triggerIds[k])]++)] =
          static_cast<int>(id);
  return graph;
}

// An object that triggers an object standing before it changes places with the
// earliest of those, and the scan goes on directly behind that place; until no
// object triggers an earlier one. Relies on a trigger graph without cycles.
//
// Everything before the place the scan goes on from is in order: the object
// that went there triggers nothing before it, and what stands before it gained
// nothing earlier. So the scan always stops at the first out-of-order position.
// An exchange moves only its two objects, so only two kinds of position can
// newly be out of order: the one the later object went back to, and the
// positions between the two places whose objects trigger the object that came
// forward. Those positions wait in a queue; positions beyond every one looked at
// so far are taken in turn, because no exchange below them changes whether they
// are in order. Makes the same exchanges in the same order as scanning again
// after each one, without scanning again.
void PlaceTriggersFirst(const STriggerGraph& graph, std::vector<int>& at) {
  const int size = static_cast<int>(at.size());
  std::vector<int> position(at.size());
  for (int p = 0; p < size; ++p) position[static_cast<std::size_t>(at[static_cast<std::size_t>(p)])] = p;
  // The position of the earliest object the object at p triggers when that
  // stands before p; -1 when the object at p is in order.
  const auto earlierTrigger = [&](int p) {
    const std::size_t id = static_cast<std::size_t>(at[static_cast<std::size_t>(p)]);
    int earliest = p;
    for (int k = graph.triggerStart[id]; k < graph.triggerStart[id + 1]; ++k)
      earliest = std::min(earliest, position[static_cast<std::size_t>(graph.triggerIds[static_cast<std::size_t>(k)])]);
    return earliest < p ? earliest : -1;
  };
  std::priority_queue<int, std::vector<int>, std::greater<int>> waiting;
  std::vector<char> queued(at.size(), 0);  // each position waits once at most
  const auto enqueue = [&](int p) {
    if (queued[static_cast<std::size_t>(p)] != 0) return;
    queued[static_cast<std::size_t>(p)] = 1;
    waiting.push(p);
  };
  int lookedAt = -1;  // the furthest position looked at
  int scanFrom = 0;   // nothing before it is out of order
  for (;;) {
    int from = -1;
    int to = -1;
    while (to < 0 && !waiting.empty()) {
      from = waiting.top();
      waiting.pop();
      queued[static_cast<std::size_t>(from)] = 0;
      if (from >= scanFrom) to = earlierTrigger(from);
    }
    while (to < 0 && lookedAt + 1 < size) {
      from = ++lookedAt;
      to = earlierTrigger(from);
    }
    if (to < 0) break;
    const int forward = at[static_cast<std::size_t>(from)];
    std::swap(at[static_cast<std::size_t>(from)], at[static_cast<std::size_t>(to)]);
    position[static_cast<std::size_t>(forward)] = to;
    position[static_cast<std::size_t>(at[static_cast<std::size_t>(from)])] = from;
    scanFrom = to + 1;
    enqueue(from);
    const std::size_t id = static_cast<std::size_t>(forward);
    for (int k = graph.triggeredByStart[id]; k < graph.triggeredByStart[id + 1]; ++k) {
      const int between = position[static_cast<std::size_t>(graph.triggeredByIds[static_cast<std::size_t>(k)])];
      if (between > to && between < from) enqueue(between);
    }
  }
}

// The table as a linked list of ids whose labels grow along it: which of two
// objects stands later is one comparison, and moving an object in front of
// another takes a free label between its new neighbours. Where none is free,
// the objects behind the new place are relabelled evenly over the shortest span
// whose room exceeds the square of their number, which keeps the work per move
// logarithmic on average.
struct SOrderedList {
  std::vector<int> previous;
  std::vector<int> next;
  std::vector<std::uint64_t> label;
  int first = -1;
};

constexpr std::uint64_t LabelEnd = std::numeric_limits<std::uint64_t>::max();

SOrderedList OrderedListOf(const std::vector<int>& at) {
  SOrderedList list;
  const std::size_t size = at.size();
  list.previous.assign(size, -1);
  list.next.assign(size, -1);
  list.label.assign(size, 0);
  const std::uint64_t step = LabelEnd / (size + 1);
  for (std::size_t p = 0; p < size; ++p) {
    const std::size_t id = static_cast<std::size_t>(at[p]);
    list.previous[id] = p > 0 ? at[p - 1] : -1;
    list.next[id] = p + 1 < size ? at[p + 1] : -1;
    list.label[id] = step * (p + 1);
  }
  if (size > 0) list.first = at[0];
  return list;
}

// Spreads the labels of the objects from `from` to `to` (-1: to the end) evenly
// above `low`.
void Relabel(SOrderedList& list, int from, int to, std::uint64_t low, std::uint64_t step) {
  std::uint64_t label = low;
  for (int id = from; id >= 0; id = list.next[static_cast<std::size_t>(id)]) {
    label += step;
    list.label[static_cast<std::size_t>(id)] = label;
    if (id == to) break;
  }
}

void Unlink(SOrderedList& list, int id) {
  const int before = list.previous[static_cast<std::size_t>(id)];
  const int after = list.next[static_cast<std::size_t>(id)];
  if (before >= 0) list.next[static_cast<std::size_t>(before)] = after;
  else list.first = after;
  if (after >= 0) list.previous[static_cast<std::size_t>(after)] = before;
}

void InsertBefore(SOrderedList& list, int id, int successor) {
  const int predecessor = list.previous[static_cast<std::size_t>(successor)];
  list.previous[static_cast<std::size_t>(id)] = predecessor;
  list.next[static_cast<std::size_t>(id)] = successor;
  list.previous[static_cast<std::size_t>(successor)] = id;
  if (predecessor >= 0) list.next[static_cast<std::size_t>(predecessor)] = id;
  else list.first = id;

  const std::uint64_t low = predecessor >= 0 ? list.label[static_cast<std::size_t>(predecessor)] : 0;
  // Widen the span behind the predecessor until it has room for its objects.
  int last = id;
  std::uint64_t count = 1;
  std::uint64_t high = list.label[static_cast<std::size_t>(successor)];
  while (high - low <= count * count) {
    const int following = list.next[static_cast<std::size_t>(last)];
    if (following < 0) {
      high = LabelEnd;
      break;
    }
    last = following;
    ++count;
    const int beyond = list.next[static_cast<std::size_t>(last)];
    high = beyond >= 0 ? list.label[static_cast<std::size_t>(beyond)] : LabelEnd;
  }
  const std::uint64_t step = (high - low) / (count + 1);
  if (step > 0) {
    Relabel(list, id, last, low, step);
  } else {
    // Only when the labels of the whole list are used up.
    Relabel(list, list.first, -1, 0, LabelEnd / (list.label.size() + 1));
  }
}

// The object that the object `id` triggers and that stands last; -1 when it
// triggers none of the table.
int LastTrigger(const STriggerGraph& graph, const SOrderedList& list, int id) {
  int last = -1;
  const std::size_t from = static_cast<std::size_t>(id);
  for (int k = graph.triggerStart[from]; k < graph.triggerStart[from + 1]; ++k) {
    const int trigger = graph.triggerIds[static_cast<std::size_t>(k)];
    if (last < 0 || list.label[static_cast<std::size_t>(trigger)] > list.label[static_cast<std::size_t>(last)])
      last = trigger;
  }
  return last;
}

// Takes every detached object out of the trigger lists of its inputs (input,
// object pairs), each list in one pass, the other entries keeping their order.
void RemoveDetachedTriggers(const STriggerGraph& graph, std::vector<std::pair<SOpObject*, SOpObject*>>& removals) {
  std::sort(removals.begin(), removals.end(),
            [](const std::pair<SOpObject*, SOpObject*>& a, const std::pair<SOpObject*, SOpObject*>& b) {
              return std::less<SOpObject*>()(a.first, b.first);
            });
  std::vector<char> removed(graph.objects.size(), 0);
  for (std::size_t begin = 0; begin < removals.size();) {
    SOpObject* input = removals[begin].first;
    std::size_t end = begin;
    for (; end < removals.size() && removals[end].first == input; ++end)
      removed[static_cast<std::size_t>(IdOf(graph, removals[end].second))] = 1;
    auto& triggers = input->triggers;
    triggers.erase(std::remove_if(triggers.begin(), triggers.end(),
                                  [&](const SOpObject* trigger) {
                                    const int id = IdOf(graph, trigger);
                                    return id >= 0 && removed[static_cast<std::size_t>(id)] != 0;
                                  }),
                   triggers.end());
    for (std::size_t k = begin; k < end; ++k) removed[static_cast<std::size_t>(IdOf(graph, removals[k].second))] = 0;
    begin = end;
  }
}

// Objects that their inputs need not re-evaluate are detached from them; a late
// call moves up to stand directly before the last object it triggers, the
// objects between shifting one place towards the front. The scan goes on at the
// next position, so the object that shifted into the late call's place is not
// looked at.
//
// The trigger lists are cut only at the end. That changes no move: an object
// detached before a late call is looked at stood at an earlier place of the
// scan, so it stands before the late call, and an object the late call triggers
// that stands before it never decides where it goes.
void DetachAndDelay(const STriggerGraph& graph, std::vector<int>& at) {
  SOrderedList list = OrderedListOf(at);
  std::vector<std::pair<SOpObject*, SOpObject*>> removals;  // input, object
  int id = list.first;
  while (id >= 0) {
    const std::size_t index = static_cast<std::size_t>(id);
    SOpObject* object = graph.objects[index];
    if (IsDetachedKind(object->kind)) {
      for (SOpObject* input : object->inputs) removals.emplace_back(input, object);
    } else if (IsDelayedKind(object->kind)) {
      const int last = LastTrigger(graph, list, id);
      if (last >= 0 && list.label[static_cast<std::size_t>(last)] > list.label[index] && list.next[index] != last) {
        const int shifted = list.next[index];
        Unlink(list, id);
        InsertBefore(list, id, last);
        id = list.next[static_cast<std::size_t>(shifted)];
        continue;
      }
    }
    id = list.next[index];
  }
  std::size_t p = 0;
  for (int in = list.first; in >= 0; in = list.next[static_cast<std::size_t>(in)]) at[p++] = in;
  RemoveDetachedTriggers(graph, removals);
}

// Triggering objects before what they trigger, then detached and late objects.
void OrderByTriggers(ObjectTable& objects) {
  if (!EachObjectOnce(objects)) {
    PlaceTriggersFirstByScanning(objects);
    DetachAndDelayByScanning(objects);
    return;
  }
  const STriggerGraph graph = TriggerGraphOf(objects);
  std::vector<int> at(objects.size());
  for (std::size_t p = 0; p < at.size(); ++p) at[p] = static_cast<int>(p);
  PlaceTriggersFirst(graph, at);
  DetachAndDelay(graph, at);
  std::vector<SOpObject*>& list = objects.List();
  for (std::size_t p = 0; p < at.size(); ++p) list[p] = graph.objects[static_cast<std::size_t>(at[p])];
}

int Clamp(int value, int low, int high) { return std::max(low, std::min(value, high)); }

// The objects compiled after the web pages move up behind the imported objects.
void MoveLateObjects(ObjectTable& objects, int importedCount) {
  std::vector<SOpObject*>& list = objects.List();
  const int size = static_cast<int>(list.size());
  const int begin = Clamp(LateObjectsBegin, 0, size);
  const int end = Clamp(LateObjectsEnd, begin, size);
  const std::vector<SOpObject*> block(list.begin() + begin, list.begin() + end);
  list.erase(list.begin() + begin, list.begin() + end);
  const int at = Clamp(importedCount, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + at, block.begin(), block.end());
  LateObjectsBegin = importedCount;
  LateObjectsEnd = importedCount + (end - begin);
}

template <typename Predicate>
std::size_t MoveToFront(ObjectTable& objects, std::size_t from, Predicate selected) {
  std::vector<SOpObject*>& list = objects.List();
  const auto begin = list.begin() + static_cast<std::ptrdiff_t>(from);
  return static_cast<std::size_t>(std::stable_partition(begin, list.end(), selected) - begin);
}

template <typename Predicate>
void MoveToEnd(ObjectTable& objects, Predicate selected) {
  std::vector<SOpObject*>& list = objects.List();
  std::stable_partition(list.begin(), list.end(), [&](const SOpObject* object) { return !selected(object); });
}

bool IsLateObject(const SOpObject* object) {
  const int kind = object->kind;
  return IsMember(NoArgumentTriggerKinds(), kind) && !IsMember(BusMessageKinds(), kind) &&
         (!IsMember(UngatedKinds(), kind) || IsMember(FlashWriteKinds(), kind));
}

[[noreturn]] void ReportCheckError(const std::string& title, const char* lead, const std::string& message,
                                   int id) {
  std::cout << LineEnd << std::flush;
  std::cout << title << ":\n" << lead << message << " ! " << "\nID:" << id;
  ExitWithError(id);
}

// Ends the shared memory of a check pass however the pass is left.
struct SCheckPassScope {
  SCheckPassScope() { BeginCheckPass(); }
  ~SCheckPassScope() { EndCheckPass(); }
  SCheckPassScope(const SCheckPassScope&) = delete;
  SCheckPassScope& operator=(const SCheckPassScope&) = delete;
};

// The ends of alias chains found so far, by object number; nullptr where none is
// known yet. `onChain` marks the aliases of the chain being followed.
struct SFinalTargets {
  std::vector<SOpObject*> ends;
  std::vector<bool> onChain;
  std::vector<SOpObject*> chain;
};

std::size_t NumberOf(const SOpObject* object) { return static_cast<std::size_t>(object->number); }

// The object at the end of an alias chain; the object itself when it is no alias.
// A chain that runs in a circle ends where it closes.
SOpObject* FinalTargetOf(SOpObject* object, SFinalTargets& finals) {
  if (!IsAliasObject(object)) return object;
  if (finals.ends[NumberOf(object)] != nullptr) return finals.ends[NumberOf(object)];
  std::vector<SOpObject*>& chain = finals.chain;
  chain.clear();
  SOpObject* current = object;
  SOpObject* end = nullptr;
  while (end == nullptr) {
    if (!IsAliasObject(current) || finals.onChain[NumberOf(current)]) {
      end = current;
    } else if (finals.ends[NumberOf(current)] != nullptr) {
      end = finals.ends[NumberOf(current)];
    } else {
      finals.onChain[NumberOf(current)] = true;
      chain.push_back(current);
      current = current->aliasOf;
    }
  }
  for (SOpObject* alias : chain) {
    finals.ends[NumberOf(alias)] = end;
    finals.onChain[NumberOf(alias)] = false;
  }
  return end;
}

// What the aliases folded into one target hand over to it.
struct SFoldedInto {
  std::vector<SOpObject*> triggers;
  bool gateGiven = false;
  SOpObject* gate = nullptr;
};

}  // namespace

void PruneValueSourceArguments(SOpObject& object) {
  if (IsMember(ValueSourceKinds(), object.kind)) {
    object.gate = nullptr;
    return;
  }
  if (object.kind != KindIfThen && object.kind != KindIfElse) return;
  auto& triggers = object.triggers;
  triggers.erase(std::remove_if(triggers.begin(), triggers.end(),
                                [](const SOpObject* trigger) { return IsMember(ValueSourceKinds(), trigger->kind); }),
                 triggers.end());
}

void OptimizeObjectTable(ObjectTable& objects) {
  if (Console.verbosity != 0)
    std::cout << TranslateGeneral("\n Der Op-Code für den Vanto wird optimiert ... ") << std::flush;
  NumberTableObjects(objects);
  GiveTimersPublicKinds(objects);
  for (SOpObject* object : objects) PruneValueSourceArguments(*object);
  OrderByTriggers(objects);

  int importedCount = CompileContext.objectCountAfterImport;
  MoveLateObjects(objects, importedCount);
  importedCount = Clamp(importedCount, 0, static_cast<int>(objects.size()));
  importedCount += static_cast<int>(MoveToFront(objects, static_cast<std::size_t>(importedCount),
                                                [](const SOpObject* object) { return object->kind == KindGroupAddress; }));
  CompileContext.objectCountAfterImport = importedCount;
  MoveToFront(objects, static_cast<std::size_t>(importedCount),
              [](const SOpObject* object) { return IsMember(TelegramKinds(), object->kind); });

  MoveToEnd(objects, IsLateObject);
  ClearTableIndexes();
  NumberTableObjects(objects);
  // The same objects as numbered just now: numbering them again leaves no other numbered.
  MoveToEnd(objects, [](const SOpObject* object) { return object->kind == KindMessageOutput; });
  NumberTableObjects(objects);
  if (Console.verbosity != 0) std::cout << TranslateGeneral(" Fertig.") << LineEnd;
}

void CheckAllObjects(ObjectTable& objects) {
  SCheckPassScope pass;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    try {
      CheckFunctionCall(objects[i]);
    } catch (const CSyntaxError& error) {
      ReportCheckError(TranslateParser("Syntax-Fehler"), " ! ", error.message, error.id);
    } catch (const CRuntimeError& error) {
      ReportCheckError(TranslateParser("Laufzeitfehler"), "  ! ", error.message, error.id);
    }
  }
}

void ResolveObjectTypes(ObjectTable& objects) {
  using NEibHelfer::BitLen14Byte;
  using NEibHelfer::BitLen4Bit;
  for (SOpObject* object : objects) {
    if (object->calcType != 0) continue;
    if (object->kind == KindGroupAddress) {
      object->calcType = DefaultCalcType(object->bitLen);
    } else if (object->kind == KindInput) {
      if (object->inputs.empty()) InternalError(InputWithoutAddressObjectError);
      const SOpObject* address = object->inputs.front();
      object->bitLen = address->bitLen;
      // Bit-wide and short-text addresses always read with the default type of their width.
      const bool ownType = address->calcType != 0 && address->bitLen > BitLen4Bit && address->bitLen != BitLen14Byte;
      object->calcType = ownType ? address->calcType : DefaultCalcType(address->bitLen);
    }
  }
}

bool IsAliasObject(const SOpObject* object) { return object->aliasOf != nullptr; }

void MergeAliasObjects(ObjectTable& objects) {
  NumberTableObjects(objects);
  // Indexed by object number: every object involved comes from the pool.
  SFinalTargets finals;
  finals.ends.assign(ObjectPoolSize(), nullptr);
  finals.onChain.assign(ObjectPoolSize(), false);
  std::vector<int> foldedAt(ObjectPoolSize(), -1);  // the target's entry in `folded`; -1 without one
  std::vector<SFoldedInto> folded;
  const auto finalOf = [&](SOpObject* object) { return FinalTargetOf(object, finals); };

  // What each alias hands to the end of its chain, in table order: its triggers
  // (never the target itself) and its gate, the last alias's gate winning.
  for (SOpObject* alias : objects) {
    if (!IsAliasObject(alias)) continue;
    SOpObject* target = finalOf(alias);
    int& at = foldedAt[NumberOf(target)];
    if (at < 0) {
      at = static_cast<int>(folded.size());
      folded.emplace_back();
    }
    SFoldedInto& into = folded[static_cast<std::size_t>(at)];
    for (SOpObject* trigger : alias->triggers) {
      SOpObject* resolved = finalOf(trigger);
      if (resolved != target) into.triggers.push_back(resolved);
    }
    into.gateGiven = true;
    into.gate = alias->gate != nullptr ? finalOf(alias->gate) : nullptr;
  }

  // Every reference to an alias now names the end of its chain; a target drops
  // the aliases folded into it from its own triggers.
  for (SOpObject* object : objects) {
    if (IsAliasObject(object)) continue;
    std::vector<SOpObject*>& triggers = object->triggers;
    std::size_t kept = 0;
    for (SOpObject* trigger : triggers) {
      SOpObject* resolved = finalOf(trigger);
      if (resolved == object && trigger != object) continue;
      triggers[kept++] = resolved;
    }
    triggers.resize(kept);
    for (SOpObject*& input : object->inputs) input = finalOf(input);
    if (object->gate != nullptr) object->gate = finalOf(object->gate);
    const int at = foldedAt[NumberOf(object)];
    if (at >= 0) {
      const SFoldedInto& into = folded[static_cast<std::size_t>(at)];
      triggers.insert(triggers.end(), into.triggers.begin(), into.triggers.end());
      if (into.gateGiven) object->gate = into.gate;
    }
  }

  std::vector<SOpObject*>& list = objects.List();
  list.erase(std::remove_if(list.begin(), list.end(), IsAliasObject), list.end());
  NumberTableObjects(objects);
}

std::size_t CKeptObjectCount::Update(const ObjectTable& objects) {
  for (; entriesSeen_ < objects.size(); ++entriesSeen_)
    if (IsAliasObject(objects[entriesSeen_])) ++aliasesSeen_;
  return entriesSeen_ - aliasesSeen_;
}
