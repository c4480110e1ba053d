/*
 * Chains one reset call per layer (files, language, preprocessor, object model, code generator,
 * sections, configuration, usage counts, web state) in a fixed sequence.
 */
#include "driver/compile_state.h"

#include "codegen/call_check.h"
#include "codegen/call_rules.h"
#include "codegen/object_table.h"
#include "codegen/tree_compiler.h"
#include "diagnostics/file_identity.h"
#include "diagnostics/pending_files.h"
#include "language/compile_context.h"
#include "output/usage_statistics.h"
#include "preprocessor/macros.h"
#include "program/configuration.h"
#include "program/sections.h"
#include "web/web_state.h"

void ResetCompileState() {
  // Temporaries go first, so a compile cut short leaves no file written aside.
  RemovePendingFiles();
  ResetFileIdentities();
  ResetLanguageState();
  ResetPreprocessorState();
  ResetObjectModelState();
  ResetTreeCompilerState();
  ResetCallRulesState();
  ResetCallCheckState();
  ClearSectionTables();
  ResetProgramConfiguration();
  ResetUsageCounts();
  ResetWebCompileState();
}
