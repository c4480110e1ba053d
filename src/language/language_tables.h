// The language tables: the fixed vocabulary of the compiler. Section names, ESF
// column names, the built-in functions with their ids and argument counts, the
// function-id sets that steer linking and ordering, the type ranges and the
// argument-kind signatures.
//
// Every table is built once, on first use, and is read-only afterwards, so no
// reader depends on the order in which the static initialisers of the files run.
// Function ids are written into every object record of the controller file: they
// are fixed values of that format.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "diagnostics/object_kinds.h"
#include "diagnostics/value_range.h"

// Positions in SectionNames; every reader takes its section by its position.
enum ESectionIndex {
  SectionEtsEsf = 0,
  SectionShowEtsAdresses = 1,
  SectionVanto = 2,
  SectionOutput = 3,
  SectionLocation = 4,
  SectionMacros = 5,
  SectionMacroLibs = 6,
  SectionMailConf = 7,
  SectionWebServer = 8,
  SectionRs232 = 9,
  SectionPerformance = 10,
  SectionFtp = 11,
  SectionInitGa = 12,
  SectionNtp = 13,
  SectionPorts = 14,
  SectionModBusTcp = 15,
};

// Positions in EsfColumns: the columns of one ESF export line, in column order.
enum EEsfColumn {
  EsfMainGroup = 0,    // "Hauptgruppe"
  EsfMiddleGroup = 1,  // "Mittelgruppe"
  EsfAddress = 2,      // "Adresse"
  EsfName = 3,         // "Name"
  EsfType = 4,         // "Typ"
  EsfPriority = 5,     // "Prio"
};

// A set of function ids: its members, and the bit that marks them in KindSetMarks.
struct FunctionIdSet {
  std::uint16_t mark = 0;    // one bit, different in every set
  std::vector<int> members;  // ascending, each once

  std::size_t size() const { return members.size(); }
};

// Kind -> the marks of the sets that hold it. The membership test is asked for
// every object the code generator makes, so it is one look-up; the array is
// filled with the sets, and only the parts that hold members are ever touched.
extern std::array<std::uint16_t, KindCount> KindSetMarks;

// Section names without brackets, 16 entries, indexed by ESectionIndex.
const std::vector<std::string>& SectionNames();
// ESF column names, 6 entries, indexed by EEsfColumn.
const std::vector<std::string>& EsfColumns();

// Lower-case keyword to function id, 184 entries (172 distinct ids).
const std::map<std::string, int>& FunctionIds();
// Keyword to argument count, 172 entries: n >= 0 exactly n, n < 0 at least -n.
// Keywords without an entry are not counted by the code generator.
const std::map<std::string, int>& FunctionArity();
// The keyword "input" (14): a built-in function that is not accepted as a call.
const std::map<std::string, int>& InputFunctionIds();

// Names the auxiliary variables of the code generator: the counter in decimal
// followed by "dummyVar"; the generator increments it after each use.
extern int DummyVariableCounter;

// The function-id sets (each a property of the built-in functions).
const FunctionIdSet& NoInputTriggerKinds();     // its inputs do not re-evaluate it
const FunctionIdSet& NoArgumentTriggerKinds();  // its arguments do not trigger it
const FunctionIdSet& TelegramKinds();           // raw bus telegrams
const FunctionIdSet& AddressArgumentKinds();    // argument 0 is a group address itself
const FunctionIdSet& ThenBranchOnlyKinds();     // not allowed as a statement of its own
const FunctionIdSet& ValueSourceKinds();        // hold a value rather than compute one
const FunctionIdSet& AliasKinds();              // a call becomes an alias of argument 0
const FunctionIdSet& BusMessageKinds();         // a call sends a bus message
const FunctionIdSet& UngatedKinds();            // no controlling if object
const FunctionIdSet& BranchTriggeredKinds();    // evaluated each time its branch runs
const FunctionIdSet& FlashWriteKinds();         // writes the flash memory

// True if the id is a member of the set; an id outside 0..0xffff is no member.
inline bool IsMember(const FunctionIdSet& set, int functionId) {
  return functionId >= 0 && functionId < KindCount &&
         (KindSetMarks[static_cast<std::size_t>(functionId)] & set.mark) != 0;
}

// Function id to the argument whose string length a string result takes;
// -1 for the longest string length among all arguments.
const std::map<int, int>& StringLengthSources();
// Function id to the argument positions that must be constants.
const std::map<int, std::vector<int>>& ArgumentIndexLists();

// Type name to its value range, 25 entries; a name that is no key is no type of
// the language. Keys are lower case and compared exactly.
const std::map<std::string, SValueRange>& TypeRanges();

// Function id to argument position (-1: every position without an entry of its
// own) to the rule tags its parse node may carry; a list holding 0 admits any.
const std::map<int, std::map<int, std::vector<int>>>& ArgumentKindSignatures();

// The keyword of a function id: the first keyword in key order that carries it
// (9 gives "htime", 83 gives "button"); empty if no keyword has the id.
std::string FunctionKeywordOfId(int functionId);

// The language-table object, first member of the compile context. It holds no
// data; its constructor makes sure that all tables above are filled.
struct LanguageTables {
  LanguageTables();
};
