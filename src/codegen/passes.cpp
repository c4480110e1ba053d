#include "codegen/passes.h"

#include <algorithm>
#include <iostream>
#include <string>
#include <unordered_map>
#include <vector>

#include "codegen/call_check.h"
#include "diagnostics/error_exits.h"
#include "diagnostics/exceptions.h"
#include "diagnostics/message_catalog.h"
#include "driver/settings.h"
#include "language/compile_context.h"
#include "language/language_tables.h"

using NMeldungen::CRuntimeError;
using NMeldungen::CSyntaxError;

namespace {

constexpr int KindAfter = 136;
constexpr int KindDelay = 79;

using Positions = std::unordered_map<const SOpObject*, int>;

void NumberObjects(const ObjectTable& objects, Positions& positions) {
  positions.clear();
  for (std::size_t i = 0; i < objects.size(); ++i) positions[objects[i]] = static_cast<int>(i);
}

void NumberObjectIndexMap(const ObjectTable& objects) {
  for (std::size_t i = 0; i < objects.size(); ++i) ObjectIndexMap[objects[i]] = static_cast<int>(i);
}

void Exchange(ObjectTable& objects, Positions& positions, std::size_t a, std::size_t b) {
  std::swap(objects[a], objects[b]);
  positions[objects[a]] = static_cast<int>(a);
  positions[objects[b]] = static_cast<int>(b);
}

// The positions of the objects an object triggers: the smallest and the largest,
// -1 when none of them stands in the table.
void TriggerPositionRange(const SOpObject* object, const Positions& positions, int& smallest, int& largest) {
  smallest = -1;
  largest = -1;
  for (const SOpObject* trigger : object->triggers) {
    const auto found = positions.find(trigger);
    if (found == positions.end()) continue;
    if (smallest < 0 || found->second < smallest) smallest = found->second;
    largest = std::max(largest, found->second);
  }
}

void GiveTimersPublicKinds(ObjectTable& objects) {
  for (SOpObject* object : objects)
    if (object->kind == KindAfterC) object->kind = KindAfter;
  for (SOpObject* object : objects)
    if (object->kind == KindDelayC) object->kind = KindDelay;
}

// An object that triggers an object standing before it changes places with it;
// the scan goes on behind the new place. Repeats until no object triggers an
// earlier one. Relies on a trigger graph without cycles.
void PlaceTriggersFirst(ObjectTable& objects, Positions& positions) {
  std::size_t i = 0;
  while (i < objects.size()) {
    int smallest;
    int largest;
    TriggerPositionRange(objects[i], positions, smallest, largest);
    if (smallest >= 0 && static_cast<std::size_t>(smallest) < i) {
      Exchange(objects, positions, i, static_cast<std::size_t>(smallest));
      i = static_cast<std::size_t>(smallest) + 1;
    } else {
      ++i;
    }
  }
}

void RemoveTrigger(SOpObject* from, const SOpObject* trigger) {
  from->triggers.erase(std::remove(from->triggers.begin(), from->triggers.end(), trigger), from->triggers.end());
}

// Objects that their inputs need not re-evaluate are detached from them; late
// calls move up to stand directly before the last object they trigger.
void DetachAndDelay(ObjectTable& objects, Positions& positions) {
  for (std::size_t i = 0; i < objects.size(); ++i) {
    SOpObject* object = objects[i];
    if (IsMember(NoInputTriggerKinds(), object->kind)) {
      for (SOpObject* input : object->inputs) RemoveTrigger(input, object);
    } else if (IsMember(NoArgumentTriggerKinds(), object->kind) && !object->triggers.empty()) {
      int smallest;
      int largest;
      TriggerPositionRange(object, positions, smallest, largest);
      for (std::size_t j = i; static_cast<int>(j) < largest - 1; ++j) Exchange(objects, positions, j, j + 1);
    }
  }
}

int Clamp(int value, int low, int high) { return std::max(low, std::min(value, high)); }

// The objects compiled after the web pages move up behind the imported objects.
void MoveLateObjects(ObjectTable& objects, int importedCount) {
  const int size = static_cast<int>(objects.size());
  const int begin = Clamp(LateObjectsBegin, 0, size);
  const int end = Clamp(LateObjectsEnd, begin, size);
  const ObjectTable block(objects.begin() + begin, objects.begin() + end);
  objects.erase(objects.begin() + begin, objects.begin() + end);
  const int at = Clamp(importedCount, 0, static_cast<int>(objects.size()));
  objects.insert(objects.begin() + at, block.begin(), block.end());
  LateObjectsBegin = importedCount;
  LateObjectsEnd = importedCount + (end - begin);
}

template <typename Predicate>
std::size_t MoveToFront(ObjectTable& objects, std::size_t from, Predicate selected) {
  const auto begin = objects.begin() + static_cast<std::ptrdiff_t>(from);
  return static_cast<std::size_t>(std::stable_partition(begin, objects.end(), selected) - begin);
}

template <typename Predicate>
void MoveToEnd(ObjectTable& objects, Predicate selected) {
  std::stable_partition(objects.begin(), objects.end(), [&](const SOpObject* object) { return !selected(object); });
}

void RebuildObjectIndexMap(const ObjectTable& objects) {
  ObjectIndexMap.clear();
  NumberObjectIndexMap(objects);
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
  if (Settings.verbosity != 0)
    std::cout << TranslateGeneral("\n Der Op-Code für den Vanto wird optimiert ... ") << std::flush;
  Positions positions;
  NumberObjects(objects, positions);
  GiveTimersPublicKinds(objects);
  for (SOpObject* object : objects) PruneValueSourceArguments(*object);
  PlaceTriggersFirst(objects, positions);
  DetachAndDelay(objects, positions);

  int importedCount = CompileContext.objectCountAfterImport;
  MoveLateObjects(objects, importedCount);
  importedCount = Clamp(importedCount, 0, static_cast<int>(objects.size()));
  importedCount += static_cast<int>(MoveToFront(objects, static_cast<std::size_t>(importedCount),
                                                [](const SOpObject* object) { return object->kind == KindGroupAddress; }));
  CompileContext.objectCountAfterImport = importedCount;
  MoveToFront(objects, static_cast<std::size_t>(importedCount),
              [](const SOpObject* object) { return IsMember(TelegramKinds(), object->kind); });

  MoveToEnd(objects, IsLateObject);
  RebuildObjectIndexMap(objects);
  MoveToEnd(objects, [](const SOpObject* object) { return object->kind == KindMessageOutput; });
  RebuildObjectIndexMap(objects);
  if (Settings.verbosity != 0) std::cout << TranslateGeneral(" Fertig.") << LineEnd;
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
      if (object->inputs.empty()) InternalError(140);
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
  NumberObjectIndexMap(objects);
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

  objects.erase(std::remove_if(objects.begin(), objects.end(), IsAliasObject), objects.end());
  NumberObjectIndexMap(objects);
}
