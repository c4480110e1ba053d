#include "diagnostics/text_helpers.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

TEST(TextOperations, StartsWithAtAPosition) {
  EXPECT_TRUE(StartsWith("#addto [Vanto]", "#addto"));
  EXPECT_TRUE(StartsWith("  [Vanto]", "[Vanto]", 2));
  EXPECT_FALSE(StartsWith("  [Vanto]", "[Vanto]"));
  EXPECT_FALSE(StartsWith("[Van", "[Vanto]"));
  EXPECT_TRUE(StartsWith("abc", "", 3));
  EXPECT_FALSE(StartsWith("abc", "c", 3));
}

TEST(TextOperations, SkipBlanksPassesBlanksAndTabsOnly) {
  EXPECT_EQ(SkipBlanks(" \t x"), 3u);
  EXPECT_EQ(SkipBlanks("x  y", 1), 3u);
  EXPECT_EQ(SkipBlanks(" \t "), 3u);
  EXPECT_EQ(SkipBlanks(""), 0u);
  EXPECT_EQ(SkipBlanks("\n x"), 0u);  // a line feed is no blank
}

TEST(TextOperations, BlankOrTabOnlyFromAPosition) {
  struct SCase {
    std::string text;
    std::size_t at;
    bool expected;
  };
  const std::vector<SCase> cases = {
      {"", 0, true},        {" \t ", 0, true},  {"x@  \t", 2, true}, {"x@ y", 2, false},
      {" \n", 0, false},    // a line feed is no blank
      {"ab", 2, true},      {"ab", 5, true},    // at or beyond the end: nothing left
      {"\xa0", 0, false},
  };
  for (const SCase& c : cases) EXPECT_EQ(IsBlankOrTabOnly(c.text, c.at), c.expected) << '"' << c.text << "\" " << c.at;
}

// Only the ASCII letters change case; UTF-8 and Latin-1 bytes stay as they are.
TEST(TextOperations, CaseFoldingTouchesAsciiLettersOnly) {
  struct SCase {
    std::string text;
    std::string lower;
    std::string upper;
  };
  const std::vector<SCase> cases = {
      {"Page 1x2", "page 1x2", "PAGE 1X2"},
      {"@[`{", "@[`{", "@[`{"},  // the neighbours of A..Z and a..z
      {"\xc3\xa4\xc4\xe4", "\xc3\xa4\xc4\xe4", "\xc3\xa4\xc4\xe4"},
      {"", "", ""},
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(ToLowerAscii(c.text), c.lower) << c.text;
    EXPECT_EQ(ToUpperAscii(c.text), c.upper) << c.text;
  }
}

TEST(TextOperations, Trim) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"  a b \t\r", "a b"}, {"   ", ""},         {"", ""},          {"x", "x"},
      {"\n\v\f x \f\v\n", "x"}, {"a\tb", "a\tb"}, {"\xa0x\xa0", "\xa0x\xa0"},
      {std::string("\0x", 2), std::string("\0x", 2)},
  };
  for (const auto& [input, expected] : cases) {
    std::string text = input;
    Trim(text);
    EXPECT_EQ(text, expected) << '"' << input << '"';
    EXPECT_EQ(Trimmed(input), expected) << '"' << input << '"';
  }
}

TEST(TextOperations, Utf8Counts) {
  struct SCase {
    const char* text;
    int characters;
    int latin1Bytes;
  };
  const SCase cases[] = {
      {"", 0, 0},
      {"abc", 3, 3},
      {"a\xc3\xa4", 2, 5},          // a, ä in UTF-8
      {"\xe2\x82\xac", 2, 6},       // the euro sign: three bytes count two
      {"\xf0\x9f\x98\x80", 2, 8},   // four bytes count two
      {"a\xe4", 2, 3},              // a, ä in Latin-1
      {"\xe4", 1, 2},               // lone high byte at the end
      {"\xc3\xa4\xc3\xb6\xc3\xbc", 3, 12},
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(Utf8CharCount(c.text), c.characters) << c.text;
    EXPECT_EQ(Utf8ByteLength(c.text), c.latin1Bytes) << c.text;
  }
}

}  // namespace
