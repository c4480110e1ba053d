// The optimiser against the plain way of ordering a table: every position
// scanned in turn, the scan started again behind each exchange, a late call
// walked to its place one exchange at a time, positions kept in a map. The
// optimiser reaches the same order without scanning again; these tests hold it
// to exactly the result of the plain scans, on every small table and on many
// random large ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "codegen/object_builder.h"
#include "codegen/passes.h"
#include "diagnostics/console.h"
#include "language/language_tables.h"

namespace {

// ---------------------------------------------------------------- plain scans

// The model reorders a list of its own, numbered in a map.
using PlainTable = std::vector<SOpObject*>;
using PlainIndex = std::map<const SOpObject*, int>;

void NumberPlainly(const PlainTable& table, PlainIndex& index) {
  index.clear();
  for (std::size_t i = 0; i < table.size(); ++i) index[table[i]] = static_cast<int>(i);
}

// Exchanges two places of the table; both objects are numbered with their new
// places. For a table that holds each object once this is exchanging their two
// numbers; where an object stands twice, exchanging the numbers can make the
// scan exchange for ever, numbering the new places cannot.
void ExchangePlainly(PlainTable& table, PlainIndex& index, std::size_t a, std::size_t b) {
  std::swap(table[a], table[b]);
  index[table[a]] = static_cast<int>(a);
  index[table[b]] = static_cast<int>(b);
}

// The smallest and the largest number among the objects an object triggers,
// objects without a number left out; -1 when there is none.
void TriggerNumberRange(const SOpObject* object, const PlainIndex& index, int& smallest, int& largest) {
  smallest = largest = -1;
  for (const SOpObject* trigger : object->triggers) {
    const auto found = index.find(trigger);
    if (found == index.end()) continue;
    if (smallest < 0 || found->second < smallest) smallest = found->second;
    largest = std::max(largest, found->second);
  }
}

template <typename Selected>
void MovePlainlyTo(PlainTable& table, std::size_t from, std::size_t at, Selected selected) {
  PlainTable chosen;
  PlainTable others;
  for (std::size_t i = from; i < table.size(); ++i) (selected(table[i]) ? chosen : others).push_back(table[i]);
  table.resize(from);
  table.insert(table.end(), others.begin(), others.end());
  table.insert(table.begin() + static_cast<std::ptrdiff_t>(at), chosen.begin(), chosen.end());
}

// The whole pass, step by step as the controller needs the table (without the
// progress lines). Expects the relocation block behind the imported objects.
void OptimizePlainly(PlainTable& table, PlainIndex& index) {
  NumberPlainly(table, index);
  for (SOpObject* object : table)
    if (object->kind == KindAfterC) object->kind = KindAfter;
  for (SOpObject* object : table)
    if (object->kind == KindDelayC) object->kind = KindDelay;
  for (SOpObject* object : table) {
    if (IsMember(ValueSourceKinds(), object->kind)) {
      object->gate = nullptr;
    } else if (object->kind == KindIfThen || object->kind == KindIfElse) {
      std::vector<SOpObject*> kept;
      for (SOpObject* trigger : object->triggers)
        if (!IsMember(ValueSourceKinds(), trigger->kind)) kept.push_back(trigger);
      object->triggers = kept;
    }
  }

  for (std::size_t i = 0; i < table.size();) {
    int smallest;
    int largest;
    TriggerNumberRange(table[i], index, smallest, largest);
    if (smallest >= 0 && smallest < static_cast<int>(i)) {
      ExchangePlainly(table, index, i, static_cast<std::size_t>(smallest));
      i = static_cast<std::size_t>(smallest) + 1;
    } else {
      ++i;
    }
  }

  for (std::size_t i = 0; i < table.size(); ++i) {
    SOpObject* object = table[i];
    if (IsMember(NoInputTriggerKinds(), object->kind)) {
      for (SOpObject* input : object->inputs) {
        std::vector<SOpObject*> kept;
        for (SOpObject* trigger : input->triggers)
          if (trigger != object) kept.push_back(trigger);
        input->triggers = kept;
      }
    } else if (IsMember(NoArgumentTriggerKinds(), object->kind) && !object->triggers.empty()) {
      int smallest;
      int largest;
      TriggerNumberRange(object, index, smallest, largest);
      for (int j = static_cast<int>(i); j < largest - 1; ++j)
        ExchangePlainly(table, index, static_cast<std::size_t>(j), static_cast<std::size_t>(j) + 1);
    }
  }

  const int begin = LateObjectsBegin;
  const int end = LateObjectsEnd;
  int imported = CompileContext.objectCountAfterImport;
  const PlainTable block(table.begin() + begin, table.begin() + end);
  table.erase(table.begin() + begin, table.begin() + end);
  table.insert(table.begin() + imported, block.begin(), block.end());
  LateObjectsBegin = imported;
  LateObjectsEnd = imported + (end - begin);

  const auto isAddress = [](const SOpObject* object) { return object->kind == KindGroupAddress; };
  const auto addresses = std::count_if(table.begin() + imported, table.end(), isAddress);
  MovePlainlyTo(table, static_cast<std::size_t>(imported), static_cast<std::size_t>(imported), isAddress);
  imported += static_cast<int>(addresses);
  CompileContext.objectCountAfterImport = imported;
  MovePlainlyTo(table, static_cast<std::size_t>(imported), static_cast<std::size_t>(imported),
                [](const SOpObject* object) { return IsMember(TelegramKinds(), object->kind); });

  const auto toEnd = [&](auto selected) {
    std::size_t others = 0;
    for (const SOpObject* object : table) others += selected(object) ? 0 : 1;
    MovePlainlyTo(table, 0, others, selected);
    NumberPlainly(table, index);
  };
  toEnd([](const SOpObject* object) {
    return IsMember(NoArgumentTriggerKinds(), object->kind) && !IsMember(BusMessageKinds(), object->kind) &&
           (!IsMember(UngatedKinds(), object->kind) || IsMember(FlashWriteKinds(), object->kind));
  });
  toEnd([](const SOpObject* object) { return object->kind == KindMessageOutput; });
}

// ---------------------------------------------------------------- tables

// A table described by object numbers (ids): built twice, once for the
// optimiser and once for the plain scans.
struct STableShape {
  std::vector<int> kinds;
  std::vector<std::vector<int>> triggers;
  std::vector<std::vector<int>> inputs;
  std::vector<int> gates;  // -1: none
  std::vector<int> order;  // the table; an id may stand twice
  int imported = 0;
  int lateBegin = 0;
  int lateEnd = 0;
};

// The objects of one built table, by id; reused from table to table.
struct SBuiltTable {
  std::vector<SOpObject*> objects;
  ObjectTable table;
  std::unordered_map<const SOpObject*, int> ids;
};

void Build(const STableShape& shape, SBuiltTable& built) {
  while (built.objects.size() < shape.kinds.size()) {
    built.objects.push_back(NewObject());
    built.ids[built.objects.back()] = static_cast<int>(built.objects.size()) - 1;
  }
  for (std::size_t id = 0; id < shape.kinds.size(); ++id) {
    SOpObject* object = built.objects[id];
    object->kind = shape.kinds[id];
    object->triggers.clear();
    object->inputs.clear();
    for (int trigger : shape.triggers[id]) object->triggers.push_back(built.objects[static_cast<std::size_t>(trigger)]);
    for (int input : shape.inputs[id]) object->inputs.push_back(built.objects[static_cast<std::size_t>(input)]);
    object->gate = shape.gates[id] < 0 ? nullptr : built.objects[static_cast<std::size_t>(shape.gates[id])];
    object->tableIndex = NoTableIndex;
  }
  built.table.clear();
  for (int id : shape.order) built.table.Append(built.objects[static_cast<std::size_t>(id)]);
}

void SetCounts(const STableShape& shape) {
  CompileContext.objectCountAfterImport = shape.imported;
  LateObjectsBegin = shape.lateBegin;
  LateObjectsEnd = shape.lateEnd;
}

// What a run leaves behind, by id; kept from run to run to save allocations.
struct SOutcome {
  std::vector<int> order;
  std::vector<int> kinds;
  std::vector<std::vector<int>> triggers;
  std::vector<int> gates;
  std::vector<int> positions;  // NoTableIndex: not numbered
  int imported = 0;
  int lateBegin = 0;
  int lateEnd = 0;
};

void IdsOf(const std::vector<SOpObject*>& objects, const SBuiltTable& built, std::vector<int>& ids) {
  ids.clear();
  for (const SOpObject* object : objects) ids.push_back(built.ids.at(object));
}

template <typename PositionOf>
void TakeOutcome(const STableShape& shape, const SBuiltTable& built, PositionOf positionOf, SOutcome& outcome) {
  const std::size_t size = shape.kinds.size();
  IdsOf(built.table.List(), built, outcome.order);
  outcome.kinds.resize(size);
  outcome.triggers.resize(size);
  outcome.gates.resize(size);
  outcome.positions.resize(size);
  for (std::size_t id = 0; id < size; ++id) {
    const SOpObject* object = built.objects[id];
    outcome.kinds[id] = object->kind;
    IdsOf(object->triggers, built, outcome.triggers[id]);
    outcome.gates[id] = object->gate == nullptr ? -1 : built.ids.at(object->gate);
    outcome.positions[id] = positionOf(object);
  }
  outcome.imported = CompileContext.objectCountAfterImport;
  outcome.lateBegin = LateObjectsBegin;
  outcome.lateEnd = LateObjectsEnd;
}

std::string Text(const std::vector<int>& numbers) {
  std::ostringstream text;
  for (int number : numbers) text << number << ' ';
  return text.str();
}

std::string Describe(const STableShape& shape) {
  std::ostringstream text;
  text << "order " << Text(shape.order) << "| imported " << shape.imported << " late " << shape.lateBegin << ".."
       << shape.lateEnd;
  for (std::size_t id = 0; id < shape.kinds.size(); ++id)
    text << "\n  " << id << ": kind " << shape.kinds[id] << " triggers " << Text(shape.triggers[id]) << "inputs "
         << Text(shape.inputs[id]) << "gate " << shape.gates[id];
  return text.str();
}

std::string Difference(const STableShape& shape, const SOutcome& got, const SOutcome& expected) {
  std::ostringstream difference;
  if (got.order != expected.order)
    difference << "order " << Text(got.order) << "instead of " << Text(expected.order) << '\n';
  if (got.positions != expected.positions)
    difference << "positions " << Text(got.positions) << "instead of " << Text(expected.positions) << '\n';
  if (got.kinds != expected.kinds) difference << "kinds differ\n";
  for (std::size_t id = 0; id < shape.kinds.size(); ++id)
    if (got.triggers[id] != expected.triggers[id])
      difference << "triggers of " << id << ": " << Text(got.triggers[id]) << "instead of "
                 << Text(expected.triggers[id]) << '\n';
  if (got.gates != expected.gates)
    difference << "gates " << Text(got.gates) << "instead of " << Text(expected.gates) << '\n';
  if (got.imported != expected.imported || got.lateBegin != expected.lateBegin || got.lateEnd != expected.lateEnd)
    difference << "counts " << got.imported << ' ' << got.lateBegin << ' ' << got.lateEnd << " instead of "
               << expected.imported << ' ' << expected.lateBegin << ' ' << expected.lateEnd << '\n';
  return difference.str() + Describe(shape);
}

// Both runs on twin tables of one shape.
struct SComparison {
  SBuiltTable fast;
  SBuiltTable plain;
  PlainIndex index;
  SOutcome got;
  SOutcome expected;

  // Empty when the optimiser and the plain scans agree, else what differs.
  std::string Compare(const STableShape& shape) {
    Build(shape, fast);
    SetCounts(shape);
    OptimizeObjectTable(fast.table);
    TakeOutcome(
        shape, fast, [](const SOpObject* object) { return object->tableIndex; }, got);

    Build(shape, plain);
    SetCounts(shape);
    OptimizePlainly(plain.table.List(), index);
    TakeOutcome(
        shape, plain,
        [&](const SOpObject* object) {
          const auto found = index.find(object);
          return found == index.end() ? NoTableIndex : found->second;
        },
        expected);

    const bool same = got.order == expected.order && got.positions == expected.positions &&
                      got.kinds == expected.kinds && got.triggers == expected.triggers && got.gates == expected.gates &&
                      got.imported == expected.imported && got.lateBegin == expected.lateBegin &&
                      got.lateEnd == expected.lateEnd;
    return same ? std::string() : Difference(shape, got, expected);
  }
};

// Small deterministic random numbers, the same on every platform.
struct SRandom {
  std::uint64_t state;
  std::uint64_t Next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  }
  int Below(int bound) { return bound <= 1 ? 0 : static_cast<int>(Next() % static_cast<std::uint64_t>(bound)); }
  bool Percent(int chance) { return Below(100) < chance; }
  template <typename T>
  void Shuffle(std::vector<T>& items) {
    for (std::size_t i = items.size(); i > 1; --i)
      std::swap(items[i - 1], items[static_cast<std::size_t>(Below(static_cast<int>(i)))]);
  }
};

// Kinds that the ordering treats differently, and plain ones.
constexpr int DelayedBusKinds[] = {KindWrite, 44};
constexpr int DelayedKinds[] = {KindDisplay, KindSendMail, KindWriteFlash};
constexpr int DetachedKinds[] = {KindDelay, KindTimeSwitch, KindAfter, KindAfterC, KindDelayC, KindEibTelegram};
constexpr int OtherKinds[] = {KindVariable, KindConstant, KindIfThen, KindIfElse, KindGroupAddress, KindMessageOutput};

template <std::size_t N>
int OneOf(SRandom& random, const int (&kinds)[N]) {
  return kinds[static_cast<std::size_t>(random.Below(static_cast<int>(N)))];
}

int RandomKind(SRandom& random) {
  const int roll = random.Below(100);
  if (roll < 50) return KindAdd;
  if (roll < 62) return OneOf(random, DelayedBusKinds);
  if (roll < 72) return OneOf(random, DelayedKinds);
  if (roll < 85) return OneOf(random, DetachedKinds);
  return OneOf(random, OtherKinds);
}

// Inputs as the compiler links them: an object reads the objects that trigger
// it; now and then one reads another object too.
void InputsFromTriggers(STableShape& shape, SRandom& random) {
  const std::size_t size = shape.kinds.size();
  shape.inputs.assign(size, {});
  for (std::size_t id = 0; id < size; ++id)
    for (int trigger : shape.triggers[id])
      shape.inputs[static_cast<std::size_t>(trigger)].push_back(static_cast<int>(id));
  for (std::size_t id = 0; id < size; ++id) {
    if (random.Percent(5)) shape.inputs[id].push_back(random.Below(static_cast<int>(size)));
    random.Shuffle(shape.inputs[id]);
  }
}

// ---------------------------------------------------------------- every small table

// Whether the graph over n objects (bit j of edges[i]: i triggers j) has a cycle.
bool HasCycle(const std::vector<unsigned>& edges) {
  unsigned left = (1u << edges.size()) - 1;
  bool removed = true;
  while (left != 0 && removed) {
    removed = false;
    for (std::size_t i = 0; i < edges.size(); ++i)
      if ((left >> i & 1u) != 0 && (edges[i] & left) == 0) {
        left &= ~(1u << i);
        removed = true;
      }
  }
  return left != 0;
}

// Calls `visit` with every graph without cycles over `size` objects whose
// number modulo `shards` is `shard`: each pair of objects is unlinked or linked
// one way or the other.
template <typename Visit>
void ForEachGraphWithoutCycles(int size, int shard, int shards, Visit visit) {
  std::vector<std::pair<int, int>> pairs;
  for (int a = 0; a < size; ++a)
    for (int b = a + 1; b < size; ++b) pairs.emplace_back(a, b);
  long long combinations = 1;
  for (std::size_t k = 0; k < pairs.size(); ++k) combinations *= 3;
  std::vector<unsigned> edges(static_cast<std::size_t>(size));
  for (long long code = shard; code < combinations; code += shards) {
    std::fill(edges.begin(), edges.end(), 0u);
    long long rest = code;
    for (const auto& pair : pairs) {
      const int direction = static_cast<int>(rest % 3);
      rest /= 3;
      if (direction == 1) edges[static_cast<std::size_t>(pair.first)] |= 1u << pair.second;
      if (direction == 2) edges[static_cast<std::size_t>(pair.second)] |= 1u << pair.first;
    }
    if (!HasCycle(edges)) visit(edges, code);
  }
}

TEST(TriggerOrder, SmallGraphsAreAllGraphsWithoutCycles) {
  const int expected[] = {1, 3, 25, 543, 29281, 3781503};
  for (int size = 1; size <= 6; ++size) {
    int graphs = 0;
    ForEachGraphWithoutCycles(size, 0, 1, [&](const std::vector<unsigned>&, long long) { ++graphs; });
    EXPECT_EQ(graphs, expected[size - 1]) << size << " objects";
  }
}

constexpr int SmallTableShards = 6;

class EverySmallTable : public ::testing::TestWithParam<int> {};

// Every trigger graph without cycles over one to six objects, the objects
// standing at the positions that number them: all graphs in all orders (in
// shards, so that they run side by side). The kinds vary from graph to graph so
// that late calls and detached objects meet every kind of neighbourhood.
TEST_P(EverySmallTable, ComesOutAsByThePlainScans) {
  ResetPassesState();
  Console.verbosity = 0;
  SComparison comparison;
  STableShape shape;
  int failures = 0;
  for (int size = 1; size <= 6; ++size) {
    const std::size_t count = static_cast<std::size_t>(size);
    shape.order.clear();
    for (int id = 0; id < size; ++id) shape.order.push_back(id);
    shape.kinds.resize(count);
    shape.triggers.resize(count);
    shape.inputs.resize(count);
    shape.gates.assign(count, -1);
    ForEachGraphWithoutCycles(
        size, GetParam(), SmallTableShards, [&](const std::vector<unsigned>& edges, long long code) {
          SRandom kindChoice{static_cast<std::uint64_t>(code) * 0x9e3779b97f4a7c15ull + count};
          for (std::size_t id = 0; id < count; ++id) {
            const int roll = kindChoice.Below(10);
            shape.kinds[id] = roll < 6 ? KindAdd : roll < 8 ? KindWrite : roll < 9 ? KindDisplay : KindDelay;
            shape.triggers[id].clear();
            shape.inputs[id].clear();
          }
          // An object reads the objects that trigger it.
          for (std::size_t id = 0; id < count; ++id)
            for (int to = 0; to < size; ++to)
              if ((edges[id] >> to & 1u) != 0) {
                shape.triggers[id].push_back(to);
                shape.inputs[static_cast<std::size_t>(to)].push_back(static_cast<int>(id));
              }
          const std::string difference = comparison.Compare(shape);
          if (!difference.empty() && ++failures <= 3) ADD_FAILURE() << difference;
        });
  }
  EXPECT_EQ(failures, 0);
  ResetPassesState();
}

INSTANTIATE_TEST_SUITE_P(Shards, EverySmallTable, ::testing::Range(0, SmallTableShards));

// ---------------------------------------------------------------- random tables

// Funnel: many objects trigger the last one, so that many late calls move in
// front of the same object.
enum EGraphForm { Chain, Sparse, Diamonds, Fan, Funnel };
enum EOrderForm { Forward, Reversed, Mixed, NearlyForward };

// Edges between ranks: every edge runs from a lower rank to a higher one.
std::vector<std::vector<int>> RankEdges(SRandom& random, int size, EGraphForm form) {
  std::vector<std::vector<int>> edges(static_cast<std::size_t>(size));
  switch (form) {
    case Chain:
      for (int rank = 0; rank + 1 < size; ++rank) edges[static_cast<std::size_t>(rank)].push_back(rank + 1);
      break;
    case Sparse: {
      const int reach = random.Percent(50) ? 4 : size;
      for (int rank = 0; rank + 1 < size; ++rank) {
        const int count = random.Below(4);
        for (int k = 0; k < count; ++k) {
          const int to = rank + 1 + random.Below(std::min(reach, size - rank - 1));
          if (std::find(edges[static_cast<std::size_t>(rank)].begin(), edges[static_cast<std::size_t>(rank)].end(),
                        to) == edges[static_cast<std::size_t>(rank)].end())
            edges[static_cast<std::size_t>(rank)].push_back(to);
        }
      }
      break;
    }
    case Diamonds: {
      const int width = 1 + random.Below(4);
      for (int rank = 0; rank < size; ++rank) {
        const int layerEnd = (rank / width + 1) * width;
        for (int to = layerEnd; to < std::min(size, layerEnd + width); ++to)
          if (random.Percent(70)) edges[static_cast<std::size_t>(rank)].push_back(to);
      }
      break;
    }
    case Fan: {
      const int hubs = 1 + random.Below(3);
      for (int rank = 0; rank < size; ++rank)
        if (rank < hubs)
          for (int to = hubs; to < size; ++to) {
            if (random.Percent(60)) edges[static_cast<std::size_t>(rank)].push_back(to);
          }
        else if (rank + 1 < size && random.Percent(30))
          edges[static_cast<std::size_t>(rank)].push_back(rank + 1);
      break;
    }
    case Funnel:
      for (int rank = 0; rank + 1 < size; ++rank) {
        if (random.Percent(80)) edges[static_cast<std::size_t>(rank)].push_back(size - 1);
        if (rank + 2 < size && random.Percent(20)) edges[static_cast<std::size_t>(rank)].push_back(rank + 1);
      }
      break;
  }
  return edges;
}

std::vector<int> RankOrder(SRandom& random, int size, EOrderForm form) {
  std::vector<int> order(static_cast<std::size_t>(size));
  for (int k = 0; k < size; ++k) order[static_cast<std::size_t>(k)] = k;
  switch (form) {
    case Forward:
      break;
    case Reversed:
      std::reverse(order.begin(), order.end());
      break;
    case Mixed:
      random.Shuffle(order);
      break;
    case NearlyForward:
      for (int k = 0; k + 1 < size; ++k)
        if (random.Percent(20))
          std::swap(order[static_cast<std::size_t>(k)],
                    order[static_cast<std::size_t>(k + 1 + random.Below(std::min(3, size - k - 1)))]);
      break;
  }
  return order;
}

STableShape RandomShape(SRandom& random, int size, EGraphForm graphForm, EOrderForm orderForm) {
  // Ids are the order of creation; ranks give the direction of the edges.
  std::vector<int> rankOfId(static_cast<std::size_t>(size));
  for (int id = 0; id < size; ++id) rankOfId[static_cast<std::size_t>(id)] = id;
  random.Shuffle(rankOfId);
  std::vector<int> idOfRank(static_cast<std::size_t>(size));
  for (int id = 0; id < size; ++id) idOfRank[static_cast<std::size_t>(rankOfId[static_cast<std::size_t>(id)])] = id;

  STableShape shape;
  shape.kinds.resize(static_cast<std::size_t>(size));
  shape.triggers.resize(static_cast<std::size_t>(size));
  shape.gates.assign(static_cast<std::size_t>(size), -1);
  const std::vector<std::vector<int>> edges = RankEdges(random, size, graphForm);
  for (int rank = 0; rank < size; ++rank) {
    std::vector<int>& triggers = shape.triggers[static_cast<std::size_t>(idOfRank[static_cast<std::size_t>(rank)])];
    for (int to : edges[static_cast<std::size_t>(rank)]) triggers.push_back(idOfRank[static_cast<std::size_t>(to)]);
    random.Shuffle(triggers);
    // Trigger lists built by hand may name an object twice.
    if (!triggers.empty() && random.Percent(2)) triggers.push_back(triggers.front());
  }
  for (int id = 0; id < size; ++id) {
    shape.kinds[static_cast<std::size_t>(id)] = RandomKind(random);
    if (random.Percent(20)) shape.gates[static_cast<std::size_t>(id)] = random.Below(size);
  }
  InputsFromTriggers(shape, random);

  for (int rank : RankOrder(random, size, orderForm)) shape.order.push_back(idOfRank[static_cast<std::size_t>(rank)]);
  // Now and then an object stands twice.
  if (random.Percent(10)) {
    const int twice = 1 + random.Below(2);
    for (int k = 0; k < twice; ++k) {
      const int id = shape.order[static_cast<std::size_t>(random.Below(size))];
      shape.order.insert(shape.order.begin() + random.Below(static_cast<int>(shape.order.size()) + 1), id);
    }
  }
  const int tableSize = static_cast<int>(shape.order.size());
  shape.imported = random.Below(std::min(tableSize, 5) + 1);
  shape.lateBegin = shape.imported + random.Below(tableSize - shape.imported + 1);
  shape.lateEnd =
      random.Percent(70) ? shape.lateBegin : shape.lateBegin + random.Below(tableSize - shape.lateBegin + 1);
  return shape;
}

// Thousands of tables: small ones in any order, larger ones up to a few hundred
// objects in any order, and large ones up to a few thousand in nearly the order
// they need (the plain scans are too slow for large tables far out of order).
TEST(TriggerOrder, RandomTablesComeOutAsByThePlainScans) {
  ResetPassesState();
  Console.verbosity = 0;
  SComparison comparison;
  SRandom random{20240611};
  int failures = 0;
  for (int round = 0; round < 3000; ++round) {
    const int band = random.Below(100);
    const EGraphForm graphForm = static_cast<EGraphForm>(random.Below(5));
    EOrderForm orderForm = static_cast<EOrderForm>(random.Below(4));
    int size;
    if (band < 60) {
      size = 1 + random.Below(12);
    } else if (band < 92) {
      size = 13 + random.Below(250);
    } else {
      size = 300 + random.Below(2700);
      orderForm = random.Percent(50) ? Forward : NearlyForward;
    }
    const STableShape shape = RandomShape(random, size, graphForm, orderForm);
    const std::string difference = comparison.Compare(shape);
    if (!difference.empty() && ++failures <= 3)
      ADD_FAILURE() << "round " << round << ": " << difference.substr(0, 4000);
  }
  EXPECT_EQ(failures, 0);
  ResetPassesState();
}

}  // namespace
