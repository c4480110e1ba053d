#include "preprocessor/macros.h"

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "diagnostics/data_types.h"
#include "diagnostics/error_exits.h"
#include "diagnostics/error_numbers.h"
#include "diagnostics/exceptions.h"
#include "diagnostics/message_catalog.h"
#include "diagnostics/position_text.h"
#include "diagnostics/text_helpers.h"
#include "language/compile_context.h"
#include "preprocessor/macro_output.h"
#include "preprocessor/source_reader.h"
#include "program/options.h"

using NMeldungen::CMakroError;

std::map<std::string, SMacro> MacroTable;
std::vector<std::string> ExpandedFunctions;
std::string EmptyMacroArgument = "__EMPTY()";
int LocalVariableCounter = 0;

namespace {

// Where one generated line came from. Its origin text, which names the macro, its
// library and the body line, is made only when a report asks for it: copied into
// every generated line, long names would take memory many times the text generated.
struct SLineOrigin {
  const SMacro* macro = nullptr;  // an entry of MacroTable, which stays put until the reset
  size_t bodyLine = 0;
  std::string generated;
  size_t suffix = 0;  // in OriginSuffixes
};
// One per generated line, in the order of generation over the run.
std::vector<SLineOrigin> LineOrigins;
// The position texts that follow the origins of the lines of [Macros] parts, one
// per part; the first, empty, follows the lines generated inside statements.
std::vector<std::string> OriginSuffixes(1);

// What the expansions of the macro call being compiled in a statement have generated.
size_t StatementTextUsed = 0;

// What the [Macros] parts of the run have generated, each line with its line end.
size_t MacrosTextUsed = 0;

// What the expansions inside the statements of the run have generated together,
// each line with its line end, against the bounds of what a run reads
// (SourceByteLimit, SourceLineLimit): one statement is held to StatementTextLimit,
// but a program of many such statements would otherwise keep gigabytes of
// generated text for the expanded-functions file and the line origins.
size_t ExpansionBytesUsed = 0;
size_t ExpansionLinesUsed = 0;

// The lines that one [Macros] call line generated: they are numbered on from those
// of the call lines before it (the line table gives generated line n the number
// -(n + 1), as LineOrigins holds their origins), so a generated header tells
// which call made it.
struct SCallExpansion {
  size_t firstLine = 0;  // the index in LineOrigins of its first line
  int generation = 0;    // of the part holding the call line: 0 for a part written in the program
  SLineRef callLine;     // the written call line at the start of the chain, where errors are reported
};
std::vector<SCallExpansion> CallExpansions;

}  // namespace

size_t StatementTextLimit() { return static_cast<size_t>(Options.maxObjects) * StatementTextPerObject; }

void ResetPreprocessorState() {
  MacroTable.clear();
  ExpandedFunctions.clear();
  LineOrigins.clear();
  OriginSuffixes.assign(1, std::string());
  LocalVariableCounter = 0;
  StatementTextUsed = 0;
  MacrosTextUsed = 0;
  ExpansionBytesUsed = 0;
  ExpansionLinesUsed = 0;
  CallExpansions.clear();
  ResetMacroOutputState();
  ResetSourceReaderState();
}

namespace {

// ---------------------------------------------------------------------------
// Small character tests. Letters and digits are those of ASCII only: bytes of
// UTF-8 text never count as letters.

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetterOrDigit(char c) { return IsAsciiLetter(c) || IsAsciiDigit(c); }

bool HasAsciiLetterOrDigit(const std::string& text) {
  for (char c : text)
    if (IsAsciiLetterOrDigit(c)) return true;
  return false;
}

// Every occurrence of `from` in `text` replaced by `to`, scanning left to right;
// text that a replacement brings in is not searched again. Stops, returning false,
// as soon as the result would be longer than `limit`.
bool ReplaceAll(const std::string& text, const std::string& from, const std::string& to, size_t limit,
                std::string& result) {
  result.clear();
  if (from.empty()) {
    result = text;
    return result.size() <= limit;
  }
  size_t start = 0;
  for (size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, start)) {
    result.append(text, start, pos - start);
    result += to;
    if (result.size() > limit) return false;
    start = pos + from.size();
  }
  result.append(text, start, std::string::npos);
  return result.size() <= limit;
}

// Cuts `text` into pieces: a kept separator is a piece of its own, a dropped one
// only ends the piece before it, every run of other characters is one piece.
// No piece is empty.
template <typename KeptSeparator, typename DroppedSeparator>
std::vector<std::string> CutIntoPieces(const std::string& text, KeptSeparator isKept, DroppedSeparator isDropped) {
  std::vector<std::string> pieces;
  std::string current;
  for (char c : text) {
    const bool kept = isKept(c);
    if (!kept && !isDropped(c)) {
      current += c;
      continue;
    }
    if (!current.empty()) pieces.push_back(current);
    current.clear();
    if (kept) pieces.push_back(std::string(1, c));
  }
  if (!current.empty()) pieces.push_back(current);
  return pieces;
}

// ---------------------------------------------------------------------------
// Library lines.

enum ELibraryLineKind { KindDescription, KindEnd, KindBegin, KindReturn, KindVar, KindOther };

// The keyword after leading blanks and tabs; `rest` receives what follows it.
bool HasKeyword(const std::string& line, const std::string& keyword, std::string& rest) {
  const size_t at = SkipBlanks(line);
  if (!StartsWith(line, keyword, at)) return false;
  rest = line.substr(at + keyword.size());
  return true;
}

// Keywords are prefixes: ":ending" closes a definition, ":variable@" declares iable@.
ELibraryLineKind ClassifyLibraryLine(const std::string& line, std::string& rest) {
  if (HasKeyword(line, ":info", rest) || HasKeyword(line, ":shortinfo", rest)) return KindDescription;
  if (HasKeyword(line, ":end", rest)) return KindEnd;
  if (HasKeyword(line, ":begin", rest)) return KindBegin;
  if (HasKeyword(line, ":return", rest)) return KindReturn;
  if (HasKeyword(line, ":var", rest)) {
    rest.erase(0, SkipBlanks(rest));
    return KindVar;
  }
  rest = line;
  return KindOther;
}

// The macro's name as the header shows it, for error texts: up to the first "(".
std::string HeaderNameForReport(const std::string& header) { return header.substr(0, header.find('(')); }

// An error of ParseMacroHeader, raised for the ":end" line at `endIndex`, with the
// position in the library and the macro's name added.
CMakroError DecorateHeaderError(const CMakroError& error, const std::vector<std::string>& lines,
                                const std::string& header, int endIndex, int bodySize) {
  const std::string name = HeaderNameForReport(header);
  if (error.id == MacroHeaderError || error.id == MacroArgumentSeparatorError)
    return CMakroError(error.message, error.id, endIndex - bodySize);
  const int line = error.line + endIndex;
  if (error.id == MacroLocalVariableError)
    return CMakroError("In Makro \"" + name + "\": " + error.message, error.id, line);
  const std::string shown = line >= 0 && line < static_cast<int>(lines.size()) ? lines[line] : std::string();
  return CMakroError("In Makro \"" + name + "\":  >" + shown + "< : " + error.message, error.id, line);
}

SLineRef LineRefAt(const LineTable& lineTable, int index) {
  if (index < 0 || index >= static_cast<int>(lineTable.size())) return SLineRef();
  return lineTable[index];
}

// The definition being collected between ":begin" and ":end".
struct SOpenDefinition {
  bool inside = false;
  std::string header;
  std::vector<std::string> bodyLines;
  std::vector<std::string> localLines;
  int returnIndex = -1;
};

// A definition left open: its header names the macro, the line is that of `index`,
// limited to the library's end. A malformed header reports its own error instead,
// with its text as the header check wrote it, placed as if `index` held the missing
// ":end" (a relative line alone would point before the library's first line).
[[noreturn]] void ThrowMissingEnd(const SOpenDefinition& open, const std::vector<std::string>& lines,
                                  const LineTable& lineTable, int index) {
  SMacro probe;
  std::string name;
  try {
    name = probe.ParseMacroHeader(open.bodyLines, open.header, open.returnIndex, open.localLines);
  } catch (const CMakroError& error) {
    const int bodySize = static_cast<int>(open.bodyLines.size());
    const int line = DecorateHeaderError(error, lines, open.header, index, bodySize).line;
    throw CMakroError(error.message, error.id, line);
  }
  const int last = static_cast<int>(lineTable.size()) - 1;
  const SLineRef ref = LineRefAt(lineTable, index < last ? index : last);
  throw CMakroError(" Makro: >" + name + "<: " + TranslateMacro("\":end\" am Ende der Makrodefinition fehlt."),
                    MacroHeaderError, ref.line);
}

void StoreDefinition(SOpenDefinition& open, std::map<std::string, SMacro>& table, const std::string& libraryName,
                     const std::vector<std::string>& lines, const LineTable& lineTable, int endIndex) {
  const int bodySize = static_cast<int>(open.bodyLines.size());
  if (open.returnIndex < 0) open.returnIndex = bodySize - 1;
  SMacro macro;
  std::string name;
  try {
    name = macro.ParseMacroHeader(open.bodyLines, open.header, open.returnIndex, open.localLines);
  } catch (const CMakroError& error) {
    throw DecorateHeaderError(error, lines, open.header, endIndex, bodySize);
  }
  macro.libraryFile = libraryName;
  for (int index = endIndex - bodySize; index <= endIndex; ++index) macro.lineRefs.push_back(LineRefAt(lineTable, index));
  if (table.count(name))
    ApplicationError(DuplicateMacroError, TranslateMacro("Makrodefinition doppelt vorhanden.") + " Makro: \"" + name +
                                              "\" in >" + libraryName + "<");
  table[name] = macro;
  open.bodyLines.clear();
  open.localLines.clear();
  open.inside = false;
}

// ---------------------------------------------------------------------------
// Header of a definition.

// Blanks end a piece and are dropped; "(", ")" and "," are pieces of their own.
std::vector<std::string> HeaderPieces(const std::string& header) {
  return CutIntoPieces(
      header, [](char c) { return c == '(' || c == ')' || c == ','; }, [](char c) { return c == ' '; });
}

// Letters, then letters, digits and underscores, then "@", then blanks and tabs only.
// Returns the name up to and including "@", or the empty text for another form.
std::string LocalVariableName(const std::string& declaration) {
  size_t at = 0;
  while (at < declaration.size() && IsAsciiLetter(declaration[at])) ++at;
  if (at == 0) return std::string();
  while (at < declaration.size() && (IsAsciiLetterOrDigit(declaration[at]) || declaration[at] == '_')) ++at;
  if (at >= declaration.size() || declaration[at] != '@') return std::string();
  if (!IsBlankOrTabOnly(declaration, at + 1)) return std::string();
  return declaration.substr(0, at + 1);
}

// ---------------------------------------------------------------------------
// Calls.

bool IsCallSeparator(char c) { return c == '(' || c == ')' || c == '"' || c == ',' || c == '$'; }

// The pieces of a call line: each separator alone, every run of other characters
// (blanks and tabs included) as one piece; joined they give the line again.
std::vector<std::string> CallPieces(const std::string& line) {
  return CutIntoPieces(line, IsCallSeparator, [](char) { return false; });
}

// A text that only closes a call: an optional "/* */" comment, an optional "//"
// comment to the end, then blanks and semicolons.
bool IsTrailingCallText(const std::string& text) {
  size_t at = 0;
  if (StartsWith(text, "/*")) {
    const size_t close = text.find("*/", 2);
    if (close != std::string::npos) at = close + 2;
  }
  if (StartsWith(text, "//", at)) at = text.size();
  while (at < text.size() && (text[at] == ' ' || text[at] == ';')) ++at;
  return at == text.size();
}

bool IsBodySeparator(char c) {
  switch (c) {
    case ' ': case '+': case '-': case '*': case '/': case '(': case ')': case '{': case '}':
    case '!': case '<': case '>': case '=': case '_': case ',': case ';': case '\t': case '\r':
      return true;
    default:
      return false;
  }
}

// The pieces of a body line: each separator alone; "^" separates and is dropped.
std::vector<std::string> BodyPieces(const std::string& line) {
  return CutIntoPieces(line, IsBodySeparator, [](char c) { return c == '^'; });
}

// Origin text of generated line `index` of an expansion of `macro`.
std::string OriginText(const SMacro& macro, size_t index, const std::string& generatedLine) {
  return "Makro: \"" + macro.name + "\"" + TranslateMacro(" in Zeile [") +
         std::to_string(macro.lineRefs[index].line) + "] in " + macro.libraryFile + "\n\t" + macro.body[index] +
         " ==>  " + generatedLine;
}

// `suffix` is the index in OriginSuffixes of the text that follows each origin.
void RecordOrigins(const SMacro& macro, const std::vector<std::string>& generated, size_t suffix) {
  for (size_t i = 0; i < generated.size(); ++i) {
    if (i >= macro.body.size() || i >= macro.lineRefs.size()) InternalError(MacroBodyLineError);
    LineOrigins.push_back(SLineOrigin{&macro, i, generated[i], suffix});
  }
}

[[noreturn]] void ReportMacroError(const CMakroError& error, const std::string& position) {
  std::cout << "\n " << TranslateMacro("Makrofehler in Zeile: ") << position << "\n  " << error.message
            << "\n ID:" << error.id;
  ExitWithError(error.id);
}

// An error of a [Macros] call line is reported at `callLine`; errors that carry a
// line of their own name that one.
[[noreturn]] void ReportBlockError(const CMakroError& error, const SLineRef& callLine) {
  const bool atCallLine = error.id == MacroHeaderError || error.id == MacroArgumentCountError ||
                          error.id == MacroArgumentSeparatorError || error.id == StatementTooLargeError ||
                          error.id == MacroRecursionError;
  const long long number = atCallLine ? static_cast<long long>(callLine.line) + 1 : static_cast<long long>(error.line) + 1;
  // No closing quote after the file name here: the editor and the users know this
  // report as it has always been written.
  ReportMacroError(error, PositionText(callLine.file, number, FileQuoteOpen));
}

[[noreturn]] void ReportStatementError(const CMakroError& error, const SLineRef& position) {
  const long long number = static_cast<long long>(position.line) + error.line + 1;
  ReportMacroError(error, PositionText(position.file, number));
}

// A macro whose lines keep calling macros this deep calls itself, directly or
// through others; without this stop the compile would recurse until the stack ends.
CMakroError RecursionError(const SMacro& macro, const std::string& callText) {
  return CMakroError(TranslateMacro("Makroaufrufe zu tief verschachtelt - ruft sich das Makro selbst auf?") +
                         " Makro: \"" + macro.name + "\" ==> " + callText,
                     MacroRecursionError, 0);
}

// The name a call line calls: its first piece without the blanks and tabs before it.
std::string CalledName(const std::vector<std::string>& pieces) {
  return pieces[0].substr(SkipBlanks(pieces[0]));
}

// The actual arguments in the pieces of a call line. Throws CMakroError 42 when
// there is a second piece and it is no "(".
std::vector<std::string> ActualArguments(const std::vector<std::string>& pieces) {
  std::vector<std::string> actual;
  if (pieces.size() < 2) return actual;
  if (pieces[1] != "(") throw CMakroError(TranslateMacro("Makroname oder \"(\" fehlt."), MacroHeaderError, 0);

  // Separators count only outside nested parentheses, double quotes and "$" texts;
  // a ")" at depth 0 does not end the scan, so text after the call is an argument.
  int depth = 0;
  bool inString = false;
  bool inDollar = false;
  int piecesInArgument = 0;
  for (size_t at = 2; at < pieces.size(); ++at) {
    const std::string& piece = pieces[at];
    if (!inDollar && IsBlankOrTabOnly(piece)) continue;
    if ((piece == "," || piece == ")") && depth == 0 && !inString && !inDollar) {
      piecesInArgument = 0;
      continue;
    }
    if (piece == "$") {
      if (!inDollar && piecesInArgument == 0) actual.push_back(std::string());
      inDollar = !inDollar;
    }
    if (!inDollar && piecesInArgument == 0 && piece != "$") {
      const std::string trimmed = Trimmed(piece);
      if (trimmed.empty()) continue;
      actual.push_back(trimmed);
    } else {
      if (actual.empty()) actual.push_back(std::string());
      actual.back() += piece;
    }
    if (!inDollar) ++piecesInArgument;
    if (piece == "(") ++depth;
    if (piece == ")") --depth;
    if (piece == "\"") inString = !inString;
  }
  if (!actual.empty() && IsTrailingCallText(actual.back())) actual.pop_back();
  return actual;
}

// An error of a call line, with the macro and the line added.
CMakroError WithCallText(const CMakroError& error, const SMacro& macro, const std::string& line) {
  return CMakroError(error.message + " Makro: \"" + macro.name + "\" ==> " + line, error.id, error.line);
}

CMakroError StatementTooLarge() {
  return CMakroError(TranslateMacro("Anweisung zu groß: mehr Operanden oder Text, als der Vanto fassen kann"),
                     StatementTooLargeError, 0);
}

// The lines of a call of `macro` with the actual arguments `actual` (one per
// body line). Throws CMakroError 43 for a wrong number of arguments, and 20 as
// soon as the lines grow longer than `textLeft` characters together; what they
// take is taken off `textLeft`.
std::vector<std::string> ExpandCall(const SMacro& macro, const std::vector<std::string>& actual,
                                    const std::string& line, size_t& textLeft) {
  if (actual.size() != macro.arguments.size())
    throw CMakroError(TranslateMacro("Falsche Anzahl von Makroargumenten bei der Expansion") +
                          TranslateMacro(" Makro:") + " \"" + macro.name + "\" ==> " + line,
                      MacroArgumentCountError, 0);

  // An argument may stand many times in a body line: the text is counted while it
  // grows, so that a call never builds more than it may keep.
  size_t used = 0;
  std::vector<std::string> generated;
  for (const std::string& bodyLine : macro.body) {
    std::string text;
    for (const std::string& piece : BodyPieces(bodyLine)) {
      // With two formal arguments of one name, the later one wins.
      const std::string* replacement = &piece;
      for (size_t j = 0; j < macro.arguments.size(); ++j)
        if (macro.arguments[j] == piece) replacement = &actual[j];
      if (replacement->size() > textLeft - used - text.size()) throw StatementTooLarge();
      text += *replacement;
    }
    used += text.size();
    generated.push_back(std::move(text));
  }

  std::string renamed;
  for (const std::string& variable : macro.localVariables) {
    const std::string newName = "__" + macro.name + "_" + std::to_string(LocalVariableCounter) + "__" +
                                variable.substr(0, variable.size() - 1);
    for (std::string& text : generated) {
      used -= text.size();
      if (!ReplaceAll(text, variable, newName, textLeft - used, renamed)) throw StatementTooLarge();
      used += renamed.size();
      text.swap(renamed);
    }
    ++LocalVariableCounter;
  }
  textLeft -= used;
  return generated;
}

// The macro that `line` calls, found by its name, and the lines of the call in
// `generated`; nullptr when no macro expands the line. The line is cut once,
// whatever the number of macros. Its errors are those of trying every macro in
// table order: a malformed call is reported with the first macro of the table,
// the wrong number of arguments with the macro called.
const SMacro* ExpandCalledMacro(const std::string& line, std::vector<std::string>& generated, size_t& textLeft) {
  if (MacroTable.empty()) return nullptr;
  const std::vector<std::string> pieces = CallPieces(line);
  if (pieces.empty()) return nullptr;
  std::vector<std::string> actual;
  try {
    actual = ActualArguments(pieces);
  } catch (const CMakroError& error) {
    throw WithCallText(error, MacroTable.begin()->second, line);
  }
  const auto called = MacroTable.find(CalledName(pieces));
  if (called == MacroTable.end()) return nullptr;
  generated = ExpandCall(called->second, actual, line, textLeft);
  return generated.empty() ? nullptr : &called->second;
}

}  // namespace

// ---------------------------------------------------------------------------

std::string SMacro::ParseMacroHeader(const std::vector<std::string>& bodyLines, const std::string& header,
                                     int returnLine, const std::vector<std::string>& localLines) {
  body = bodyLines;
  returnIndex = returnLine;
  const int bodySize = static_cast<int>(body.size());

  if (header.empty()) throw CMakroError(TranslateMacro("Makroname fehlt."), MacroHeaderError, 0);
  const std::vector<std::string> pieces = HeaderPieces(header);
  name = pieces.empty() ? std::string() : pieces[0];
  if (name.empty() || pieces.size() < 2 || pieces[1] != "(")
    throw CMakroError(TranslateMacro("Makroname oder \"(\" fehlt."), MacroHeaderError, 0);

  // A ")" does not end the list: F(a) b declares a and b; consecutive commas pass.
  bool expectingArgument = true;
  for (size_t at = 2; at < pieces.size();) {
    const std::string& piece = pieces[at];
    const bool isSeparator = piece == "," || piece == ")";
    if (isSeparator || piece == "(") {
      if (expectingArgument) {
        expectingArgument = false;  // look at the same piece again
        continue;
      }
      if (piece == "(")
        throw CMakroError(TranslateMacro("Makroargumente werden mit \",\" getrennt."), MacroArgumentSeparatorError,
                          -bodySize);
      expectingArgument = true;
      ++at;
    } else {
      if (!expectingArgument)
        throw CMakroError(TranslateMacro("Makroargumente werden mit \",\" getrennt."), MacroArgumentSeparatorError,
                          -bodySize);
      arguments.push_back(piece);
      expectingArgument = false;
      ++at;
    }
  }

  const int localCount = static_cast<int>(localLines.size());
  for (int k = 0; k < localCount; ++k) {
    const std::string variable = LocalVariableName(localLines[k]);
    if (variable.empty())
      throw CMakroError(">:var " + localLines[k] + "<\n  " +
                            TranslateMacro("Lokale Makrovariablen haben am Ende ein \"@\" Zeichen und werden "
                                           "zeilenweise getrennt definiert."),
                        MacroLocalVariableError, k - bodySize - localCount);
    localVariables.push_back(variable);
  }

  // Renaming replaces substrings, so no local name may stand inside another.
  for (size_t a = 0; a < localVariables.size(); ++a) {
    for (size_t b = a + 1; b < localVariables.size(); ++b) {
      const std::string& first = localVariables[a];
      const std::string& second = localVariables[b];
      const bool firstLonger = first.size() > second.size();
      const std::string& shorter = firstLonger ? second : first;
      const std::string& longer = firstLonger ? first : second;
      if (longer.find(shorter) == std::string::npos) continue;
      throw CMakroError("\"" + first + "\" <==> \"" + second + (firstLonger ? "\" => " : "\"  => ") +
                            TranslateMacro("Fehler: Zwei lokale Makrovariablen haben Teile des Namens gleich."),
                        MacroLocalVariableOverlapError, -bodySize);
    }
  }
  return name;
}

std::vector<std::string> SMacro::SplitMacroArguments(const std::string& line, bool& found) const {
  const std::vector<std::string> pieces = CallPieces(line);
  found = !pieces.empty() && CalledName(pieces) == name;
  return ActualArguments(pieces);
}

std::vector<std::string> SMacro::ExpandMacrosInLine(const std::string& line) const {
  const std::vector<std::string> pieces = CallPieces(line);
  std::vector<std::string> actual;
  try {
    actual = ActualArguments(pieces);
  } catch (const CMakroError& error) {
    throw WithCallText(error, *this, line);
  }
  if (pieces.empty() || CalledName(pieces) != name) return std::vector<std::string>();
  size_t textLeft = StatementTextLimit();
  return ExpandCall(*this, actual, line, textLeft);
}

// ---------------------------------------------------------------------------

int ReadMacroDefinitions(const std::vector<std::string>& lines, std::map<std::string, SMacro>& table,
                         const std::string& libraryName, const LineTable& lineTable) {
  SOpenDefinition open;
  for (size_t i = 0; i < lines.size(); ++i) {
    const int index = static_cast<int>(i);
    std::string rest;
    const ELibraryLineKind kind = ClassifyLibraryLine(lines[i], rest);
    if (kind == KindDescription) continue;
    if (kind == KindEnd) {
      StoreDefinition(open, table, libraryName, lines, lineTable, index);
      continue;
    }
    if (kind == KindBegin) {
      if (open.inside) ThrowMissingEnd(open, lines, lineTable, index);
      open.header = rest;
      open.inside = true;
      open.returnIndex = -1;
      continue;
    }
    if (!open.inside) continue;
    if (kind == KindReturn) {
      open.bodyLines.push_back(rest);
      open.returnIndex = static_cast<int>(open.bodyLines.size()) - 1;
    } else if (kind == KindVar) {
      open.localLines.push_back(rest);
    } else {
      open.bodyLines.push_back(lines[i]);
    }
  }
  // A definition without ":end" and without any body line is dropped silently.
  if (!open.bodyLines.empty()) ThrowMissingEnd(open, lines, lineTable, static_cast<int>(lines.size()) - 1);
  return 1;
}

int RunMacroStage(const std::vector<std::string>& libraryNames) {
  if (libraryNames.empty()) return 0;
  for (const std::string& libraryName : libraryNames) {
    if (libraryName.empty()) continue;
    std::vector<std::string> lines;
    LineTable lineTable;
    LineLengths lineLengths;
    ReadSourceFile(lines, libraryName, lineTable, lineLengths, SourceMacroLibrary);
    try {
      ReadMacroDefinitions(lines, MacroTable, libraryName, lineTable);
    } catch (const CMakroError& error) {
      ReportMacroError(error, "[" + std::to_string(static_cast<long long>(error.line) + 1) + "]" + " in \"" +
                                  libraryName + "\"");
    }
  }
  return 1;
}

namespace {

// Where a [Macros] part stands in the chain of parts that made one another.
struct SPartOrigin {
  int generation = 0;
  bool generated = false;
  SLineRef callLine;  // for a generated part: the written call line at the start of the chain
};

SPartOrigin OriginOfPart(const SLineRef& header) {
  SPartOrigin origin;
  if (header.line >= 0) return origin;
  const size_t line = static_cast<size_t>(-static_cast<long long>(header.line) - 1);
  const auto after = std::upper_bound(CallExpansions.begin(), CallExpansions.end(), line,
                                      [](size_t index, const SCallExpansion& call) { return index < call.firstLine; });
  if (after == CallExpansions.begin() || line >= LineOrigins.size()) InternalError(MacroLineOriginError);
  const SCallExpansion& maker = *(after - 1);
  origin.generation = maker.generation + 1;
  origin.generated = true;
  origin.callLine = maker.callLine;
  return origin;
}

// What the [Macros] parts may still generate, in characters with line ends.
size_t MacrosTextLeft() {
  const size_t limit = StatementTextLimit();
  return MacrosTextUsed < limit ? limit - MacrosTextUsed : 0;
}

}  // namespace

int ExpandMacroCalls(const SMacrosBlock& block, std::vector<std::string>& expanded) {
  const size_t originSuffix = OriginSuffixes.size();
  OriginSuffixes.push_back(PositionText(block.firstLine.file));
  const SPartOrigin origin = OriginOfPart(block.header);
  for (size_t j = 0; j < block.lines.size(); ++j) {
    const std::string& line = block.lines[j];
    if (line.empty()) continue;
    SLineRef callLine = origin.callLine;
    if (!origin.generated) {
      callLine.file = block.firstLine.file;
      callLine.line = block.firstLine.line + static_cast<int>(j);
    }
    std::vector<std::string> generated;
    const SMacro* macro = nullptr;
    // Each call line on its own, and all of them together.
    const size_t before = std::min(StatementTextLimit(), MacrosTextLeft());
    size_t textLeft = before;
    size_t used = 0;
    try {
      macro = ExpandCalledMacro(line, generated, textLeft);
      if (macro && origin.generation >= MacroNestingLimit) throw RecursionError(*macro, line);
      used = before - textLeft + generated.size();
      if (used > MacrosTextLeft()) throw StatementTooLarge();
    } catch (const CMakroError& error) {
      ReportBlockError(error, callLine);
    }
    if (macro) {
      MacrosTextUsed += used;
      CallExpansions.push_back(SCallExpansion{LineOrigins.size(), origin.generation, callLine});
      RecordOrigins(*macro, generated, originSuffix);
      expanded.insert(expanded.end(), generated.begin(), generated.end());
    } else if (HasAsciiLetterOrDigit(line)) {
      ApplicationError(MacroNotDefinedError, TranslateMacro("Makro nicht definiert") + ": \"" + line + "\"");
    }
  }
  WriteMacroOutput(expanded, block.part);
  return 1;
}

bool ExpandAllMacros(const std::string& callText, std::vector<std::string>& generated, const SLineRef& position,
                     int& returnIndex) {
  // A call met outside any expansion starts the count of the text that it and the
  // calls in its lines generate.
  if (CompileContext.macroDepth == 0) StatementTextUsed = 0;
  const size_t limit = StatementTextLimit();
  size_t textLeft = StatementTextUsed < limit ? limit - StatementTextUsed : 0;
  std::vector<std::string> lines;
  const SMacro* macro = nullptr;
  try {
    const size_t before = textLeft;
    macro = ExpandCalledMacro(callText, lines, textLeft);
    StatementTextUsed += before - textLeft;
    // Over the run a line end for each line: lines without text cost memory too.
    ExpansionBytesUsed += before - textLeft + lines.size();
    ExpansionLinesUsed += lines.size();
    if (ExpansionBytesUsed > static_cast<size_t>(SourceByteLimit) ||
        ExpansionLinesUsed > static_cast<size_t>(SourceLineLimit))
      throw StatementTooLarge();
  } catch (const CMakroError& error) {
    // Too much text is the statement's fault: the compile driver reports it with
    // the statement, as the other faults found while compiling it.
    if (error.id == StatementTooLargeError) throw NMeldungen::CRuntimeError(error.message, error.id);
    ReportStatementError(error, position);
  }
  if (!macro) return false;
  if (CompileContext.macroDepth >= MacroNestingLimit) ReportStatementError(RecursionError(*macro, callText), position);
  RecordOrigins(*macro, lines, 0);
  if (macro->returnIndex < 0) InternalError(MacroBodyLineError);
  generated.insert(generated.end(), lines.begin(), lines.end());
  returnIndex = macro->returnIndex;
  return true;
}

std::string MacroLineOrigin(int line) {
  const long long index = -static_cast<long long>(line) - 1;
  if (line >= 0 || index >= static_cast<long long>(LineOrigins.size())) InternalError(MacroLineOriginError);
  const SLineOrigin& origin = LineOrigins[static_cast<size_t>(index)];
  return OriginText(*origin.macro, origin.bodyLine, origin.generated) + OriginSuffixes[origin.suffix];
}

size_t MacroLineOriginCount() { return LineOrigins.size(); }

bool IsEmptyMacroArgument(std::string text) {
  Trim(text);
  return text == EmptyMacroArgument;
}

void AddExpandedFunction(const std::string& text) { ExpandedFunctions.push_back(text); }
