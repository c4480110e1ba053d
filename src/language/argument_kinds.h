// The check of the written form of a built-in function's argument against the
// argument-kind signatures (a group address where the bus is addressed, and so on).
#pragma once

#include "language/grammar.h"

// Accepts the argument at `position` of a call of `functionId` whose parse node
// carries the rule tag `tag`, or throws NMeldungen::CSyntaxError "Ungültiger
// Datentyp" (id 18). Functions without a signature accept every form. A signature
// without an entry for the position nor for every position ends the run with
// internal error 124.
void CheckArgumentKind(int functionId, int tag, int position);
// The same for the argument's parse node.
void CheckArgumentKind(int functionId, const NVantoComp::ParseTreeNode& argument, int position);
