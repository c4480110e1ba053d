// The rules for the statements of then- and else-branches, applied to an if
// object once its branch is compiled: which calls a branch may not use, which
// calls the if object triggers itself, and on which functions an else-branch may
// not depend.
//
// The walks follow the inputs of objects. Inputs may form cycles (the arguments
// of a late function do not trigger its call, so a variable may read itself
// through one) and shared variables make many paths to one object, so every walk
// visits each object once. The checks of the if statements also remember, object
// by object, which of the kinds they look for stand below it, so that they go
// down only where such a kind lies instead of walking the whole input cone of
// every branch again; what an object reads later, when a variable used before
// its definition gets its value, comes in from LinkObjects (NoteInputAdded).
#pragma once

#include <cstddef>
#include <vector>

#include "codegen/object_table.h"

// True when `object` or an object reachable from it through inputs has `kind`.
bool ContainsKind(const SOpObject* object, int kind);

// Appends to `found`, depth first in input order, `object` and every object
// reachable from it through inputs whose kind is `kind`, leaving out `excluded`.
// Each object is appended once.
void WalkTreeForCalls(SOpObject* object, int kind, std::vector<SOpObject*>& found, const SOpObject* excluded);

// Refuses, for every statement object the if object triggers, an after or
// delay call among its inputs (33, 46) and an eval call in or under it (75).
// Throws CSyntaxError.
void CheckBranchRestrictions(const SOpObject* ifObject);

// Lets the if object trigger directly every call of a branch-action function
// (sendmail, writeflash, ...) at any depth below its statements, function by
// function in ascending id order. Statements that are if objects themselves are
// left to their own branch actions. Throws the CWarnung of AddTrigger.
void AttachBranchActions(SOpObject* ifObject);

// Refuses a condition of an else-branch that depends on change, event,
// eventread, eventresponse or eventwrite (49, naming the function). Throws
// CSyntaxError.
void CheckElseDependency(const SOpObject* elseObject);

// Tells the branch rules that `object` got another input (LinkObjects does), so
// that what they remember of the kinds below it takes the new input in.
void NoteInputAdded(SOpObject* object);

// Forgets the objects noted by NoteInputAdded; part of the state reset.
void ResetBranchRulesState();

// The objects all walks of the branch rules took up since the last reset: the
// tests bound the work of a check by it rather than by time.
std::size_t BranchRulesWalkSteps();
