// The type check of one compiled object and everything it reads: result type,
// argument types with implicit conversion, string lengths of string results,
// and the fit of a presetscene call to its scene call.
#pragma once

#include <cstddef>
#include <map>
#include <string>

#include "codegen/object_table.h"

// "presetscene - " + the name of a scene call's first input -> that scene call.
// Filled while the scene calls are compiled; read by the check of presetscene.
extern std::map<std::string, SOpObject*> SceneObjects;
// The normalised text of every compiled scene call -> that call; a scene written
// twice is refused.
extern std::map<std::string, SOpObject*> SceneCallTexts;

// Checks the object and, depth first, its inputs; changes types, converts
// untyped arguments and sets string lengths in place. Throws CRuntimeError and
// CSyntaxError with the object's text appended; ends the run with internal
// error 107 for a call without arguments that needs some.
//
// The walk never re-enters an object that it is still checking (an input cycle
// such as a = write(..., a)), and an object whose last complete check saw no
// change anywhere below it since is not checked again: a repeated check would
// change nothing and print nothing.
void CheckFunctionCall(SOpObject* object);

// Between these two calls every CheckFunctionCall shares one memory of what is
// already checked, so that a pass over the whole table stays linear. Outside
// them each call starts afresh. EndCheckPass forgets that memory.
void BeginCheckPass();
void EndCheckPass();

// Clears the state a compile leaves here: SceneObjects, SceneCallTexts and an
// open check pass.
void ResetCallCheckState();

// The steps of all checks since the last reset, each an input looked at or a check
// finished: the tests bound the work of a check by it rather than by time.
std::size_t CallCheckSteps();
