#include "codegen/macro_calls.h"

// Placeholder until the expansion of macro calls in statements is built: no
// macro ever matches.
bool CompileMacroCall(const ParseTreeNode&, const std::string&, ObjectTable&, const SCompileArgs&, std::string&) {
  return false;
}
