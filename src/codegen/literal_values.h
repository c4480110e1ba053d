// The values of numeric literals, read as their handlers read them, for rules
// that check a literal argument against a range of their own before it compiles.
#pragma once

#include <string>

#include "language/grammar.h"

// For a numeric literal (plain, typed, percent, hexadecimal or dotted number)
// sets `value` to the decimal text of the value its constant gets (10% gives 25,
// 0x63 gives 99, 99u08 gives 99) and returns true; false for any other node.
// Nothing is checked or created.
bool NumericLiteralValue(const NVantoComp::ParseTreeNode& node, std::string& value);
