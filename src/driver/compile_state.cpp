#include "driver/compile_state.h"

#include "codegen/object_table.h"
#include "driver/sections.h"
#include "language/compile_context.h"
#include "output/usage_statistics.h"
#include "preprocessor/macros.h"
#include "web/web_state.h"

void ResetCompileState() {
  ResetLanguageState();
  ResetPreprocessorState();
  ResetObjectModelState();
  ClearSectionTables();
  ResetUsageCounts();
  ResetWebCompileState();
}
