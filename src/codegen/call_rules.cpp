#include "codegen/call_rules.h"

// No function has a rule of its own yet: every call takes the common path.

void CompileInitGaStatement(const ParseTreeNode&, ObjectTable&, const SCompileArgs&, std::string&) {}

void ApplyRuleBeforeArguments(int, ObjectTable&, int) {}

bool CompileOwnArguments(const ParseTreeNode&, int, ObjectTable&, int, const SCompileArgs&, std::string&) {
  return false;
}

void ApplyRuleAfterArgument(int, const ParseTreeNode&, int, ObjectTable&, int) {}

void ApplyRuleBeforeMessageOutput(const ParseTreeNode&, int, ObjectTable&, int) {}

void ApplyRuleAfterArguments(int, ObjectTable&, int) {}

void ApplyRuleAtCallEnd(int, ObjectTable&, int) {}

void ResetCallRulesState() {}
