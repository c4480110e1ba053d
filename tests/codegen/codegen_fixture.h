// A fresh code generator for each test: empty table, empty name maps, the
// compile context of a program statement.
#pragma once

#include <gtest/gtest.h>

#include "codegen/object_table.h"
#include "codegen/tree_compiler.h"
#include "driver/compile_state.h"
#include "language/compile_context.h"

inline void ResetCodeGeneratorForTest(ObjectTable& table, int phase) {
  table.clear();
  ResetCompileState();
  CompileContext.phase = phase;
  CompileContext.currentLineIndex = 1;
}

class CodeGeneratorTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetCodeGeneratorForTest(table, PhaseProgram); }
  void TearDown() override { ResetCodeGeneratorForTest(table, PhaseProgram); }
  ObjectTable table;
};
