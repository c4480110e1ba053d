#include "program/sections.h"

#include <algorithm>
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

// What the last split found in SplitLines, kept so that an insertion of
// generated lines moves the parts behind it instead of splitting every line
// again for every [Macros] part.
struct SFoundPart {
  std::string key;
  size_t header = 0;
  size_t end = 0;
};
std::vector<SFoundPart> FoundParts;  // in the order they were stored
std::vector<size_t> PartOpeners;     // lines that open a part for an insertion, ascending
size_t CodeHeader = 0;               // the first code-section header, or the number of lines

// The [Macros] parts are expanded one after the other, each expansion going to the
// end of the code section. Moving every line behind that place once per part would
// cost parts x lines, so while further parts are to come their generated lines wait
// here and go into the lines in one insertion, with the last part's. Until then the
// lines, the caller's LineTable and the section table stay as they were, which is
// all that the parts still to be read need: none of them holds the place.
struct SWaitingLines {
  size_t at = 0;  // where they go, in the lines as they are
  std::vector<std::string> generated;
};
SWaitingLines Waiting;

// The [Macros] part handed out last, as the state NextMacrosBlock left behind it
// (the number of the next part to look at); NoMacrosPart outside a walk of the parts.
constexpr int NoMacrosPart = -2;
int NextMacrosState = NoMacrosPart;
// The last [Macros] part, as such a state minus 1, that has a line of its own: the
// expansion of every part up to it is inserted, a header on the last line is skipped.
int LastMacrosPartWithLines = NoMacrosPart;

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

void StorePart(const std::string& key, int first, int end) {
  SectionTable[key] = SectionRange{first, end};
  SectionStartLines[key] = first;
}

// Stores the parts of one section from its header lines (ascending). A header
// inside a part of its own section is part of that part's text, as the part
// runs on to the next line that ends a part.
void IndexSection(const std::string& name, const std::vector<size_t>& headers,
                  const std::vector<std::string>& lines, const std::vector<size_t>& partEnds) {
  AddtoCounters[name] = 0;
  size_t next = 0;
  for (size_t header : headers) {
    if (header < next) continue;
    const size_t end = partEnds[header];
    std::string key = name;
    if (lines[header][0] == '[') {
      if (SectionTable.count(key))
        ApplicationError(DuplicateSectionError, TranslateParser("Sektion [") + name + "] wurde mehrfach definiert.");
    } else {
      key += "_" + std::to_string(AddtoCounters[name]++);
    }
    StorePart(key, static_cast<int>(header + 1), static_cast<int>(end));
    FoundParts.push_back(SFoundPart{key, header, end});
    next = end;
  }
}

bool IsIndentedCodeHeader(const std::string& line);
bool OpensNextPart(const std::string& line);

// Calls visit(state, range) for every [Macros] part in the order NextMacrosBlock
// hands them out; state is -1 for the section itself and n for part "Macros_n".
template <typename Visit>
void ForEachMacrosPart(Visit visit) {
  const std::string& name = SectionNames()[SectionMacros];
  const auto counter = AddtoCounters.find(name);
  if (counter == AddtoCounters.end()) return;
  for (int state = -1; state < counter->second; ++state) {
    const auto part = SectionTable.find(state < 0 ? name : name + "_" + std::to_string(state));
    if (part != SectionTable.end()) visit(state, part->second);
  }
}

void FindLastMacrosPartWithLines(size_t lineCount) {
  LastMacrosPartWithLines = NoMacrosPart;
  ForEachMacrosPart([lineCount](int state, const SectionRange& range) {
    if (static_cast<size_t>(range.firstLine) < lineCount) LastMacrosPartWithLines = state;
  });
}

// Whether a [Macros] part after the one handed out last will have its expansion inserted.
bool MacrosInsertionsFollow() {
  return NextMacrosState != NoMacrosPart && NextMacrosState <= LastMacrosPartWithLines;
}

// Whether generated lines inserted at `at` would become part of a [Macros] part.
bool InsideMacrosPart(size_t at) {
  bool inside = false;
  ForEachMacrosPart([at, &inside](int, const SectionRange& range) {
    if (static_cast<size_t>(range.firstLine) < at && at <= static_cast<size_t>(range.endLine)) inside = true;
  });
  return inside;
}

// Indexes the parts of every known section in one pass over the lines, and
// notes where generated lines would go.
void IndexSections(const std::vector<std::string>& lines) {
  FoundParts.clear();
  PartOpeners.clear();
  CodeHeader = lines.size();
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
    if (OpensNextPart(lines[i])) PartOpeners.push_back(i);
    if (CodeHeader == lines.size() && IsIndentedCodeHeader(lines[i])) CodeHeader = i;
  }
  for (size_t k = 0; k < names.size(); ++k) IndexSection(names[k], headers[k], lines, partEnds);
  FindLastMacrosPartWithLines(lines.size());
}

// Dumps the table for --verbose above 3; a part that runs to the end of the lines
// shows " End of File<" and no line end, as the dump always did.
void PrintSectionTable(const std::vector<std::string>& lines) {
  const int count = static_cast<int>(lines.size());
  for (const auto& [key, range] : SectionTable) {
    std::cout << "Section: " << key << "\n Start: >";
    if (range.firstLine < count) std::cout << lines[range.firstLine];
    std::cout << "< Stop: >";
    if (range.endLine < count)
      std::cout << lines[range.endLine] << "<" << LineEnd;
    else
      std::cout << " End of File<";
  }
}

// Optional blanks, "[" + the code-section name + "]": here the header may be indented.
bool IsIndentedCodeHeader(const std::string& line) {
  return HasBracketedName(line, SkipBlanks(line, 0), SectionNames()[SectionVanto]);
}

bool OpensNextPart(const std::string& line) {
  const size_t pos = SkipBlanks(line, 0);
  if (pos == line.size()) return false;
  return line[pos] == '[' || (line[pos] == '#' && StartsWith(line, "#addto", pos));
}

void NumberGeneratedLines(LineTable& table, size_t at, size_t count) {
  const std::string file = table.empty() ? std::string() : table.back().file;
  std::vector<SLineRef> refs(count);
  for (SLineRef& ref : refs) {
    ref.line = -(++MacroLinesNumbered);
    ref.file = file;
    ref.firstLengthIndex = -1;
  }
  table.insert(table.begin() + std::min(at, table.size()), refs.begin(), refs.end());
}

using LineFilter = std::string (*)(const std::string&);

std::string KeepLine(const std::string& line) { return line; }

std::string EmptyIfCommentOrBlank(const std::string& line) {
  return IsCommentLine(line) || IsBlankOrTabOnly(line) ? std::string() : line;
}

int NextBlock(const std::string& name, std::vector<std::string>& block, int& state, LineFilter filter) {
  const auto counter = AddtoCounters.find(name);
  if (counter == AddtoCounters.end()) InternalError(AddtoCounterError);
  while (state < counter->second) {
    const std::string key = state < 0 ? name : name + "_" + std::to_string(state);
    ++state;
    const auto part = SectionTable.find(key);
    if (part == SectionTable.end()) continue;
    for (int i = part->second.firstLine; i < part->second.endLine; ++i) block.push_back(filter(SplitLines[i]));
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

namespace {

// Neither heads nor ends a part: inserted, it leaves every part as it was, only moved.
bool IsPlainGeneratedLine(const std::string& line) {
  bool plain = false;
  return !EndsPart(line) && HeaderSection(line, plain) < 0;
}

// Puts generated lines into the lines at `insertAt` and brings the tables up to
// date. Plain lines move the parts behind them; other lines are split again with
// the rest.
void PutGeneratedLines(const std::vector<std::string>& generated, LineTable& table, size_t insertAt) {
  SplitLines.insert(SplitLines.begin() + insertAt, generated.begin(), generated.end());
  const bool plainText = std::all_of(generated.begin(), generated.end(), IsPlainGeneratedLine);
  SectionTable.clear();
  if (plainText) {
    const size_t count = generated.size();
    const auto moved = [insertAt, count](size_t line) { return line >= insertAt ? line + count : line; };
    for (SFoundPart& part : FoundParts) {
      part.header = moved(part.header);
      part.end = moved(part.end);
      StorePart(part.key, static_cast<int>(part.header + 1), static_cast<int>(part.end));
    }
    std::vector<size_t> openers;
    openers.reserve(PartOpeners.size());
    for (size_t line : PartOpeners) {
      if (line >= insertAt) break;
      openers.push_back(line);
    }
    for (size_t i = 0; i < count; ++i)
      if (OpensNextPart(generated[i])) openers.push_back(insertAt + i);
    for (size_t line : PartOpeners)
      if (line >= insertAt) openers.push_back(line + count);
    PartOpeners.swap(openers);
    FindLastMacrosPartWithLines(SplitLines.size());
  } else {
    IndexSections(SplitLines);
  }
  NumberGeneratedLines(table, insertAt, generated.size());
}

// Inserts the waiting lines, if any.
void InsertWaitingLines(LineTable& table) {
  if (Waiting.generated.empty()) return;
  SWaitingLines waiting;
  std::swap(waiting, Waiting);
  PutGeneratedLines(waiting.generated, table, waiting.at);
}

// Whether the lines generated for a [Macros] part may wait for the next part's:
// they must leave the place of the next insertion where it is, behind them.
bool MayWait(const std::vector<std::string>& generated, size_t insertAt) {
  if (!MacrosInsertionsFollow()) return false;
  for (const std::string& line : generated)
    if (!IsPlainGeneratedLine(line) || OpensNextPart(line)) return false;
  return !Waiting.generated.empty() || !InsideMacrosPart(insertAt);
}

}  // namespace

int SplitSections(std::vector<std::string> lines) {
  Waiting = SWaitingLines();
  NextMacrosState = NoMacrosPart;
  SplitLines = std::move(lines);
  // New lines, a new table; the numbers of generated lines count on over the run.
  SectionTable.clear();
  SectionStartLines.clear();
  AddtoCounters.clear();
  IndexSections(SplitLines);
  if (static_cast<unsigned>(Console.verbosity) > 3) PrintSectionTable(SplitLines);
  return 1;
}

const std::vector<std::string>& SectionLines() { return SplitLines; }

int InsertMacroExpansion(const std::vector<std::string>& generated, LineTable& table) {
  if (generated.empty()) {
    if (!MacrosInsertionsFollow()) InsertWaitingLines(table);
    return 0;
  }
  const std::vector<std::string>& lines = SplitLines;
  const size_t header = CodeHeader;
  if (header == lines.size()) return 0;
  if (header + 1 == lines.size()) {
    const std::string& name = SectionNames()[SectionVanto];
    ApplicationError(ReturnAfterVantoHeaderError, TranslateParser("Nach der Sektion [") + name +
                                                      TranslateParser("] muss ein 'Return'-Zeichen eingefügt werden."));
  }
  const auto opener = std::upper_bound(PartOpeners.begin(), PartOpeners.end(), header);
  size_t insertAt = opener == PartOpeners.end() ? lines.size() : *opener;
  if (insertAt == lines.size()) insertAt = lines.size() - 1;

  const bool verbose = static_cast<unsigned>(Console.verbosity) > 3;
  if (MayWait(generated, insertAt)) {
    Waiting.at = insertAt;
    Waiting.generated.insert(Waiting.generated.end(), generated.begin(), generated.end());
    // The dump shows the lines at the ends of the parts; no part begins or ends on
    // a generated line, so the dump is the one the lines will give once they are in.
    if (verbose) PrintSectionTable(lines);
    return 1;
  }
  if (Waiting.generated.empty()) {
    PutGeneratedLines(generated, table, insertAt);
  } else {
    // The waiting lines stand right in front of these.
    std::vector<std::string> all;
    std::swap(all, Waiting.generated);
    Waiting = SWaitingLines();
    all.insert(all.end(), generated.begin(), generated.end());
    PutGeneratedLines(all, table, insertAt);
  }
  if (verbose) PrintSectionTable(lines);
  return 1;
}

int NextMacrosBlock(std::vector<std::string>& block, int& state, LineTable& table) {
  const int first = NextBlock(SectionNames()[SectionMacros], block, state, EmptyIfCommentOrBlank);
  NextMacrosState = first == 0 ? NoMacrosPart : state;
  // No part is left whose expansion the waiting lines could wait for.
  if (first == 0) InsertWaitingLines(table);
  return first;
}

int NextWebServerBlock(std::vector<std::string>& block, int& state) {
  return NextBlock(SectionNames()[SectionWebServer], block, state, KeepLine);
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
  FoundParts.clear();
  PartOpeners.clear();
  CodeHeader = 0;
  MacroLinesNumbered = 0;
  Waiting = SWaitingLines();
  NextMacrosState = NoMacrosPart;
  LastMacrosPartWithLines = NoMacrosPart;
}
