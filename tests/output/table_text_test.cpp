// Hexadecimal numbers from the digit table and the table text the writers build
// their tables in.
#include "output/table_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "diagnostics/hex_text.h"

namespace {

// What the C library writes for "%0*x".
std::string PrintfHex(unsigned value, int digits) {
  // Thirty-two characters hold the widest result tried here, ten digits plus the terminating zero,
  // with room to spare.
  char text[32];
  // The "*" takes the width from the argument, and a width is a minimum only. Width 0 prints 0 as
  // "0", and 0x12345 in 2 digits prints all of "12345", so every helper below must widen rather
  // than cut.
  std::snprintf(text, sizeof text, "%0*x", digits, value);
  return text;
}

TEST(HexText, SameDigitsAsTheCLibrary) {
  const unsigned values[] = {0,      1,       9,       0xa,       0xf,        0x10,       0xff,      0x100,
                             0x12c,  0xfff,   0x1000,  0xabcd,    0xffff,     0x10000,    0x12345,   0xfffff,
                             0x100000, 0xabcdef, 0x1000000, 0x7fffffff, 0x80000000, 0xfedcba98, 0xffffffff};
  // Widths below the value's own digit count, and width 0, check that the writers widen the same
  // way the C library does.
  const int widths[] = {0, 1, 2, 3, 4, 5, 8, 10};
  for (unsigned value : values) {
    for (int digits : widths) {
      // Width 0 gives the value's own digits, so a failure is labelled, for example, "12c in 3
      // digits".
      SCOPED_TRACE(PrintfHex(value, 0) + " in " + std::to_string(digits) + " digits");
      const std::string expected = PrintfHex(value, digits);
      // A leading "x" proves that appending leaves the text already present untouched.
      std::string appended = "x";
      AppendLowerHex(appended, value, digits);
      EXPECT_EQ(appended, "x" + expected);
      STableText text;
      Append(text, 'x');
      AppendHex(text, value, digits);
      EXPECT_EQ(TextOf(text), "x" + expected);
      // WriteLowerHex fills a fixed array of MaxHexDigits characters and returns how many it used.
      // Only widths that fit that array are tried.
      if (digits <= MaxHexDigits) {
        char written[MaxHexDigits];
        EXPECT_EQ(std::string(written, WriteLowerHex(written, value, digits)), expected);
      }
    }
  }
}

TEST(TableText, PiecesAcrossManyGrowthsKeepTheirOrder) {
  STableText text;
  std::string expected;
  // 20000 rounds of pieces from 1 to about 12 characters make the storage grow many times. The
  // expected string checks that nothing is lost or reordered across those growths.
  for (int i = 0; i < 20000; ++i) {
    const std::string piece = std::to_string(i) + std::string(static_cast<std::size_t>(i % 7), '.');
    Append(text, piece);
    Append(text, ';');
    AppendHex(text, static_cast<unsigned>(i), 4);
    expected += piece + ";" + PrintfHex(static_cast<unsigned>(i), 4);
  }
  const std::string longPiece(100000, 'z');  // more than the storage holds at once
  Append(text, longPiece);
  expected += longPiece;
  EXPECT_EQ(TextOf(text), expected);
}

TEST(TableText, WrittenInLargePiecesAndEmptiedByTheWrite) {
  std::ostringstream stream;
  STableText text;
  Append(text, "short");
  // WriteFullTableText leaves a short text unwritten, so the stream stays empty and "short"
  // remains.
  WriteFullTableText(stream, text);
  EXPECT_EQ(stream.str(), "");
  EXPECT_EQ(TextOf(text), "short");
  std::string expected = "short";
  // Ten characters are added per round until the first write happens. That write then carries the
  // whole collected text in one piece and empties the storage.
  while (stream.str().empty()) {
    Append(text, "0123456789");
    expected += "0123456789";
    WriteFullTableText(stream, text);
  }
  EXPECT_EQ(stream.str(), expected);
  EXPECT_EQ(TextOf(text), "");
  Append(text, "rest");
  // WriteTableText writes whatever remains, however short, and leaves the length at zero.
  WriteTableText(stream, text);
  EXPECT_EQ(stream.str(), expected + "rest");
  EXPECT_EQ(text.length, 0u);
}

}  // namespace
