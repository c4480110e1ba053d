// Identifier handlers: plain names, "__" names (only in generated code) and "$"
// names (only in the definition lines of the ESF import). Each denotes a
// variable, created on its first mention.
#include "codegen/node_handlers.h"
#include "codegen/tree_compiler.h"
#include "diagnostics/error_exits.h"
#include "diagnostics/error_numbers.h"
#include "diagnostics/exceptions.h"
#include "diagnostics/message_catalog.h"
#include "language/compile_context.h"

namespace {

void ThrowInvalidName(int id) { throw NMeldungen::CSyntaxError(TranslateParser("Ungültiger Variablenname"), id); }

// Names beginning with "__" belong to macro expansions: lines the expansion of a
// [Macros] part generated, statements expanded while compiling, and the lines
// after those that the last [Macros] expansion produced.
bool ReservedNameAllowed() {
  return CompileContext.phase == PhaseMacroExpansion || CompileContext.currentLineFromMacro ||
         static_cast<unsigned>(CompileContext.currentLineIndex) > static_cast<unsigned>(CompileContext.macroLineCount);
}

int FindOrCreateVariable(const std::string& text, ObjectTable& table) {
  return NamedObjectIndex(text, table, KindVariable, NoType);
}

// A name that would depend on itself through its own value ends the run.
void LinkNamedVariable(ObjectTable& table, int index, const SCompileArgs& args, const std::string& text) {
  try {
    LinkObjects(table, index, args);
  } catch (const NMeldungen::CWarnung& warning) {
    ApplicationError(VariableRecursionError, " !" + TranslateTypes("Unerlaubte") + " " + warning.message + " >" + text +
                                         "=f(" + text + ")< ");
  }
}

}  // namespace

// Tags 3 and 33.
void CompileIdentifier(const ParseTreeNode& node, ObjectTable& table, const SCompileArgs& args, std::string& text) {
  if (NVantoComp::NodeTag(node) == ReservedName && !ReservedNameAllowed()) ThrowInvalidName(ReservedNameError);
  const int index = FindOrCreateVariable(text, table);
  LinkNamedVariable(table, index, args, text);
  DeclareVariable(table[static_cast<std::size_t>(index)], text);
}

// Tag 22.
void CompileDollarName(const ParseTreeNode&, ObjectTable& table, const SCompileArgs& args, std::string& text) {
  if (CompileContext.phase != PhaseImport) ThrowInvalidName(DollarNameError);
  const int index = FindOrCreateVariable(text, table);
  LinkObjects(table, index, args);
  DeclareVariable(table[static_cast<std::size_t>(index)], text);
}
