#include "language/predefined.h"

std::vector<std::string> DefineList;
