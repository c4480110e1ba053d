// Where each preprocessed line came from.
#pragma once

#include <string>
#include <vector>

struct SLineRef {
  int line = 0;       // 0-based physical line in file; negative for a macro-generated line
  std::string file;   // the name as passed to the reader
  // Index in LineLengths of the first physical line of this statement, or -1 where
  // the line has no physical lines of its own (macro-generated lines).
  int firstLengthIndex = -1;
};

using LineTable = std::vector<SLineRef>;
using LineLengths = std::vector<int>;
