#include "codegen/macro_calls.h"

#include <string>
#include <vector>

#include "diagnostics/error_numbers.h"
#include "diagnostics/exceptions.h"
#include "diagnostics/message_catalog.h"
#include "diagnostics/text_helpers.h"
#include "language/compile_context.h"
#include "language/grammar.h"
#include "preprocessor/macros.h"
#include "program/options.h"

namespace {

const char* const EndOfExpansionMarker = "\n// -------------- End of expansion ------------\n";
const char* const NoStatementText =
    "Entweder fehlt \":return\" oder letzte Makro-Zeile enthält keine Anweisung im Makro";

// One open expansion: the generated lines are compiled in the macro phase, which
// lets them use "__" names; the program phase comes back when the outermost
// expansion closes. The depth is what the macro stage compares with its nesting
// limit.
class COpenExpansion {
 public:
  COpenExpansion() {
    CompileContext.phase = PhaseMacroExpansion;
    ++CompileContext.macroDepth;
  }
  ~COpenExpansion() {
    if (--CompileContext.macroDepth == 0) CompileContext.phase = PhaseProgram;
  }
  COpenExpansion(const COpenExpansion&) = delete;
  COpenExpansion& operator=(const COpenExpansion&) = delete;
};

// The table size when the macro call being compiled outside any expansion began.
// Its expansions, nested ones included, may double at every level: once they have
// made more objects than the controller holds, the statement can never fit, and
// the compile stops before it spends the memory of the rest.
std::size_t ObjectsBeforeCall = 0;

void CheckObjectCount(const ObjectTable& table) {
  const std::size_t limit = static_cast<std::size_t>(Options.maxObjects);
  if (table.size() > ObjectsBeforeCall && table.size() - ObjectsBeforeCall > limit)
    throw NMeldungen::CRuntimeError(
        TranslateTypes("Anweisung zu groß: mehr Operanden oder Text, als der Vanto fassen kann"),
        StatementTooLargeError);
}

// The return line stands in the place of the call and is linked like it.
std::string CompileReturnLine(const std::string& line, const ParseTreeNode& root, ObjectTable& table,
                              const SCompileArgs& args) {
  // A blank line gives an expression nothing to read.
  if (IsBlankOrTabOnly(line) && args.contextKind != KindUnset)
    throw NMeldungen::CRuntimeError(TranslateTypes(NoStatementText), InvalidMacroCodeError);
  return CompileNode(root, table, args);
}

}  // namespace

bool CompileMacroCall(const ParseTreeNode& node, const std::string& lowerName, ObjectTable& table,
                      const SCompileArgs& args, std::string& text) {
  return CompileMacroExpansion(TreeToText(node), lowerName, table, args, text);
}

bool CompileMacroExpansion(const std::string& callText, const std::string& lowerName, ObjectTable& table,
                           const SCompileArgs& args, std::string& text) {
  if (CompileContext.macroDepth == 0) ObjectsBeforeCall = table.size();
  CheckObjectCount(table);
  std::vector<std::string> lines;
  int returnIndex = -1;
  const SLineRef position{CompileContext.currentLine, CompileContext.currentFile};
  if (!ExpandAllMacros(callText, lines, position, returnIndex)) return false;

  text = "Mak:" + lowerName + "==>";
  const std::size_t sizeBefore = table.size();
  std::size_t emptyArguments = 0;
  const NVantoComp::SGrammatik grammar;
  {
    const COpenExpansion expansion;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::string& line = lines[i];
      const NVantoComp::SParseResult parsed = NVantoComp::ParseStatement(grammar, line);
      if (parsed.tooLarge) RefuseTooLargeStatement();
      if (parsed.full) {
        AddExpandedFunction(line);
        if (static_cast<int>(i) == returnIndex)
          text += CompileReturnLine(line, parsed.tree, table, args);
        else
          CompileNode(parsed.tree, table, SCompileArgs());
      } else if (IsEmptyMacroArgument(line)) {
        ++emptyArguments;
      } else {
        throw NMeldungen::CSyntaxError(TranslateParser("Makro genieriert ungültigen Code") + " >" + line + "<",
                                       InvalidMacroCodeError);
      }
    }
    if (table.size() == sizeBefore && emptyArguments == 0)
      throw NMeldungen::CSyntaxError(TranslateParser(NoStatementText), InvalidMacroCodeError);
    CheckObjectCount(table);
  }
  AddExpandedFunction(EndOfExpansionMarker);
  return true;
}
