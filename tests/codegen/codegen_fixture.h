// A fresh code generator for each test: empty table, empty name maps, the
// compile context of a program statement.
#pragma once

#include <gtest/gtest.h>

#include "codegen/object_table.h"
#include "codegen/tree_compiler.h"
#include "language/compile_context.h"

inline void ResetCodeGeneratorForTest(ObjectTable& table, int phase) {
  table.clear();
  ClearObjectPool();
  ResetTreeCompilerState();
  ObjectIndexMap.clear();
  CompileContext.phase = phase;
  CompileContext.macroDepth = 0;
  CompileContext.macroLineCount = 0;
  CompileContext.currentLine = 0;
  CompileContext.currentLineIndex = 1;
  CompileContext.currentLineFromMacro = false;
  CompileContext.currentFile.clear();
}

class CodeGeneratorTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetCodeGeneratorForTest(table, PhaseProgram); }
  void TearDown() override { ResetCodeGeneratorForTest(table, PhaseProgram); }
  ObjectTable table;
};
