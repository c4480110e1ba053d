// The predefined definition lines and the preprocessor's defined symbols.
#pragma once

#include <string>
#include <vector>

// Symbols defined for #ifdef / #ifndef; "WIN32" from start-up on.
extern std::vector<std::string> DefineList;
