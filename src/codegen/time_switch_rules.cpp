// The functions that compile their arguments themselves: the time switches and
// date functions, whose literal arguments are checked against fixed ranges and
// which take their arguments in an order of their own, and the timers, which
// get hidden variables for the controller's running state.
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "codegen/call_rules.h"
#include "codegen/literal_values.h"
#include "diagnostics/data_types.h"
#include "diagnostics/object_kinds.h"
#include "diagnostics/value_range.h"

namespace {

const char HiddenVariableSuffix[] = "dummyVar";
const SDataType HiddenCounterType{NEibHelfer::BitLen64Bit, NEibHelfer::CalcUnsigned};  // u64
const SDataType HiddenFlagType{NEibHelfer::BitLen1Bit, NEibHelfer::CalcBit};           // b01

// The bounds of the cycle arguments, checked once both are compiled.
const SValueRange CycleCountRange{"0", "255"};
const SValueRange CycleSecondsRange{"0", "59"};

// A time switch or date function: the range of each argument (by written
// position) and the order in which the arguments are compiled, which is also the
// order of the call's inputs, and the order of their texts in the call's text.
// Positions count from 1.
struct STimeSwitchRule {
  std::vector<SValueRange> ranges;
  std::vector<int> compileOrder;
  std::vector<int> textOrder;
};

const SValueRange Hours{"0", "23"};
const SValueRange Minutes{"0", "59"};
const SValueRange Seconds{"0", "59"};
const SValueRange WeekDays{"0", "8"};
const SValueRange DaysOfMonth{"1", "31"};
const SValueRange Months{"1", "12"};
const SValueRange Years{"0", "255"};

// Keyword -> its rule; the counting forms (cwtime, ...) share the rules of the
// plain ones.
const std::map<std::string, STimeSwitchRule>& TimeSwitchRules() {
  static const STimeSwitchRule week{{Hours, Minutes, Seconds, WeekDays}, {3, 2, 1, 4}, {3, 2, 1, 4}};
  static const STimeSwitchRule hour{{Hours, Minutes, Seconds}, {3, 2, 1}, {1, 2, 3}};
  static const STimeSwitchRule minute{{Minutes, Seconds}, {2, 1}, {2, 1}};
  static const STimeSwitchRule second{{Seconds}, {1}, {1}};
  static const STimeSwitchRule date{{DaysOfMonth, Months, Years}, {1, 2, 3}, {1, 2, 3}};
  static const STimeSwitchRule month{{DaysOfMonth, Months}, {1, 2}, {1, 2}};
  static const STimeSwitchRule day{{DaysOfMonth}, {1}, {1}};
  static const std::map<std::string, STimeSwitchRule> rules = {
      {"wtime", week},   {"cwtime", week},   {"htime", hour}, {"chtime", hour},   {"mtime", minute},
      {"cmtime", minute}, {"stime", second}, {"cstime", second}, {"date", date}, {"month", month},
      {"day", day},
  };
  return rules;
}

// A numeric literal is checked by the value its constant gets, whatever form it
// is written in (99u08, 0x63 and 10% are 99, 99 and 25). A variable or an
// expression cannot be checked here; its type is checked by the call check.
void CheckArgumentRange(const ParseTreeNode& argument, const SValueRange& range) {
  const ParseTreeNode& operand = OperandNode(argument);
  std::string value;
  if (NumericLiteralValue(operand, value))
    CheckValueRange<long double>(value, range);
  else
    CheckValueRange<int>(NVantoComp::NodeText(operand), range);  // notes the unchecked range when verbose
}

const ParseTreeNode& ArgumentAt(const ParseTreeNode& node, int position) {
  return node.children[static_cast<std::size_t>(position - 1)];
}

// The time switches and date functions: each argument is range-checked and then
// compiled as an input that does not re-evaluate the call.
void CompileTimeSwitchArguments(const ParseTreeNode& node, const STimeSwitchRule& rule, int id, ObjectTable& table,
                                int callIndex, const SCompileArgs& args, std::string& text) {
  text += "(";
  std::map<int, std::string> texts;
  for (int position : rule.compileOrder) {
    const ParseTreeNode& argument = ArgumentAt(node, position);
    CheckArgumentRange(argument, rule.ranges[static_cast<std::size_t>(position - 1)]);
    texts[position] = CompileNode(argument, table, SCompileArgs::ForChild(id, callIndex, LinkAsInput, args.gateIndex));
  }
  for (std::size_t i = 0; i < rule.textOrder.size(); ++i) text += (i == 0 ? "" : ",") + texts[rule.textOrder[i]];
}

// Compiles the arguments in written order, each with its own linking arguments,
// into the call's text. The text has its "(" before the first argument is
// compiled and each "," once the argument before it is done, so that an error
// in an argument shows the call as far as it got, as for every other call.
void CompileArgumentsInto(const ParseTreeNode& node, std::initializer_list<SCompileArgs> argumentArgs,
                          ObjectTable& table, std::string& text) {
  text += "(";
  int position = 1;
  for (const SCompileArgs& args : argumentArgs) {
    const std::string argumentText = CompileNode(ArgumentAt(node, position), table, args);
    if (position > 1) text += ",";
    text += argumentText;
    ++position;
  }
}

// after, delay and cycle: both arguments are inputs that re-evaluate the call.
void CompileTimerArguments(const ParseTreeNode& node, int id, ObjectTable& table, int callIndex,
                           const SCompileArgs& args, std::string& text) {
  const SCompileArgs argumentArgs =
      SCompileArgs::ForChild(id, callIndex, LinkAsInput | LinkTriggersParent, args.gateIndex);
  CompileArgumentsInto(node, {argumentArgs, argumentArgs}, table, text);
  if (id == KindCycle) {
    CheckArgumentRange(ArgumentAt(node, 1), CycleCountRange);
    CheckArgumentRange(ArgumentAt(node, 2), CycleSecondsRange);
  }
  AppendHiddenVariable(table, callIndex, HiddenVariableSuffix, HiddenCounterType);
  if (id != KindCycle) AppendHiddenVariable(table, callIndex, HiddenVariableSuffix, HiddenFlagType);
}

// afterc and delayc: the first two arguments are linked as the call itself is
// linked to its parent, so that they are inputs only where the call is one;
// the third is always an input and is re-evaluated whenever the call changes.
void CompileCountedTimerArguments(const ParseTreeNode& node, int id, ObjectTable& table, int callIndex,
                                  const SCompileArgs& args, std::string& text) {
  SCompileArgs first = args;
  first.contextKind = id;
  first.parentIndex = callIndex;
  SCompileArgs second = first;
  second.triggeredByParent = false;
  SCompileArgs third = first;
  third.addAsInput = true;
  third.triggersParent = false;
  third.triggeredByParent = true;
  third.passive = false;
  CompileArgumentsInto(node, {first, second, third}, table, text);
  AppendHiddenVariable(table, callIndex, HiddenVariableSuffix, HiddenFlagType);
}

}  // namespace

bool CompileOwnArguments(const ParseTreeNode& node, int functionId, ObjectTable& table, int callIndex,
                         const SCompileArgs& args, std::string& text) {
  // The argument counts were checked against the function's arity before.
  const auto timeSwitch = TimeSwitchRules().find(table[static_cast<std::size_t>(callIndex)]->name);
  if (timeSwitch != TimeSwitchRules().end()) {
    CompileTimeSwitchArguments(node, timeSwitch->second, functionId, table, callIndex, args, text);
    return true;
  }
  switch (functionId) {
    case KindAfter:
    case KindDelay:
    case KindCycle:
      CompileTimerArguments(node, functionId, table, callIndex, args, text);
      return true;
    case KindAfterC:
    case KindDelayC:
      CompileCountedTimerArguments(node, functionId, table, callIndex, args, text);
      return true;
    default:
      return false;
  }
}
