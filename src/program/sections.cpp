#include "program/sections.h"

#include <iostream>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "diagnostics/console.h"
#include "diagnostics/error_exits.h"
#include "diagnostics/error_numbers.h"
#include "diagnostics/message_catalog.h"
#include "diagnostics/text_helpers.h"
#include "language/language_tables.h"
#include "program/options.h"

std::map<std::string, SectionRange> SectionTable;
std::map<std::string, int> SectionStartLines;
std::map<std::string, int> AddtoCounters;

namespace {

// The program lines, handed over by SplitSections and kept here as their only
// copy: the readers of single parts take no arguments, and the [Macros]
// expansions go in here.
std::vector<std::string> SplitLines;

// Macro-generated lines are numbered -1, -2, ... over all [Macros] parts of the run.
int MacroLinesNumbered = 0;

// "[" + name + "]" at `at`, compared in place.
bool HasBracketedName(const std::string& line, size_t at, const std::string& name) {
  return line.size() >= at + name.size() + 2 && line[at] == '[' &&
         line.compare(at + 1, name.size(), name) == 0 && line[at + 1 + name.size()] == ']';
}

// The position in SectionNames() of the name in brackets at `at`: the name runs
// from "[" to the first "]", as no section name holds a "]". -1 for no known name.
int BracketedSection(const std::string& line, size_t at) {
  static const std::unordered_map<std::string_view, int> positions = [] {
    std::unordered_map<std::string_view, int> map;
    const std::vector<std::string>& names = SectionNames();
    for (size_t i = 0; i < names.size(); ++i) map.emplace(names[i], static_cast<int>(i));
    return map;
  }();
  if (at >= line.size() || line[at] != '[') return -1;
  const size_t close = line.find(']', at + 1);
  if (close == std::string::npos) return -1;
  const auto found = positions.find(std::string_view(line).substr(at + 1, close - at - 1));
  return found == positions.end() ? -1 : found->second;
}

// The section whose header `line` is, and whether it is the plain header "[name]"
// in the first column; the other form is optional blanks, "#addto", at least one
// blank, "[name]". -1 when the line is no header of a known section.
int HeaderSection(const std::string& line, bool& plain) {
  plain = !line.empty() && line[0] == '[';
  if (plain) return BracketedSection(line, 0);
  if (line.empty() || (line[0] != '#' && line[0] != ' ' && line[0] != '\t')) return -1;
  size_t pos = SkipBlanks(line, 0);
  if (!StartsWith(line, "#addto", pos)) return -1;
  pos += 6;
  const size_t afterBlanks = SkipBlanks(line, pos);
  if (afterBlanks == pos) return -1;
  return BracketedSection(line, afterBlanks);
}

bool IsMacrosHeader(const std::string& line, bool& plain) { return HeaderSection(line, plain) == SectionMacros; }

// A line that ends the part before it: only these exact forms in the first character.
bool EndsPart(const std::string& line) {
  if (line.empty()) return false;
  switch (line[0]) {
    case '[':
      return true;
    case '#':
      return StartsWith(line, "#addto [");
    case '-':
      return StartsWith(line, "-]");
    default:
      return false;
  }
}

// Optional blanks, "[" + the code-section name + "]": here the header may be indented.
bool IsIndentedCodeHeader(const std::string& line) {
  return HasBracketedName(line, SkipBlanks(line, 0), SectionNames()[SectionVanto]);
}

// A line in front of which the generated lines go when it is the first one of its
// kind behind the code-section header.
bool OpensNextPart(const std::string& line) {
  const size_t pos = SkipBlanks(line, 0);
  if (pos == line.size()) return false;
  return line[pos] == '[' || (line[pos] == '#' && StartsWith(line, "#addto", pos));
}

// What a split finds in the lines.
struct SSectionIndex {
  std::map<std::string, SectionRange> table;
  std::map<std::string, int> starts;
  std::map<std::string, int> counters;
};

[[noreturn]] void RepeatedSectionError(const std::string& name) {
  ApplicationError(DuplicateSectionError, TranslateParser("Sektion [") + name + "] wurde mehrfach definiert.");
}

// Stores the parts of one section from its header lines (ascending). A header
// inside a part of its own section is part of that part's text, as the part
// runs on to the next line that ends a part.
void IndexSection(const std::string& name, const std::vector<size_t>& headers, const std::vector<std::string>& lines,
                  const std::vector<size_t>& partEnds, SSectionIndex& index) {
  int& counter = index.counters[name];
  size_t next = 0;
  for (size_t header : headers) {
    if (header < next) continue;
    const size_t end = partEnds[header];
    std::string key = name;
    if (lines[header][0] == '[') {
      if (index.table.count(key)) RepeatedSectionError(name);
    } else {
      key += "_" + std::to_string(counter++);
    }
    index.table[key] = SectionRange{static_cast<int>(header + 1), static_cast<int>(end)};
    index.starts[key] = static_cast<int>(header + 1);
    next = end;
  }
}

// Indexes the parts of every known section in one pass over the lines.
SSectionIndex IndexSections(const std::vector<std::string>& lines) {
  const std::vector<std::string>& names = SectionNames();
  std::vector<std::vector<size_t>> headers(names.size());
  // partEnds[i]: the first line after i that ends a part, or the number of lines.
  std::vector<size_t> partEnds(lines.size());
  size_t end = lines.size();
  for (size_t i = lines.size(); i-- > 0;) {
    partEnds[i] = end;
    if (EndsPart(lines[i])) end = i;
  }
  for (size_t i = 0; i < lines.size(); ++i) {
    bool plain = false;
    const int section = HeaderSection(lines[i], plain);
    if (section >= 0) headers[static_cast<size_t>(section)].push_back(i);
  }
  SSectionIndex index;
  for (size_t k = 0; k < names.size(); ++k) IndexSection(names[k], headers[k], lines, partEnds, index);
  return index;
}

// Dumps the table for --verbose above 3; a part that runs to the end of the lines
// shows " End of File<" and no line end, as the dump always did.
void PrintSectionTable(const std::map<std::string, SectionRange>& table, const std::vector<std::string>& lines) {
  const int count = static_cast<int>(lines.size());
  for (const auto& [key, range] : table) {
    std::cout << "Section: " << key << "\n Start: >";
    if (range.firstLine < count) std::cout << lines[range.firstLine];
    std::cout << "< Stop: >";
    if (range.endLine < count)
      std::cout << lines[range.endLine] << "<" << LineEnd;
    else
      std::cout << " End of File<";
  }
}

bool Verbose() { return static_cast<unsigned>(Console.verbosity) > 3; }

// ---------------------------------------------------------------------------
// The lines while [Macros] expansions go in.
//
// Every expansion goes to the same place: in front of the first line behind the
// code-section header that opens a part (or in front of the last line, when no
// line does). Moving every line behind that place once per [Macros] part would
// cost parts x lines, so the lines are held as a chain: ids below the number of
// kept lines stand for SplitLines, the ids above for the lines inserted since
// (SChain::added). An insertion relinks the chain in front of the place; the lines in
// front of it ("front") only ever grow at their end, those behind it ("back")
// only at their start. The chain is laid out into SplitLines again, and split,
// when a walk of the [Macros] parts ends or after an insertion outside a walk.
//
// A part runs from its header to the next line that ends a part; of the headers of
// one section between two such lines only the first heads a part, the others are
// part of its text. The chain notes where this can change around the place.

constexpr int NoLine = -1;

struct SChain {
  std::vector<std::string> added;  // inserted lines; id = kept lines + position
  std::vector<int> next;           // the id of the following line, NoLine after the last
  int head = NoLine;
  bool canInsert = false;          // a code-section header with a line behind it
  bool headerOnLastLine = false;   // the code-section header is the last line
  int frontLast = NoLine;          // the last line in front of the place
  int backStart = NoLine;          // the first line behind the place
  // Whether a [Macros] header stands between the last line in front of the place
  // that ends a part and the place: then the headers behind the place, up to the
  // next line that ends a part, head nothing.
  bool frontHeadsMacros = false;
  int backMacrosHeader = NoLine;   // the first [Macros] header behind the place before a line that ends a part
  int backFirstEnd = NoLine;       // the first line behind the place that ends a part; NoLine for none
  std::vector<int> plainHeaders;   // per section: the number of plain headers in the lines
  int numberBase = 0;              // MacroLinesNumbered when the chain was laid out
};
SChain Chain;

int KeptCount() { return static_cast<int>(SplitLines.size()); }

std::string& LineText(int id) {
  return id < KeptCount() ? SplitLines[static_cast<size_t>(id)] : Chain.added[static_cast<size_t>(id - KeptCount())];
}

// The entry of an inserted line: numbered on over the run, in the file of the
// table's last entry.
SLineRef AddedLineRef(int id, const CFileName& file) {
  SLineRef ref;
  ref.line = -(Chain.numberBase + (id - KeptCount()) + 1);
  ref.file = file;
  ref.firstLengthIndex = -1;
  return ref;
}

CFileName FileOfAddedLines(const LineTable& table) { return table.empty() ? CFileName() : table.back().file; }

// The line-table entry of a line of the chain; `table` belongs to the kept lines.
SLineRef ChainLineRef(int id, const LineTable& table) {
  if (id >= KeptCount()) return AddedLineRef(id, FileOfAddedLines(table));
  return static_cast<size_t>(id) < table.size() ? table[static_cast<size_t>(id)] : SLineRef();
}

// A new chain through the kept lines as they stand, after a split.
void StartChain(const SSectionIndex& index) {
  const int count = KeptCount();
  Chain = SChain();
  Chain.numberBase = MacroLinesNumbered;
  Chain.next.resize(static_cast<size_t>(count));
  for (int id = 0; id < count; ++id) Chain.next[static_cast<size_t>(id)] = id + 1 < count ? id + 1 : NoLine;
  Chain.head = count > 0 ? 0 : NoLine;
  const std::vector<std::string>& names = SectionNames();
  for (const std::string& name : names) Chain.plainHeaders.push_back(index.table.count(name) ? 1 : 0);

  int header = 0;
  while (header < count && !IsIndentedCodeHeader(SplitLines[static_cast<size_t>(header)])) ++header;
  Chain.headerOnLastLine = header + 1 == count;
  if (header + 1 >= count) return;
  Chain.canInsert = true;
  int place = header + 1;
  while (place < count && !OpensNextPart(SplitLines[static_cast<size_t>(place)])) ++place;
  if (place == count) place = count - 1;
  Chain.frontLast = place - 1;
  Chain.backStart = place;
  bool plain = false;
  for (int id = place - 1; id >= 0; --id) {
    if (IsMacrosHeader(SplitLines[static_cast<size_t>(id)], plain)) Chain.frontHeadsMacros = true;
    if (EndsPart(SplitLines[static_cast<size_t>(id)])) break;
  }
  for (int id = place; id < count; ++id) {
    const std::string& line = SplitLines[static_cast<size_t>(id)];
    if (EndsPart(line)) {
      Chain.backFirstEnd = id;
      break;
    }
    if (Chain.backMacrosHeader == NoLine && IsMacrosHeader(line, plain)) Chain.backMacrosHeader = id;
  }
}

void ApplyIndex(SSectionIndex index) {
  SectionTable = std::move(index.table);
  SectionStartLines = std::move(index.starts);
  AddtoCounters = std::move(index.counters);
}

// Splits the kept lines and starts a chain through them.
void IndexKeptLines() {
  SSectionIndex index = IndexSections(SplitLines);
  StartChain(index);
  ApplyIndex(std::move(index));
}

// The lines in chain order; the kept lines are moved out when `take` is set.
std::vector<std::string> ChainLines(bool take) {
  std::vector<std::string> lines;
  lines.reserve(SplitLines.size() + Chain.added.size());
  for (int id = Chain.head; id != NoLine; id = Chain.next[static_cast<size_t>(id)]) {
    std::string& text = LineText(id);
    if (take)
      lines.push_back(std::move(text));
    else
      lines.push_back(text);
  }
  return lines;
}

// Lays the chain out into SplitLines and `table` and splits the lines again.
void LayOutChain(LineTable& table) {
  if (Chain.added.empty()) return;
  const CFileName file = FileOfAddedLines(table);
  LineTable refs;
  refs.reserve(table.size() + Chain.added.size());
  for (int id = Chain.head; id != NoLine; id = Chain.next[static_cast<size_t>(id)]) {
    if (id >= KeptCount())
      refs.push_back(AddedLineRef(id, file));
    else if (static_cast<size_t>(id) < table.size())
      refs.push_back(std::move(table[static_cast<size_t>(id)]));
  }
  // Entries beyond the lines, if any, stay behind them.
  for (size_t k = SplitLines.size(); k < table.size(); ++k) refs.push_back(std::move(table[k]));
  std::vector<std::string> lines = ChainLines(true);
  SplitLines.swap(lines);
  table.swap(refs);
  IndexKeptLines();
}

// A plain header that the lines would repeat ends the run, as the split would.
void CheckRepeatedHeaders(const std::vector<std::string>& generated) {
  std::vector<int> counts = Chain.plainHeaders;
  for (const std::string& line : generated) {
    bool plain = false;
    const int section = HeaderSection(line, plain);
    if (section >= 0 && plain) ++counts[static_cast<size_t>(section)];
  }
  const std::vector<std::string>& names = SectionNames();
  for (size_t k = 0; k < names.size(); ++k)
    if (counts[k] > 1) RepeatedSectionError(names[k]);
  Chain.plainHeaders.swap(counts);
}

// ---------------------------------------------------------------------------
// The walk of the [Macros] parts: a cursor runs over the chain and hands out each
// part whose header it meets, unless it was handed out before. An insertion behind
// the cursor needs nothing more. One in front of it (the cursor is behind the
// place) may bring parts there: the cursor goes over the inserted lines and comes
// back to where it was. Between the inserted lines and that point only the first
// [Macros] header behind the former place can head a new part (it may have been
// part of the text of a part in front of the place), so the cursor looks at that
// one and skips the rest, which it had walked over before.

struct SCursor {
  int at = NoLine;                 // the next line to look at
  bool behindPlace = false;        // it has passed the last line in front of the place
  bool segmentHeadsMacros = false;  // a [Macros] header stands since the last line that ends a part
};

// The lines inserted in front of the cursor, which it walks before it goes back.
struct SDetour {
  SCursor back;            // where the cursor goes back to
  int insertedEnd = NoLine;  // the first line behind the inserted ones
  int lateHeader = NoLine;   // the first [Macros] header behind them, before the end
  int end = NoLine;          // the first line that ends a part behind them
};

struct SWalk {
  bool active = false;
  bool plainPending = false;
  SCursor cursor;
  std::vector<SDetour> detours;  // the last one is the one being walked
  std::vector<char> handedOut;   // per line id: a header whose part was handed out
  int addtoParts = 0;
};
SWalk Walk;

void MoveOn(SCursor& cursor) {
  if (cursor.at == Chain.frontLast) cursor.behindPlace = true;
  cursor.at = Chain.next[static_cast<size_t>(cursor.at)];
}

// Hands out the part of `header`; the cursor ends on the line that ends the part.
void ReadPart(int header, int number, SCursor& cursor, SMacrosBlock& block, const LineTable& table) {
  Walk.handedOut[static_cast<size_t>(header)] = 1;
  block.lines.clear();
  block.part = number;
  block.header = ChainLineRef(header, table);
  cursor.at = header;
  MoveOn(cursor);
  block.hasLines = cursor.at != NoLine;
  block.firstLine = block.hasLines ? ChainLineRef(cursor.at, table) : SLineRef();
  for (; cursor.at != NoLine && !EndsPart(LineText(cursor.at)); MoveOn(cursor)) {
    const std::string& line = LineText(cursor.at);
    block.lines.push_back(IsCommentLine(line) || IsBlankOrTabOnly(line) ? std::string() : line);
  }
}

// Sends the cursor over the lines just inserted when they stand in front of it and
// may bring a part: lines behind the place (`newBack`), or a line in front of it that
// ends the part of a [Macros] header there. The other arguments tell the place as it was.
void WalkAfterInsertion(bool newBack, bool frontEnded, bool frontHeadedMacros, int formerBackStart,
                        int formerMacrosHeader, int formerFirstEnd) {
  if (!Walk.active || !Walk.cursor.behindPlace) return;
  // A line that ends a part in front of the place can free the first header behind it.
  if (!newBack && !(frontEnded && frontHeadedMacros)) return;
  Walk.detours.push_back(SDetour{Walk.cursor, formerBackStart, formerMacrosHeader, formerFirstEnd});
  Walk.cursor.at = Chain.backStart;
  Walk.cursor.segmentHeadsMacros = Chain.frontHeadsMacros;
}

void StartWalk() {
  Walk = SWalk();
  Walk.active = true;
  Walk.plainPending = true;
  Walk.cursor.at = Chain.head;
  Walk.handedOut.assign(Chain.next.size(), 0);
}

// The next #addto part the cursor meets; false when there is none.
bool NextAddtoPart(SMacrosBlock& block, const LineTable& table) {
  SCursor& cursor = Walk.cursor;
  for (;;) {
    if (!Walk.detours.empty()) {
      SDetour& detour = Walk.detours.back();
      if (cursor.at == detour.end) {
        cursor = detour.back;
        Walk.detours.pop_back();
        continue;
      }
      if (cursor.at == detour.insertedEnd) {
        const int header = detour.lateHeader;
        detour.lateHeader = NoLine;
        if (!cursor.segmentHeadsMacros && header != NoLine && !Walk.handedOut[static_cast<size_t>(header)]) {
          ReadPart(header, ++Walk.addtoParts, cursor, block, table);
          return true;
        }
        cursor = detour.back;
        Walk.detours.pop_back();
        continue;
      }
    }
    if (cursor.at == NoLine) return false;
    const std::string& line = LineText(cursor.at);
    if (EndsPart(line)) cursor.segmentHeadsMacros = false;
    bool plain = false;
    if (!cursor.segmentHeadsMacros && IsMacrosHeader(line, plain)) {
      cursor.segmentHeadsMacros = true;
      // [Macros] itself was handed out first.
      if (!plain && !Walk.handedOut[static_cast<size_t>(cursor.at)]) {
        ReadPart(cursor.at, ++Walk.addtoParts, cursor, block, table);
        return true;
      }
    }
    MoveOn(cursor);
  }
}

// Links the lines into the chain at the place and moves the place behind the
// lines that open no part.
void LinkGeneratedLines(const std::vector<std::string>& generated) {
  const int first = KeptCount() + static_cast<int>(Chain.added.size());
  const int count = static_cast<int>(generated.size());
  int opener = 0;
  while (opener < count && !OpensNextPart(generated[static_cast<size_t>(opener)])) ++opener;
  bool frontEnded = false;
  for (int k = 0; k < opener; ++k) frontEnded = frontEnded || EndsPart(generated[static_cast<size_t>(k)]);
  int firstEnd = NoLine;
  int macrosHeader = NoLine;
  bool plain = false;
  for (int k = opener; k < count && firstEnd == NoLine; ++k) {
    const std::string& line = generated[static_cast<size_t>(k)];
    if (EndsPart(line))
      firstEnd = first + k;
    else if (macrosHeader == NoLine && IsMacrosHeader(line, plain))
      macrosHeader = first + k;
  }

  Chain.added.insert(Chain.added.end(), generated.begin(), generated.end());
  for (int k = 0; k < count; ++k) Chain.next.push_back(k + 1 < count ? first + k + 1 : Chain.backStart);
  Chain.next[static_cast<size_t>(Chain.frontLast)] = first;
  if (Walk.active) Walk.handedOut.resize(Chain.next.size(), 0);

  const int formerBackStart = Chain.backStart;
  const int formerMacrosHeader = Chain.backMacrosHeader;
  const int formerFirstEnd = Chain.backFirstEnd;
  const bool frontHeadedMacros = Chain.frontHeadsMacros;
  if (opener > 0) Chain.frontLast = first + opener - 1;
  if (opener < count) Chain.backStart = first + opener;
  if (frontEnded) Chain.frontHeadsMacros = false;
  if (firstEnd != NoLine) {
    Chain.backFirstEnd = firstEnd;
    Chain.backMacrosHeader = macrosHeader;
  } else if (macrosHeader != NoLine) {
    Chain.backMacrosHeader = macrosHeader;
  }
  WalkAfterInsertion(opener < count, frontEnded, frontHeadedMacros, formerBackStart, formerMacrosHeader,
                     formerFirstEnd);
}

}  // namespace

bool IsCommentLine(const std::string& line) {
  if (StartsWith(line, "//")) return true;
  return StartsWith(line, "/*") && line.find("*/", 2) != std::string::npos;
}

bool IsIgnoredLine(const std::string& line) {
  size_t pos = 0;
  if (StartsWith(line, "/*")) {
    const size_t close = line.find("*/", 2);
    if (close != std::string::npos) pos = close + 2;
  }
  if (StartsWith(line, "//", pos)) return true;
  return line.find_first_not_of(' ', pos) == std::string::npos;
}

int SplitSections(std::vector<std::string> lines) {
  Walk = SWalk();
  SplitLines = std::move(lines);
  // New lines, a new table; the numbers of generated lines count on over the run.
  SectionTable.clear();
  SectionStartLines.clear();
  AddtoCounters.clear();
  IndexKeptLines();
  if (Verbose()) PrintSectionTable(SectionTable, SplitLines);
  return 1;
}

const std::vector<std::string>& SectionLines() { return SplitLines; }

int InsertMacroExpansion(const std::vector<std::string>& generated, LineTable& table) {
  if (generated.empty()) return 0;
  if (!Chain.canInsert) {
    if (!Chain.headerOnLastLine) return 0;
    const std::string& name = SectionNames()[SectionVanto];
    ApplicationError(ReturnAfterVantoHeaderError, TranslateParser("Nach der Sektion [") + name +
                                                      TranslateParser("] muss ein 'Return'-Zeichen eingefügt werden."));
  }
  CheckRepeatedHeaders(generated);
  LinkGeneratedLines(generated);
  MacroLinesNumbered += static_cast<int>(generated.size());
  if (!Walk.active) {
    LayOutChain(table);
    if (Verbose()) PrintSectionTable(SectionTable, SplitLines);
  } else if (Verbose()) {
    const std::vector<std::string> lines = ChainLines(false);
    PrintSectionTable(IndexSections(lines).table, lines);
  }
  return 1;
}

bool NextMacrosBlock(SMacrosBlock& block, LineTable& table) {
  const std::string& name = SectionNames()[SectionMacros];
  if (!AddtoCounters.count(name)) InternalError(AddtoCounterError);
  if (!Walk.active) StartWalk();
  if (Walk.plainPending) {
    Walk.plainPending = false;
    const auto plain = SectionTable.find(name);
    if (plain != SectionTable.end()) {
      SCursor reader;
      ReadPart(plain->second.firstLine - 1, 0, reader, block, table);
      return true;
    }
  }
  if (NextAddtoPart(block, table)) return true;
  Walk = SWalk();
  LayOutChain(table);
  return false;
}

namespace {

int NextBlock(const std::string& name, std::vector<std::string>& block, int& state) {
  const auto counter = AddtoCounters.find(name);
  if (counter == AddtoCounters.end()) InternalError(AddtoCounterError);
  while (state < counter->second) {
    const std::string key = state < 0 ? name : name + "_" + std::to_string(state);
    ++state;
    const auto part = SectionTable.find(key);
    if (part == SectionTable.end()) continue;
    for (int i = part->second.firstLine; i < part->second.endLine; ++i) block.push_back(SplitLines[i]);
    return SectionStartLines[key];
  }
  return 0;
}

// The first line of the plain part that is no comment line, whole and untrimmed.
std::string FirstEntry(const std::string& name) {
  std::vector<std::string> lines;
  GetPartLines(name, lines);
  for (const std::string& line : lines)
    if (!IsCommentLine(line)) return line;
  return std::string();
}

}  // namespace

int NextWebServerBlock(std::vector<std::string>& block, int& state) {
  return NextBlock(SectionNames()[SectionWebServer], block, state);
}

bool GetSectionParts(const std::string& name, std::vector<SectionRange>& parts) {
  const auto counter = AddtoCounters.find(name);
  if (counter == AddtoCounters.end()) InternalError(AddtoCounterError);
  const auto plain = SectionTable.find(name);
  if (plain == SectionTable.end()) return false;
  parts.push_back(plain->second);
  for (int part = 0; part < counter->second; ++part) {
    const auto found = SectionTable.find(name + "_" + std::to_string(part));
    if (found != SectionTable.end()) parts.push_back(found->second);
  }
  return true;
}

bool GetPartLines(const std::string& key, std::vector<std::string>& lines) {
  const auto part = SectionTable.find(key);
  if (part == SectionTable.end()) return false;
  for (int i = part->second.firstLine; i < part->second.endLine; ++i) lines.push_back(SplitLines[i]);
  return true;
}

std::string GetEsfFileName() { return FirstEntry(SectionNames()[SectionEtsEsf]); }

std::string GetOutputFileName() { return FirstEntry(SectionNames()[SectionOutput]); }

// Unlike the other two, only "//" lines are skipped here: a "/*" comment line
// would be taken as the name.
std::string GetAddressTableFileName() {
  std::vector<std::string> lines;
  GetPartLines(SectionNames()[SectionShowEtsAdresses], lines);
  for (const std::string& line : lines)
    if (!StartsWith(line, "//")) return line;
  return std::string();
}

int ReadMacroLibsSection(std::vector<std::string>& libraryNames) {
  std::vector<std::string> lines;
  if (!GetPartLines(SectionNames()[SectionMacroLibs], lines)) return 0;
  for (const std::string& line : lines)
    if (!IsCommentLine(line) && !IsBlankOrTabOnly(line)) libraryNames.push_back(line);
  return 1;
}

void ClearSectionTables() {
  SectionTable.clear();
  SectionStartLines.clear();
  AddtoCounters.clear();
  SplitLines.clear();
  MacroLinesNumbered = 0;
  Chain = SChain();
  Walk = SWalk();
}
