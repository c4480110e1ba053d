#include "codegen/compile_driver.h"

#include <iostream>

#include "codegen/passes.h"
#include "codegen/tree_compiler.h"
#include "diagnostics/error_exits.h"
#include "diagnostics/error_numbers.h"
#include "diagnostics/exceptions.h"
#include "diagnostics/message_catalog.h"
#include "diagnostics/position_text.h"
#include "language/compile_context.h"
#include "language/language_tables.h"
#include "preprocessor/macros.h"
#include "program/options.h"
#include "program/sections.h"

namespace {

bool generatedLines = false;

// Sets the generated-lines mark for one CompileInternalLines call, also when
// an error passes through.
class GeneratedLinesMark {
 public:
  GeneratedLinesMark() : saved_(generatedLines) { generatedLines = true; }
  ~GeneratedLinesMark() { generatedLines = saved_; }
  GeneratedLinesMark(const GeneratedLinesMark&) = delete;
  GeneratedLinesMark& operator=(const GeneratedLinesMark&) = delete;

 private:
  bool saved_;
};

// What went wrong in a statement of the program.
enum EStatementError {
  StatementDoesNotParse,  // the grammar stopped before the end of the line
  StatementSyntaxError,   // CSyntaxError while compiling
  StatementRuntimeError,  // any other diagnostic while compiling: CRuntimeError or CWarnung
};

struct SStatementError {
  EStatementError kind = StatementDoesNotParse;
  std::string message;  // the diagnostic's message with its node contexts
  int id = ParseFailureError;
  std::size_t stop = 0;    // where the grammar stopped
  std::size_t length = 0;  // how much the grammar matched
};

void NewLine() { std::cout << LineEnd << std::flush; }

void PrintFile(const SLineRef& ref) { std::cout << PositionText(ref.file); }

// "[n] \n >line<" with the file, after `title`.
void PrintLinePosition(const std::string& title, const SLineRef& ref, const std::string& line) {
  std::cout << TranslateParser(title) << "[" << ref.line + 1 << "] \n >" << line << "<";
  PrintFile(ref);
}

// The physical line on which the parser stopped, for a statement joined from
// several lines: `column` becomes the column within that line.
void PrintJoinedLine(const SLineRef& ref, const LineLengths& lineLengths, std::size_t& column) {
  const SPhysicalPosition found = FindPhysicalLine(ref, lineLengths, column, false);
  if (!found.beyondFirst) return;
  column = found.column;
  NewLine();
  std::cout << " " << TranslateParser("Anweisung erstreckt sich bis zur Zeile:") << " "
            << ref.line + found.linesBefore + 1;
}

void PrintParseFailure(const SStatementError& error, const SLineRef& ref, const std::string& line,
                       const LineLengths& lineLengths) {
  const std::string remainder = line.substr(error.stop < line.size() ? error.stop : line.size());
  NewLine();
  if (ref.line >= 0) {
    std::size_t column = error.stop;
    PrintLinePosition("Syntaxfehler in Zeile:", ref, line);
    PrintJoinedLine(ref, lineLengths, column);
    NewLine();
    std::cout << " " << TranslateParser("Gültig bis Spaltenposition:") << " {" << column
              << "} \n STOP Parser --> " << remainder;
  } else {
    std::cout << TranslateParser("Syntaxfehler in ") << MacroLineOrigin(ref.line);
    PrintFile(ref);
    NewLine();
    std::cout << " " << TranslateParser("Gültig bis Position:") << " {" << error.length << "} STOP--> "
              << remainder;
  }
  NewLine();
  NewLine();
}

void PrintDiagnosticPosition(const SStatementError& error, const SLineRef& ref, const std::string& line) {
  const bool syntax = error.kind == StatementSyntaxError;
  if (ref.line >= 0) {
    std::cout << "\n ";
    PrintLinePosition(syntax ? "Syntaxfehler in Zeile:" : "Laufzeitfehler in Zeile:", ref, line);
  } else if (syntax) {
    std::cout << TranslateParser("Syntaxfehler in ") << MacroLineOrigin(ref.line);
  } else {
    NewLine();
    std::cout << TranslateParser("Laufzeitfehler in Zeile:") << MacroLineOrigin(ref.line);
    PrintFile(ref);
  }
  std::cout << "\n  " << error.message << "  ";
}

// The one report of an error in a statement of the program: position, what
// went wrong, the error number; then the run ends with that number.
[[noreturn]] void ReportStatementError(const SStatementError& error, const SLineRef& ref, const std::string& line,
                                       const LineLengths& lineLengths) {
  if (error.kind == StatementDoesNotParse)
    PrintParseFailure(error, ref, line, lineLengths);
  else
    PrintDiagnosticPosition(error, ref, line);
  std::cout << "\n ID:" << error.id;
  ExitWithError(error.id);
}

SStatementError FromDiagnostic(EStatementError kind, const NMeldungen::CDiagnostic& diagnostic) {
  SStatementError error;
  error.kind = kind;
  error.message = diagnostic.message;
  error.id = diagnostic.id;
  return error;
}

void CompileProgramLine(const NVantoComp::SGrammatik& grammar, const std::string& line, const SLineRef& ref,
                        ObjectTable& objects, const LineLengths& lineLengths) {
  const NVantoComp::SParseResult parsed = NVantoComp::ParseStatement(grammar, line);
  if (!parsed.full && !parsed.tooDeep && !parsed.tooLarge) {
    SStatementError error;
    error.stop = parsed.stop;
    error.length = parsed.length;
    ReportStatementError(error, ref, line, lineLengths);
  }
  try {
    CompileTree(parsed, objects);
  } catch (const NMeldungen::CSyntaxError& diagnostic) {
    ReportStatementError(FromDiagnostic(StatementSyntaxError, diagnostic), ref, line, lineLengths);
  } catch (const NMeldungen::CDiagnostic& diagnostic) {
    ReportStatementError(FromDiagnostic(StatementRuntimeError, diagnostic), ref, line, lineLengths);
  }
}

}  // namespace

bool CompilingGeneratedLines() { return generatedLines; }

void CompileTree(const NVantoComp::SParseResult& parsed, ObjectTable& objects) {
  // A line the parser refused for its nesting or its size ends as the
  // compiler ends nesting and statements too large for it.
  if (parsed.tooDeep) RefuseTooDeepNesting();
  if (parsed.tooLarge) RefuseTooLargeStatement();
  if (objects.empty()) DeclareVariable(AppendObjectZero(objects), "0");
  CompileNode(parsed.tree, objects, SCompileArgs());
}

void CompileInternalLines(const std::vector<std::string>& lines, ObjectTable& objects) {
  const GeneratedLinesMark mark;
  const NVantoComp::SGrammatik grammar;
  for (const std::string& line : lines) {
    const NVantoComp::SParseResult parsed = NVantoComp::ParseStatement(grammar, line);
    if (!parsed.full) InternalError(InternalLineUnparsedError);
    try {
      CompileTree(parsed, objects);
    } catch (const NMeldungen::CSyntaxError&) {
      InternalError(InternalLineSyntaxError);
    }
  }
}

void CompileProgram(const std::vector<std::string>& programLines, const std::vector<SectionRange>& parts,
                    ObjectTable& objects, const LineTable& lineTable, const LineLengths& lineLengths) {
  const NVantoComp::SGrammatik grammar;
  const std::size_t limit = static_cast<std::size_t>(Options.maxObjects);
  CKeptObjectCount kept;
  for (const SectionRange& range : parts) {
    for (int i = range.firstLine; i < range.endLine; ++i) {
      const std::string& line = programLines[static_cast<std::size_t>(i)];
      if (line.empty()) continue;
      const SLineRef& ref = lineTable[static_cast<std::size_t>(i)];
      // A [Macros] call that left an argument empty generates the marker alone.
      if (ref.line < 0 && IsEmptyMacroArgument(line)) continue;
      CompileContext.currentLineFromMacro = ref.line < 0;
      CompileContext.currentLine = ref.line < 0 ? -ref.line : ref.line;
      CompileContext.currentFile = ref.file;
      CompileContext.currentLineIndex = i - range.firstLine;
      CompileProgramLine(grammar, line, ref, objects, lineLengths);
      // Once more objects stay than the controller holds, the run can only end
      // with error 29; it ends now, before further statements spend their memory
      // (a long sum keeps the text of every partial sum) and time on a program
      // that cannot be written.
      if (kept.Update(objects) > limit) RefuseTooManyObjects();
    }
  }
}
