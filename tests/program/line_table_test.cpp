// The physical line a character of a joined statement lies on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program/line_table.h"

namespace {

TEST(FindPhysicalLineTest, WalksTheStatementsOwnLines) {
  // Statement of three physical lines of 4, 0 (a directive) and 5 characters, after
  // one line of 7 characters of another statement and before one of 9.
  const LineLengths lengths = {7, 4, 0, 5, 9};
  SLineRef ref;
  ref.line = 10;
  ref.firstLengthIndex = 1;
  ref.physicalLineCount = 3;
  struct {
    std::size_t position;
    bool endOnNextLine;
    bool beyondFirst;
    int linesBefore;
    std::size_t column;
  } cases[] = {
      {0, false, false, 0, 0}, {3, false, false, 0, 3}, {4, false, false, 0, 4},
      {4, true, true, 2, 0},  // at the end of the first line: on past the empty one
      {5, false, true, 2, 1},  {9, false, true, 2, 5},
      {9, true, true, 2, 5},   // the last line takes what remains
      {30, false, true, 2, 26},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.position) + (c.endOnNextLine ? " at end: next" : ""));
    const SPhysicalPosition found = FindPhysicalLine(ref, lengths, c.position, c.endOnNextLine);
    EXPECT_EQ(found.beyondFirst, c.beyondFirst);
    EXPECT_EQ(found.linesBefore, c.linesBefore);
    EXPECT_EQ(found.column, c.column);
  }
}

TEST(FindPhysicalLineTest, LineWithoutPhysicalLinesKeepsThePosition) {
  const LineLengths lengths = {3, 3};
  SLineRef generated;
  generated.line = -1;
  const SPhysicalPosition found = FindPhysicalLine(generated, lengths, 8, true);
  EXPECT_FALSE(found.beyondFirst);
  EXPECT_EQ(found.linesBefore, 0);
  EXPECT_EQ(found.column, 8u);
  // A single line past its end: beyond the first, but no line of another statement.
  SLineRef single;
  single.firstLengthIndex = 0;
  single.physicalLineCount = 1;
  const SPhysicalPosition past = FindPhysicalLine(single, lengths, 5, false);
  EXPECT_TRUE(past.beyondFirst);
  EXPECT_EQ(past.linesBefore, 0);
  EXPECT_EQ(past.column, 5u);
}

}  // namespace
