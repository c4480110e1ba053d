#include "language/compile_context.h"

SCompileContext CompileContext;

int LateObjectsBegin = 0;
int LateObjectsEnd = 0;
