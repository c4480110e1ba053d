// What the rule files share: the hidden variables of timers and scenes, and the
// reset of the rules' state. The rules themselves are in time_switch_rules.cpp,
// scene_rules.cpp and bus_rules.cpp.
#include "codegen/call_rules.h"

#include <string>

#include "language/language_tables.h"

void AppendHiddenVariable(ObjectTable& table, int callIndex, const std::string& nameSuffix,
                          const SDataType& type) {
  const std::string name = std::to_string(DummyVariableCounter++) + nameSuffix;
  SOpObject* hidden = table[static_cast<std::size_t>(NamedObjectIndex(name, table, KindConstant, type))];
  table[static_cast<std::size_t>(callIndex)]->inputs.push_back(hidden);
}

void ResetCallRulesState() { DummyVariableCounter = 0; }
