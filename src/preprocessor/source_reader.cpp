#include "preprocessor/source_reader.h"

#include <boost/lexical_cast.hpp>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string_view>

#include "diagnostics/error_exits.h"
#include "diagnostics/error_numbers.h"
#include "diagnostics/file_identity.h"
#include "diagnostics/message_catalog.h"
#include "diagnostics/position_text.h"
#include "diagnostics/text_helpers.h"
#include "language/predefined.h"
#include "program/options.h"

namespace {

// A file as the system knows it, whatever name reaches it: device and inode.
struct SFileId {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const SFileId& other) const { return device == other.device && inode == other.inode; }
};

// What one look at a path found, before the file is opened.
struct SFileStatus {
  bool exists = false;
  bool isDirectory = false;
  SFileId id;
};

// Files whose reading has begun and not ended, outermost first: an #include of one
// of them would recurse without end.
std::vector<SFileId> FilesBeingRead;

// What the reads of this run have produced so far (see SourceLineLimit).
long long LinesRead = 0;
long long BytesRead = 0;
long long LineBound = SourceLineLimit;
long long ByteBound = SourceByteLimit;

// State of one ReadSourceFile call; an included file gets its own.
struct SReader {
  std::ifstream in;
  std::string fileName;
  CFileName sharedName;  // the same name, shared by the entries of its lines
  int mode = SourceProgram;
  std::vector<std::string>* lines = nullptr;
  LineTable* table = nullptr;
  LineLengths* lengths = nullptr;
  int lineCounter = 0;
  int braceBalance = 0;
  bool blockOpen = false;
  bool keep = true;
  std::string errorPrefix;
};

// A joined piece of a statement's text that holds a character other than white
// space: where it starts and where its last such character stands.
struct SNonWhitePiece {
  size_t start;
  int last;
};

// One statement while its physical lines are joined.
struct SStatement {
  std::string text;
  // Its pieces with a character other than white space, in order: the end of the
  // text is found without walking back over the white space of every blank line.
  std::vector<SNonWhitePiece> pieces;
  std::string lastRawLine;  // the physical line read last, as shown in error texts
  int firstLine = 0;
  // Lengths of its physical lines; kept apart until the statement is stored so
  // that lines of a file included in mid-statement do not split them.
  std::vector<int> lengths;
  // The entry of `lengths` for the physical line that the text ends with: a removed
  // continuation mark shortens that line, not a directive line read after it.
  size_t lastJoined = 0;
  bool keep = true;
};

enum EDirective { NoDirective, IfDef, IfNDef, EndIf, Include, Define, Undef, BreakIfOlder };

struct SDirectiveKeyword {
  EDirective directive;
  const char* keyword;
};

// In the order the tests run. The conditional ones come first: they are obeyed
// even inside an excluded region.
const SDirectiveKeyword ConditionalKeywords[] = {
    {IfDef, "#ifdef "}, {IfNDef, "#ifndef "}, {EndIf, "#endif"}};
const SDirectiveKeyword OtherKeywords[] = {{Include, "#include "},
                                           {Define, "#define "},
                                           {Undef, "#undef "},
                                           {BreakIfOlder, "#break_if_older_version"}};

// Index of the last character that is not white space; 0 for a text of white space
// only, -1 for an empty text, which has no last character at all.
int LastCharIndex(const std::string& text) {
  if (text.empty()) return -1;
  int index = static_cast<int>(text.size()) - 1;
  while (index > 0 && IsWhiteSpace(text[index])) --index;
  return index;
}

std::string WithoutCharacters(std::string text, const std::string& removed) {
  text.erase(std::remove_if(text.begin(), text.end(),
                            [&](char c) { return removed.find(c) != std::string::npos; }),
             text.end());
  return text;
}

EDirective MatchKeywords(const std::string& text, const SDirectiveKeyword* keywords, size_t count,
                         std::string& argument) {
  const size_t start = SkipBlanks(text);
  for (size_t i = 0; i < count; ++i) {
    const std::string_view keyword = keywords[i].keyword;  // compared in place, no copy per line
    if (text.compare(start, keyword.size(), keyword) == 0) {
      argument = text.substr(start + keyword.size());
      return keywords[i].directive;
    }
  }
  return NoDirective;
}

// The directive a text holds; only the conditional ones while lines are excluded.
EDirective FindDirective(const std::string& text, bool keep, std::string& argument) {
  EDirective found = MatchKeywords(text, ConditionalKeywords, std::size(ConditionalKeywords), argument);
  if (found == NoDirective && keep)
    found = MatchKeywords(text, OtherKeywords, std::size(OtherKeywords), argument);
  return found;
}

bool IsDefined(const std::string& symbol) {
  return std::find(DefineList.begin(), DefineList.end(), symbol) != DefineList.end();
}

std::string SourcePath(const std::string& fileName) { return Options.workDir + fileName; }

// One system call for every file read: an #include costs the same however long its
// path, where resolving the path component by component did not.
SFileStatus StatusOf(const std::string& path) {
  SFileStatus status;
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) return status;
  status.exists = true;
  status.isDirectory = S_ISDIR(info.st_mode);
  status.id = {info.st_dev, info.st_ino};
  return status;
}

// The same file reached under another name is recognised as well.
bool IsBeingRead(const SFileStatus& status) {
  return status.exists && std::find(FilesBeingRead.begin(), FilesBeingRead.end(), status.id) != FilesBeingRead.end();
}

[[noreturn]] void FileNotReadable(const std::string& path) {
  std::cout << TranslateOutput("Datei: \"") << path << TranslateOutput("\" nicht gefunden") << "\n";
  ExitWithError(FileNotFoundError);
}

[[noreturn]] void SourceTooLarge(const SReader& reader, int lineNumber) {
  static_assert(SourceLineLimit == 1048576 && SourceByteLimit == 64 << 20, "the message names both bounds");
  ApplicationError(SourceTooLargeError,
                   TranslateParser("Eingabe zu groß: Programm, #includes, ESF-Export und Makrolibs zusammen "
                                   "mehr als 1048576 Zeilen oder 64 MiB") +
                       "\n" + TranslateParser("Syntaxfehler in Zeile:") + PositionText(reader.fileName, lineNumber));
}

// Adds to what the run has read; passing a bound ends it at the line being read.
void CountRead(const SReader& reader, long long lines, long long bytes, int lineNumber) {
  LinesRead += lines;
  BytesRead += bytes;
  if (LinesRead > LineBound || BytesRead > ByteBound) SourceTooLarge(reader, lineNumber);
}

// Reads the physical line numbered `lineNumber` (1-based) in pieces, counting each
// before the next: a line without end (a device that never sends one) ends at the
// bound instead of taking all memory. The line counts with its first byte: the read
// at the end of a file that ends with a line end takes nothing, so a file of n lines
// counts n whether or not its last line has an end.
std::string ReadPhysicalLine(SReader& reader, int lineNumber) {
  std::string raw;
  char piece[4096];
  bool counted = false;
  for (;;) {
    reader.in.getline(piece, sizeof piece);
    const std::streamsize taken = reader.in.gcount();  // the line end included when it was reached
    const bool first = !counted && taken > 0;
    counted = counted || first;
    CountRead(reader, first ? 1 : 0, taken, lineNumber);
    // A stream that fails before its end would otherwise never reach it.
    if (reader.in.bad()) FileNotReadable(SourcePath(reader.fileName));
    if (reader.in.eof()) {
      raw.append(piece, static_cast<size_t>(taken));
      break;
    }
    if (!reader.in.fail()) {
      raw.append(piece, static_cast<size_t>(taken - 1));
      break;
    }
    // Only a full piece may stop short of the line end.
    if (taken != static_cast<std::streamsize>(sizeof piece - 1)) FileNotReadable(SourcePath(reader.fileName));
    raw.append(piece, static_cast<size_t>(taken));
    reader.in.clear();
  }
  // Some editors save UTF-8 text with a byte-order mark in front; it is no part of
  // the first line. Taken off the line read, not skipped by seeking back, it costs
  // no system call of its own.
  if (lineNumber == 1 && raw.compare(0, 3, "\xEF\xBB\xBF") == 0) raw.erase(0, 3);
  raw.erase(std::remove(raw.begin(), raw.end(), '\r'), raw.end());
  return raw;
}

// Braces are neither joined over nor balanced in an ESF export, whose names are
// free text that may hold them.
int BracesOf(const SReader& reader, const std::string& line) {
  return reader.mode == SourceEsfExport ? 0 : CountBraces(line);
}

void AppendLine(SReader& reader, const std::string& text, int line, const std::vector<int>& lengths) {
  SLineRef ref;
  ref.line = line;
  ref.file = reader.sharedName;
  ref.firstLengthIndex = static_cast<int>(reader.lengths->size());
  ref.physicalLineCount = static_cast<int>(lengths.size());
  reader.lengths->insert(reader.lengths->end(), lengths.begin(), lengths.end());
  reader.table->push_back(ref);
  reader.lines->push_back(text);
}

// --- errors -------------------------------------------------------------------

[[noreturn]] void MisplacedEndIf(const SReader& reader, int lineNumber) {
  ApplicationError(EndifWithoutIfdefError, TranslateParser("#endif ohne vorangehendes #ifdef") + "\n" +
                                               TranslateParser("Syntaxfehler in Zeile:") +
                                               PositionText(reader.fileName, lineNumber));
}

[[noreturn]] void IncludeTooDeep(const SReader& reader, const std::string& name, int lineNumber) {
  ApplicationError(IncludeDepthError,
                   TranslateParser("#include zu tief verschachtelt (mehr als 64 Ebenen): die Datei \"") + name +
                       "\"\n" + TranslateParser("Syntaxfehler in Zeile:") + PositionText(reader.fileName, lineNumber));
}

[[noreturn]] void IncludeCycle(const SReader& reader, const std::string& name, int lineNumber) {
  ApplicationError(IncludeCycleError,
                   TranslateParser("Zyklisches #include: die Datei \"") + name +
                       TranslateParser("\" wird bereits gelesen") + "\n" +
                       TranslateParser("Syntaxfehler in Zeile:") + PositionText(reader.fileName, lineNumber));
}

[[noreturn]] void ContinuationError(const SReader& reader, const std::string& text,
                                    const std::string& rawLine) {
  ApplicationError(DirectiveError, reader.errorPrefix + TranslateParser(text) + " in >" + rawLine + "<");
}

std::string StatementDisplay(const std::string& text) {
  const size_t shown = 80;
  if (text.size() <= shown) return text + "<";
  return text.substr(0, shown) + "< .. \n " + TranslateParser("Weitere Anweisungen folgen.") + "\n";
}

// After every empty line and every statement: an open or overclosed brace block may
// only be left behind by a comment line.
void CheckBraceBalance(const SReader& reader, const std::string& text, const std::string& rawLine) {
  if (reader.braceBalance == 0 || IsSourceCommentLine(text)) return;
  const std::string position =
      reader.errorPrefix + TranslateParser("Syntaxfehler in Zeile:") + " [" +
      std::to_string(reader.lineCounter) + "]";
  if (reader.braceBalance > 0)
    ApplicationError(BraceNotClosedError, position + "\n " + "\"{}\"-" + TranslateParser("Klammern nicht geschlossen") +
                                              "\n   in >" + StatementDisplay(text));
  ApplicationError(
      TooManyBracesClosedError,
      position + " >\n " + TranslateParser("Zu viele \"{}\"-Klammern geschlossen") + " in >" + rawLine + "<");
}

// --- directives that act the same wherever they stand -------------------------

void CheckVersion(const SReader& reader, const std::string& argument) {
  const std::string value = WithoutCharacters(argument, " ");
  float required = 0;
  try {
    required = boost::lexical_cast<float>(value);
  } catch (const boost::bad_lexical_cast&) {
    ApplicationError(
        OlderVersionError,
        reader.errorPrefix + TranslateParser("Ungültige Versionsangabe in #break_if_older_version: >") + value + "<");
  }
  if (required > boost::lexical_cast<float>(std::string(CompilerVersionNumber)))
    ApplicationError(OlderVersionError,
                     reader.errorPrefix + TranslateGeneral("\n\n !!**!! Falsche Version VantoDesk (VantoComp). "
                                                           "Upgrade erforderlich !!**!! \n\n"));
}

void ReadFile(std::vector<std::string>& lines, const std::string& fileName, LineTable& table, LineLengths& lengths,
              int mode, const SFileStatus& status);

void IncludeFile(SReader& reader, const std::string& name, int lineNumber) {
  const SFileStatus status = StatusOf(SourcePath(name));
  if (IsBeingRead(status)) IncludeCycle(reader, name, lineNumber);
  // The program file is the first of the files being read.
  if (FilesBeingRead.size() > static_cast<size_t>(IncludeDepthLimit)) IncludeTooDeep(reader, name, lineNumber);
  // An included file is program text, even inside a macro library; a file that an
  // ESF export includes is export data too, whose names may hold braces.
  const int mode = reader.mode == SourceEsfExport ? SourceEsfExport : SourceProgram;
  ReadFile(*reader.lines, name, *reader.table, *reader.lengths, mode, status);
}

// #include, #define, #undef and #break_if_older_version; `lineNumber` is the 1-based
// number of the directive's line, for the include-cycle report.
void ApplyDirective(SReader& reader, EDirective directive, const std::string& argument,
                    int lineNumber) {
  const std::string symbol = WithoutCharacters(argument, " \t");
  switch (directive) {
    case Include:
      IncludeFile(reader, argument, lineNumber);
      break;
    case Define:
      DefineList.push_back(symbol);
      break;
    case Undef: {
      auto found = std::find(DefineList.begin(), DefineList.end(), symbol);
      if (found != DefineList.end()) DefineList.erase(found);
      break;
    }
    case BreakIfOlder:
      CheckVersion(reader, argument);
      break;
    default:
      break;
  }
}

// #ifdef, #ifndef and #endif acting on `keep`, the reader's or the statement's own
// flag. Regions do not nest: the first #endif closes whatever was opened. Returns
// whether the directive was one of them. `endifLine` is the number error 90 names.
bool ApplyConditional(SReader& reader, EDirective directive, const std::string& argument, bool& keep,
                      int endifLine) {
  if (directive == IfDef || directive == IfNDef) {
    const bool defined = IsDefined(WithoutCharacters(argument, " \t"));
    keep = keep && (directive == IfDef ? defined : !defined);
    reader.blockOpen = true;
    return true;
  }
  if (directive == EndIf) {
    if (!reader.blockOpen) MisplacedEndIf(reader, endifLine);
    reader.blockOpen = false;
    keep = true;
    return true;
  }
  return false;
}

// --- joining the physical lines of one statement ------------------------------

// Appends a physical line to the statement's text.
void AppendToStatement(SStatement& statement, const std::string& raw) {
  const size_t start = statement.text.size();
  statement.text += raw;
  const int last = LastCharIndex(raw);
  if (last >= 0 && !IsWhiteSpace(raw[last])) statement.pieces.push_back({start, static_cast<int>(start) + last});
}

// LastCharIndex of the statement's text, from its pieces.
int LastStatementCharIndex(const SStatement& statement) {
  if (!statement.pieces.empty()) return statement.pieces.back().last;
  return statement.text.empty() ? -1 : 0;
}

// Removes `count` characters at `position` at the end of the statement's last piece
// and finds the piece's new end.
void EraseFromStatement(SStatement& statement, size_t position, size_t count) {
  statement.text.erase(position, count);
  std::vector<SNonWhitePiece>& pieces = statement.pieces;
  while (!pieces.empty() && pieces.back().start >= position) pieces.pop_back();
  if (pieces.empty() || pieces.back().last < static_cast<int>(position)) return;
  SNonWhitePiece& piece = pieces.back();
  int index = static_cast<int>(position) - 1;
  while (index >= static_cast<int>(piece.start) && IsWhiteSpace(statement.text[index])) --index;
  if (index >= static_cast<int>(piece.start))
    piece.last = index;
  else
    pieces.pop_back();
}

// Handles the continuation mark at the end of the statement's text, if any, before
// the next line is read.
void TakeContinuationMark(const SReader& reader, SStatement& statement) {
  const int index = LastStatementCharIndex(statement);
  if (index < 0 || statement.text[index] != '\\') return;
  if (reader.braceBalance == 0) {
    if (index != static_cast<int>(statement.text.size()) - 1 || index == 0)
      ContinuationError(reader,
                        "Zeilenumbruch mit exakt zwei >\\<-Zeichen am Ende (Leerzeichen beachten)",
                        statement.lastRawLine);
    if (statement.text[index - 1] != '\\')
      ContinuationError(reader, "Zeilenumbruch erfolgt mit zwei >\\<-Zeichen am Ende ",
                        statement.lastRawLine);
  }
  if (index >= 1 && statement.text[index - 1] == '\\') {
    EraseFromStatement(statement, index - 1, 2);
    int& length = statement.lengths[statement.lastJoined];
    length = std::max(0, length - 2);
  }
}

// Decided anew on the text as it stands: after a mark was removed and a directive
// line added nothing, the statement goes on only if the text still ends in a
// backslash or a brace block is open. An empty text has no backslash.
bool StatementGoesOn(const SReader& reader, const SStatement& statement) {
  const int index = LastStatementCharIndex(statement);
  const bool endsInBackslash = index >= 0 && statement.text[index] == '\\';
  return endsInBackslash || reader.braceBalance > 0;
}

// One continuation line: a directive takes effect, an excluded line is dropped,
// any other line is appended to the statement.
void JoinContinuationLine(SReader& reader, SStatement& statement) {
  TakeContinuationMark(reader, statement);
  ++reader.lineCounter;
  std::string raw = ReadPhysicalLine(reader, reader.lineCounter);
  if (reader.braceBalance != 0) raw = WrapCommentLine(raw);
  const int delta = BracesOf(reader, raw);
  statement.lastRawLine = raw;

  std::string argument;
  const EDirective directive = FindDirective(raw, statement.keep, argument);
  if (!ApplyConditional(reader, directive, argument, statement.keep, reader.lineCounter) &&
      directive != NoDirective)
    ApplyDirective(reader, directive, argument, reader.lineCounter);

  const bool joined = directive == NoDirective && statement.keep;
  // A line that adds nothing to the text holds no character of it.
  statement.lengths.push_back(joined ? static_cast<int>(raw.size()) : 0);
  if (joined) {
    AppendToStatement(statement, raw);
    statement.lastJoined = statement.lengths.size() - 1;
  }
  reader.braceBalance += delta;
}

void ReadStatement(SReader& reader, const std::string& text, const std::string& raw) {
  SStatement statement;
  AppendToStatement(statement, text);
  statement.lastRawLine = raw;
  statement.firstLine = reader.lineCounter++;
  statement.lengths.push_back(static_cast<int>(text.size()));
  statement.keep = reader.keep;

  while (StatementGoesOn(reader, statement) && !reader.in.eof())
    JoinContinuationLine(reader, statement);

  reader.keep = statement.keep;
  CheckBraceBalance(reader, statement.text, statement.lastRawLine);
  AppendLine(reader, statement.text, statement.firstLine, statement.lengths);
}

// --- one logical line ---------------------------------------------------------

// A directive line or an excluded line stays in the output as a comment.
void StoreAsComment(SReader& reader, const std::string& text, const std::string& raw) {
  AppendLine(reader, "//" + text, reader.lineCounter++, {static_cast<int>(raw.size())});
}

void ReadLogicalLine(SReader& reader) {
  const std::string raw = ReadPhysicalLine(reader, reader.lineCounter + 1);
  reader.braceBalance += BracesOf(reader, raw);

  if (raw.empty()) {
    const int line = reader.lineCounter++;
    CheckBraceBalance(reader, raw, raw);
    AppendLine(reader, raw, line, {0});
    return;
  }

  const std::string text = reader.braceBalance != 0 ? WrapCommentLine(raw) : raw;
  std::string argument;
  const EDirective directive = FindDirective(text, reader.keep, argument);
  // The line has not been counted yet: its 0-based number is the counter.
  if (!ApplyConditional(reader, directive, argument, reader.keep, reader.lineCounter)) {
    if (directive != NoDirective) {
      ApplyDirective(reader, directive, argument, reader.lineCounter + 1);
    } else if (reader.keep) {
      ReadStatement(reader, text, raw);
      return;
    }
  }
  StoreAsComment(reader, text, raw);
}

// Reads the file whose status was just taken, with the files it includes.
void ReadFile(std::vector<std::string>& lines, const std::string& fileName, LineTable& table, LineLengths& lengths,
              int mode, const SFileStatus& status) {
  const std::string path = SourcePath(fileName);
  SReader reader;
  if (status.isDirectory) FileNotReadable(path);
  // A file this run has written replaced what it held: reading it would read the
  // run's own output.
  if (IsOutputFile(path)) RefuseOutputOverInput(path);
  reader.in.open(path, std::ios::in | std::ios::binary);
  if (!reader.in.is_open()) FileNotReadable(path);
  // Refuses the console file of --streamout, which would replace it.
  RememberInputFile(path);
  reader.fileName = fileName;
  reader.sharedName = fileName;
  reader.mode = mode;
  reader.lines = &lines;
  reader.table = &table;
  reader.lengths = &lengths;
  if (mode == SourceMacroLibrary)
    reader.errorPrefix = TranslateMacro("Beim Lesen der Makrolib \"") + path +
                         TranslateMacro("\" trat folgender Fehler auf:\n ");

  FilesBeingRead.push_back(status.id);
  while (!reader.in.eof()) ReadLogicalLine(reader);
  if (reader.blockOpen) ApplicationError(EndifMissingError, TranslateOutput("#endif fehlt in Datei ") + fileName);
  FilesBeingRead.pop_back();
}

}  // namespace

bool IsSourceCommentLine(const std::string& text) {
  return text.compare(SkipBlanks(text), 2, "//") == 0;
}

int CountBraces(const std::string& line) {
  if (IsSourceCommentLine(line)) return 0;
  int count = 0;
  bool inQuotes = false;
  for (char c : line) {
    if (c == '"')
      inQuotes = !inQuotes;
    else if (!inQuotes && c == '{')
      ++count;
    else if (!inQuotes && c == '}')
      --count;
  }
  return count;
}

std::string WrapCommentLine(const std::string& line) {
  return IsSourceCommentLine(line) ? "/*" + line + "*/" : line;
}

void ReadSourceFile(std::vector<std::string>& lines, const std::string& fileName, LineTable& table,
                    LineLengths& lengths, int mode) {
  ReadFile(lines, fileName, table, lengths, mode, StatusOf(SourcePath(fileName)));
}

void SetSourceReadBounds(long long lines, long long bytes) {
  LineBound = lines;
  ByteBound = bytes;
}

void ResetSourceReaderState() {
  FilesBeingRead.clear();
  LinesRead = 0;
  BytesRead = 0;
}
