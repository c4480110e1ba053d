/*
 * Indexes the configuration lines by section. For each known section name, SplitSections keeps a
 * copy of the lines and records, in SectionTable, the half-open line range of the plain part
 * [name] and of each #addto [name] part. The addto parts are keyed name_0, name_1 and so on, and
 * AddtoCounters holds how many each name has. The readers (GetPartLines, the file-name getters,
 * NextMacrosBlock and NextWebServerBlock) take lines from that copy by key, so SplitSections must
 * run before them. InsertMacroExpansion splices generated lines into the code section, rebuilds
 * the index and numbers the new lines negatively in the line table. ClearSectionTables resets all
 * of this shared state.
 */
#include "driver/sections.h"

#include <algorithm>
#include <iostream>

#include "diagnostics/error_exits.h"
#include "diagnostics/error_numbers.h"
#include "diagnostics/message_catalog.h"
#include "diagnostics/text_helpers.h"
#include "driver/settings.h"
#include "language/language_tables.h"

// firstLine is the line after the header; endLine is the line that ends the part, or the line
// count.
std::map<std::string, SectionRange> SectionTable;
// Keeps the first line of each key, which NextBlock returns for the part it reads.
std::map<std::string, int> SectionStartLines;
// Counts the #addto parts per name; it is reset to 0 whenever the name is indexed, and NextBlock
// reads keys up to it.
std::map<std::string, int> AddtoCounters;

namespace {

// The lines the table was last built from: the readers of single parts take no
// arguments, so the positions must stay meaningful without the caller's list.
std::vector<std::string> SplitLines;

// Macro-generated lines are numbered -1, -2, ... over all [Macros] parts of the run.
int MacroLinesNumbered = 0;

bool IsPlainHeader(const std::string& line, const std::string& name) {
  return StartsWith(line, "[" + name + "]");
}

// Optional blanks, "#addto", at least one blank, "[name]".
bool IsAddtoHeader(const std::string& line, const std::string& name) {
  size_t pos = SkipBlanks(line);
  if (!StartsWith(line, "#addto", pos)) return false;
  // 6 is the length of "#addto"; at least one blank must follow, so "#addto[x]" is refused.
  pos += 6;
  const size_t afterBlanks = SkipBlanks(line, pos);
  if (afterBlanks == pos) return false;
  return StartsWith(line, "[" + name + "]", afterBlanks);
}

// A line that ends the part before it: only these exact forms in the first character.
bool EndsPart(const std::string& line) {
  // Tested at column 0 only, and with exactly one blank after #addto, so an indented [x] does not
  // end a part even though IsAddtoHeader accepts indentation.
  return StartsWith(line, "#addto [") || StartsWith(line, "[") || StartsWith(line, "-]");
}

size_t PartEnd(const std::vector<std::string>& lines, size_t header) {
  for (size_t i = header + 1; i < lines.size(); ++i)
    if (EndsPart(lines[i])) return i;
  return lines.size();
}

void StorePart(const std::string& key, int first, int end) {
  SectionTable[key] = SectionRange{first, end};
  SectionStartLines[key] = first;
}

// Example: lines "[A]", "x", "#addto [A]", "y" give A = {1, 2} and A_0 = {3, 4}. The loop resumes
// at the ending line itself, so that line is tested as a header. A second plain header for a name
// already in SectionTable ends the run.
void IndexSection(const std::vector<std::string>& lines, const std::string& name) {
  AddtoCounters[name] = 0;
  size_t i = 0;
  while (i < lines.size()) {
    const bool plain = IsPlainHeader(lines[i], name);
    if (!plain && !IsAddtoHeader(lines[i], name)) {
      ++i;
      continue;
    }
    const size_t end = PartEnd(lines, i);
    std::string key = name;
    if (plain) {
      if (SectionTable.count(key))
        ApplicationError(DuplicateSectionError, TranslateParser("Sektion [") + name + "] wurde mehrfach definiert.");
    } else {
      key += "_" + std::to_string(AddtoCounters[name]++);
    }
    StorePart(key, static_cast<int>(i + 1), static_cast<int>(end));
    i = end;
  }
}

// Dumps the table for --verbose above 3; a part that runs to the end of the lines
// shows " End of File<" and no line end, as the dump always did.
void PrintSectionTable(const std::vector<std::string>& lines) {
  const int count = static_cast<int>(lines.size());
  for (const auto& [key, range] : SectionTable) {
    std::cout << "Section: " << key << "\n Start: >";
    // A header on the last line gives firstLine equal to the count, so nothing is printed between
    // the marks.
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
  return StartsWith(line, "[" + SectionNames()[SectionVanto] + "]", SkipBlanks(line));
}

bool OpensNextPart(const std::string& line) {
  // Unlike EndsPart, leading blanks are allowed here, and any #addto counts.
  const size_t pos = SkipBlanks(line);
  return StartsWith(line, "[", pos) || StartsWith(line, "#addto", pos);
}

// New lines take the file of the table's last entry and continue the run-wide negative count: with
// two lines already numbered, three more get -3, -4 and -5. The position is capped at the table
// size.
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
  // Comment and blank lines become empty strings rather than being dropped, so the block keeps one
  // entry per source line.
  return IsCommentLine(line) || IsBlankLine(line) ? std::string() : line;
}

// state is the caller's cursor, and each call appends one part to block. With state -1 and two
// addto parts, successive calls read name, name_0 and name_1, then return 0. A start line is never
// 0, because it follows a header. Starting at 0 skips the plain part.
int NextBlock(const std::string& name, std::vector<std::string>& block, int& state, LineFilter filter) {
  const auto counter = AddtoCounters.find(name);
  // A name that was never indexed is an internal error, not an empty result.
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

// Tabs count as blank here, unlike in IsIgnoredLine.
bool IsBlankLine(const std::string& line) { return line.find_first_not_of(" \t") == std::string::npos; }

int SplitSections(const std::vector<std::string>& lines) {
  SplitLines = lines;
  for (const std::string& name : SectionNames()) IndexSection(lines, name);
  if (static_cast<unsigned>(Settings.verbosity) > 3) PrintSectionTable(lines);
  return 1;
}

int InsertMacroExpansion(std::vector<std::string>& lines, const std::vector<std::string>& generated,
                         LineTable& table) {
  // Returns 0 without change when nothing was generated or no code header exists.
  if (generated.empty()) return 0;
  size_t header = 0;
  while (header < lines.size() && !IsIndentedCodeHeader(lines[header])) ++header;
  if (header == lines.size()) return 0;
  if (header + 1 == lines.size()) {
    const std::string& name = SectionNames()[SectionVanto];
    ApplicationError(ReturnAfterVantoHeaderError, TranslateParser("Nach der Sektion [") + name +
                                                      TranslateParser("] muss ein 'Return'-Zeichen eingefügt werden."));
  }
  size_t insertAt = header + 1;
  while (insertAt < lines.size() && !OpensNextPart(lines[insertAt])) ++insertAt;
  // With no later part, the lines go before the last line: for a header at 4 in 10 lines, insertAt
  // becomes 9.
  if (insertAt == lines.size()) insertAt = lines.size() - 1;
  lines.insert(lines.begin() + insertAt, generated.begin(), generated.end());
  // The table is emptied first because IndexSection treats an existing plain key as a duplicate.
  SectionTable.clear();
  SplitSections(lines);
  // insertAt is also the position in the line table, so entries stay paired with lines by index.
  NumberGeneratedLines(table, insertAt, generated.size());
  return 1;
}

int NextMacrosBlock(std::vector<std::string>& block, int& state) {
  return NextBlock(SectionNames()[SectionMacros], block, state, EmptyIfCommentOrBlank);
}

int NextWebServerBlock(std::vector<std::string>& block, int& state) {
  return NextBlock(SectionNames()[SectionWebServer], block, state, KeepLine);
}

bool GetPartLines(const std::string& key, std::vector<std::string>& lines) {
  const auto part = SectionTable.find(key);
  if (part == SectionTable.end()) return false;
  for (int i = part->second.firstLine; i < part->second.endLine; ++i) lines.push_back(SplitLines[i]);
  return true;
}

// Returns empty when the part is absent or holds only comment lines.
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

// Returns 0 only when the section is absent; otherwise it returns 1, even if no names were added.
// Names are appended untrimmed.
int ReadMacroLibsSection(std::vector<std::string>& libraryNames) {
  std::vector<std::string> lines;
  if (!GetPartLines(SectionNames()[SectionMacroLibs], lines)) return 0;
  for (const std::string& line : lines)
    if (!IsCommentLine(line) && !IsBlankLine(line)) libraryNames.push_back(line);
  return 1;
}

void ClearSectionTables() {
  SectionTable.clear();
  SectionStartLines.clear();
  AddtoCounters.clear();
  SplitLines.clear();
  // Negative numbering of generated lines restarts at -1.
  MacroLinesNumbered = 0;
}
