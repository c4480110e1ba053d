#include "diagnostics/error_numbers.h"
#include "web/web_compiler.h"

#include <exception>
#include <iostream>
#include <string>

#include "diagnostics/error_exits.h"
#include "diagnostics/exceptions.h"
#include "diagnostics/message_catalog.h"
#include "diagnostics/position_text.h"
#include "diagnostics/text_helpers.h"
#include "program/options.h"
#include "web/page_grid.h"
#include "web/web_actions.h"
#include "web/web_grammar.h"
#include "web/web_state.h"
#include "web/web_tables.h"

namespace {

using Lines = std::vector<std::string>;

constexpr int WebErrorExit = 4;
constexpr std::size_t MaxColumns = 10;

const char* const OldModuleBanner =
    " !! ** !!  ** !!  ** !!  ** !!  ** !!  ** !!  ** !!  ** !!  ** !!  ** !!  ** !!  ** !!  ** !! ";

// A line that opens a page block: "page" in any letter case after blanks and tabs.
bool IsPageLine(const std::string& line) { return ToLowerAscii(line.substr(SkipBlanks(line), 4)) == "page"; }

bool IsEmptyOrComment(const std::string& line) { return line.empty() || StartsWith(line, "//", SkipBlanks(line)); }

// Marks the password of every user statement in a line: "user", "$" name "$",
// "[" password "]", white space allowed between the pieces and inside them.
std::vector<bool> PasswordBytes(const std::string& line) {
  std::vector<bool> secret(line.size(), false);
  auto skip = [&](std::size_t pos) {
    while (pos < line.size() && IsWhiteSpace(line[pos])) ++pos;
    return pos;
  };
  for (std::size_t at = 0; at + 4 <= line.size(); ++at) {
    bool keyword = true;
    for (std::size_t i = 0; i < 4 && keyword; ++i) keyword = (line[at + i] | 0x20) == "user"[i];
    if (!keyword) continue;
    std::size_t pos = skip(at + 4);
    if (pos >= line.size() || line[pos] != '$') continue;
    const std::size_t nameEnd = line.find('$', pos + 1);
    if (nameEnd == std::string::npos) continue;
    pos = skip(nameEnd + 1);
    if (pos >= line.size() || line[pos] != '[') continue;
    std::size_t end = pos + 1;
    while (end < line.size() && line[end] != ']') ++end;
    for (std::size_t i = pos + 1; i < end; ++i) secret[i] = true;
  }
  return secret;
}

// The line from `from` on as a report shows it: a password stands as "****".
std::string Shown(const std::string& line, std::size_t from) {
  const std::vector<bool> secret = PasswordBytes(line);
  std::string shown;
  for (std::size_t i = from; i < line.size(); ++i) {
    if (!secret[i]) {
      shown += line[i];
    } else if (i == from || !secret[i - 1]) {
      shown += "****";
    }
  }
  return shown;
}

struct SBlockSource {
  const LineTable& lineTable;
  const LineLengths& lineLengths;
};

SLineRef LineRefAt(const SBlockSource& source, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= source.lineTable.size()) return SLineRef();
  return source.lineTable[static_cast<std::size_t>(index)];
}

// The head of both reports: the line number, the line and the file.
void PrintReportHead(const SLineRef& ref, const std::string& line) {
  std::cout << TranslateWeb("Syntaxfehler [Webserver] in Zeile:") << "[" << ref.line + 1 << "] \n >"
            << Shown(line, 0) << "<" << PositionText(ref.file);
}

// The source line of a statement joined from several, when position lies beyond
// its first physical line (`inclusive`: also when it lies just at the end of one).
void PrintJoinedLine(const SLineRef& ref, const LineLengths& lengths, std::size_t& position, bool inclusive) {
  const SPhysicalPosition found = FindPhysicalLine(ref, lengths, position, inclusive);
  if (!found.beyondFirst) return;
  position = found.column;
  // ref.line is 0-based: the line reached is number ref.line + linesBefore + 1.
  std::cout << "\n " << TranslateParser("Anweisung erstreckt sich bis zur Zeile:") << " "
            << ref.line + found.linesBefore + 1;
}

[[noreturn]] void EndWithWebError() {
  std::cout << "\n\n ID:" << WebErrorExit;
  ExitWithError(WebErrorExit);
}

// text is the statement text of the line, restAt the offset in it where the
// matched part ends.
[[noreturn]] void ReportSyntaxError(const SBlockSource& source, const SLineRef& ref, const std::string& line,
                                    const std::string& text, std::size_t restAt) {
  PrintReportHead(ref, line);
  const std::size_t restLength = text.size() - restAt;
  std::size_t position = line.size() >= restLength ? line.size() - restLength : 0;
  PrintJoinedLine(ref, source.lineLengths, position, true);
  std::cout << "\n " << TranslateParser("Gültig bis Spaltenposition:") << " {" << position << "} STOP--> "
            << Shown(text, restAt) << "\n";
  EndWithWebError();
}

[[noreturn]] void ReportDiagnostic(const SBlockSource& source, const SLineRef& ref, const std::string& line,
                                   const std::string& message) {
  PrintReportHead(ref, line);
  std::cout << "\n  " << message;
  std::size_t position = line.size();
  PrintJoinedLine(ref, source.lineLengths, position, false);
  EndWithWebError();
}

void FlushCodeStack(Lines& records) {
  std::vector<std::string>& codeStack = WebState.line.codeStack;
  records.insert(records.end(), codeStack.begin(), codeStack.end());
  codeStack.clear();
}

// Compiles one line of a page block; a fault ends the run with exit code 4.
void CompileWebLine(const NWebIntern::SWebParser& parser, const std::string& line, const SLineRef& ref,
                    const SBlockSource& source, Lines& records) {
  // White space at the two ends belongs to no statement; a report measures the
  // rest of the line from the end, so the trimmed text serves it as well.
  std::string text = line;
  Trim(text);
  const char* first = text.data();
  const char* last = text.data() + text.size();
  SWebLineText& lineText = WebState.text;
  lineText.matchEnd = first;
  lineText.start = first;
  std::string message;
  try {
    const SWebParseResult result = ParseWebStatement(parser, first, last);
    if (!result.full) {
      const char* matchEnd = lineText.matchEnd;
      const char* from = matchEnd != nullptr && matchEnd >= first && matchEnd <= last ? matchEnd : first;
      lineText.start = nullptr;
      ReportSyntaxError(source, ref, line, text, static_cast<std::size_t>(from - text.data()));
    }
    WebState.cursor.EndLine(WebState.page.compactMode, WebState.line.hasElement);
    FlushCodeStack(records);
    lineText.start = nullptr;
    return;
  } catch (const NMeldungen::CDiagnostic& error) {
    message = error.message;
  } catch (const std::exception& error) {
    message = TranslateWeb("Die Anweisung konnte nicht übersetzt werden:") + " " + error.what();
  }
  lineText.start = nullptr;
  ReportDiagnostic(source, ref, line, message);
}

void CompileWebPage(const Lines& lines, std::size_t begin, std::size_t end, Lines& records,
                    const SBlockSource& source, int firstLine) {
  ResetWebPageState();
  const NWebIntern::SWebParser parser;
  for (std::size_t i = begin; i < end; ++i)
    CompileWebLine(parser, lines[i], LineRefAt(source, firstLine + static_cast<int>(i - begin)), source, records);

  CGridCursor& cursor = WebState.cursor;
  SWebRunState& run = WebState.run;
  cursor.EndPage();
  FinishPageGrid(cursor.UsedRows(), cursor.UsedColumns(), records);
  if (cursor.UsedColumns() > MaxColumns)
    ApplicationError(TooManyColumnsError, TranslateWeb("Maximale Anzahl Spalten des WebInterfaces: 10 Spalten"));

  // The listing names the page by the first word of its number.
  const std::vector<std::string> words = SplitDroppingEmpty(run.pageNumberText, " \t\n\v\f\r");
  if (!words.empty()) run.pageNumberText = words.front();

  if (Options.webBuildingInfo)
    PrintPageGrid(cursor.Row(), cursor.UsedColumns(), run.annotations, run.pageNumberText, run.pageGroupText);

  if (WebState.page.elementCounter != 0) {
    records.push_back("LBR:0x" + LowerHex(cursor.UsedColumns(), 2));
    if (run.headerFooterDeclared[NWebKeyword::Footer] == 0) records.push_back("FTR:0x01");
    if (run.headerFooterDeclared[NWebKeyword::Header] == 0) records.push_back("HDR:0x01");
  }
}

void SplitWebPages(const Lines& lines, Lines& records, const SBlockSource& source, int firstLine) {
  if (!lines.empty() && !IsPageLine(lines[0]) && !IsEmptyOrComment(lines[0])) {
    const SLineRef ref = LineRefAt(source, firstLine);
    ApplicationError(PageBeforeFirstError,
                     "\n\n !! " +
                         TranslateWeb("Die Konfiguration der Webseite beginnt nach der ersten page-Defintion.\n    "
                                      "Folgendes Kommando bitte hinter die erste Page-Definition setzten:") +
                         "\n  >" + PositionText(ref.file) + Shown(lines[0], 0) +
                         "<\n");
  }
  std::size_t pageStart = lines.size();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!IsPageLine(lines[i])) continue;
    if (pageStart < lines.size())
      CompileWebPage(lines, pageStart, i, records, source, firstLine + static_cast<int>(pageStart));
    pageStart = i;
  }
  if (pageStart < lines.size())
    CompileWebPage(lines, pageStart, lines.size(), records, source, firstLine + static_cast<int>(pageStart));
}

}  // namespace

int CompileWebServerBlock(const std::vector<std::string>& block, std::vector<std::string>& webRecords,
                          const LineTable& lineTable, const LineLengths& lineLengths, int firstLineIndex) {
  const SBlockSource source{lineTable, lineLengths};
  for (const std::string& line : block) {
    if (IsPageLine(line)) {
      SplitWebPages(block, webRecords, source, firstLineIndex);
      return 1;
    }
  }
  // A block without pages: the whole block is one page of the old web module.
  const std::size_t before = webRecords.size();
  CompileWebPage(block, 0, block.size(), webRecords, source, firstLineIndex);
  if (webRecords.size() > before) {
    std::cout << "\n" << OldModuleBanner << "\n !"
              << TranslateWeb("Warnung: Nutzung des älteren Webservermodul 1.0 - keine Seite (page) definiert.")
              << "\n";
  }
  return 1;
}
