// Rules of particular built-in functions that take part in compiling their calls:
// the serial-port rule, the time switches, date functions and timers that compile
// their arguments themselves, the hidden variables and the registration of scene
// calls, the naming of presetscene calls, the first-argument rules of read and the
// event functions, and the initga statement.
//
// The call handler (codegen/call_handlers.cpp) calls every function below for
// every built-in call at the point named; each rule looks at the function id and
// does nothing for the functions it does not concern. `callIndex` is the table
// index of the call object, which the handler has created, named, given its kind
// and linked to its parent before any rule runs.
#pragma once

#include <string>

#include "codegen/tree_compiler.h"
#include "diagnostics/data_types.h"

// initga as a statement of its own (the call handler refuses it anywhere else).
// `text` holds the lower-cased keyword on entry and the statement's text on
// return; no call object exists and none is made.
void CompileInitGaStatement(const ParseTreeNode& node, ObjectTable& table, const SCompileArgs& args,
                            std::string& text);

// Right after the call object is linked, before anything of its arguments is
// compiled (readrs232 and sendrs232 are refused while the bus interface uses the
// serial port).
void ApplyRuleBeforeArguments(int functionId, ObjectTable& table, int callIndex);

// For the functions that compile their arguments themselves (time switches, date
// functions, timers): compiles the arguments of `node` into the call object,
// appends "(" and their texts to `text` (which holds the lower-cased keyword)
// and returns true; the handler then goes on with the closing ")". Returns false
// for every other function, which takes the common argument path. `args` are
// the call's own linking arguments.
bool CompileOwnArguments(const ParseTreeNode& node, int functionId, ObjectTable& table, int callIndex,
                         const SCompileArgs& args, std::string& text);

// On the common argument path, after argument `argumentIndex` (counted from 0)
// has been compiled, its text appended and its form checked, before its
// constant check (hidden variables of scene calls).
void ApplyRuleAfterArgument(int functionId, const ParseTreeNode& argument, int argumentIndex, ObjectTable& table,
                            int callIndex);

// On the common argument path, after the last argument, before the message
// output of a bus telegram is made (registration of a scene call).
void ApplyRuleBeforeMessageOutput(const ParseTreeNode& node, int functionId, ObjectTable& table, int callIndex);

// On the common argument path, after the message output (naming of a presetscene
// call).
void ApplyRuleAfterArguments(int functionId, ObjectTable& table, int callIndex);

// At the end of every call, after its text is declared and before an address
// call becomes an alias of its argument (first argument of read and of the event
// functions).
void ApplyRuleAtCallEnd(int functionId, ObjectTable& table, int callIndex);

// Forgets what the rules recorded during a compile: the numbering of hidden
// variables. (The registered scene calls are cleared by ResetCallCheckState.)
void ResetCallRulesState();

// --- Shared by the rule files ------------------------------------------------------------

// Appends a hidden variable to the inputs of the call object at `callIndex`: a
// value object (KindConstant) of the given type, both parts fixed, named with the next
// number of DummyVariableCounter followed by `nameSuffix`, registered by that
// name and placed at the end of the table. It is not linked: it neither
// triggers the call nor is triggered by it, and it has no gate. The name begins
// with a digit, so no program can write it.
void AppendHiddenVariable(ObjectTable& table, int callIndex, const std::string& nameSuffix,
                          const SDataType& type);
