// Macro calls inside statements: a call of a name that is no built-in function
// is rendered back into text and offered to the macro expansion; the generated
// lines are compiled in place, the return line in the position of the call.
#pragma once

#include <string>

#include "codegen/tree_compiler.h"

// The normalised text of the subtree rooted at `node`: a leaf gives its text,
// a call "Max( a, (b + 1))", a unary expression "!( x)".
std::string TreeToText(const ParseTreeNode& node);

// Offers the call `node` (tag 5 or 36; `lowerName` is its lower-cased name) to
// the macro expansion. Returns false when no macro matched, so the caller ends
// with "Funktion unbekannt"; otherwise the expansion is compiled with the call's
// own linking arguments and `text` holds the canonical text of the macro call.
bool CompileMacroCall(const ParseTreeNode& node, const std::string& lowerName, ObjectTable& table,
                      const SCompileArgs& args, std::string& text);

// CompileMacroCall for a call already rendered into `callText`: expands it with
// the first macro that yields lines and compiles them in place (every line but
// the return line as a statement of its own, the return line with `args`).
// Returns false, changing nothing, when no macro matched. Every generated line
// that was compiled and an end marker go to the expanded-functions list.
bool CompileMacroExpansion(const std::string& callText, const std::string& lowerName, ObjectTable& table,
                           const SCompileArgs& args, std::string& text);
