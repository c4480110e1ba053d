#include "language/compile_context.h"

#include "language/predefined.h"

SCompileContext CompileContext;

int LateObjectsBegin = 0;
int LateObjectsEnd = 0;

void ResetLanguageState() {
  // The language tables are built once and never change; the record only refers to them.
  CompileContext = SCompileContext();
  LateObjectsBegin = 0;
  LateObjectsEnd = 0;
  DummyVariableCounter = 0;
  InitPredefinedModule();
}
