// The type rules of built-in calls and operators, read from the signature
// table: the result type of a call and the type each argument must have.
#pragma once

#include <vector>

#include "diagnostics/data_types.h"

// The types of one call: element 0 the call object's own type, element i the
// type of argument i-1. An element equal to NoType is untyped.
using TypeSignature = std::vector<SDataType>;

// Checks the arguments of a call of `functionId` as a group (type classes,
// common type, count for results taken from an argument) and returns the
// call's result type. Throws CRuntimeError 13, 14, 28 and CSyntaxError 10;
// ends the run with internal error 110 (no row) or 105 (empty signature).
SDataType ResultType(int functionId, const TypeSignature& signature);

// The type argument `argumentIndex` (zero-based) of the call must have; NoType
// when it is free. Throws CRuntimeError 13 for a non-integer argument of an
// integer function; ends the run with internal error 113 (no row) or 106 (the
// type list has no position for the argument).
SDataType ExpectedArgumentType(int functionId, const TypeSignature& signature,
                               unsigned argumentIndex);
