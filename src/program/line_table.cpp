/*
 * Locates a character of a joined statement in the physical lines it was joined from.
 */
#include "program/line_table.h"

SPhysicalPosition FindPhysicalLine(const SLineRef& ref, const LineLengths& lengths, std::size_t position,
                                   bool endOnNextLine) {
  const std::vector<int> own = PhysicalLineLengths(ref, lengths);
  SPhysicalPosition found;
  found.column = position;
  // Negative length entries count as empty lines.
  const auto lengthOf = [&own](std::size_t k) { return static_cast<std::size_t>(own[k] < 0 ? 0 : own[k]); };
  const auto beyond = [&](std::size_t k) {
    return endOnNextLine ? lengthOf(k) <= found.column : lengthOf(k) < found.column;
  };
  found.beyondFirst = !own.empty() && beyond(0);
  std::size_t passed = 0;
  while (passed + 1 < own.size() && beyond(passed)) {
    found.column -= lengthOf(passed);
    ++passed;
  }
  found.linesBefore = static_cast<int>(passed);
  return found;
}
