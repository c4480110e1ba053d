/*
 * Stateless byte-level text helpers: character classes, blank skipping, ASCII case folding,
 * trimming, splitting on separator sets, UTF-8 size estimates and a test for four dotted byte
 * numbers.
 */
#include "diagnostics/text_helpers.h"

#include <algorithm>
#include <boost/tokenizer.hpp>

bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }

bool IsWhiteSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool StartsWith(const std::string& text, const std::string& prefix, std::size_t at) {
  // std::string::compare throws std::out_of_range when `at` lies past the end; at exactly
  // text.size() only an empty prefix matches.
  return text.compare(at, prefix.size(), prefix) == 0;
}

std::size_t SkipBlanks(const std::string& text, std::size_t at) {
  while (at < text.size() && IsBlankOrTab(text[at])) ++at;
  return at;
}

// An `at` at or past the end counts as blank-only, as SkipBlanks hands it back unchanged.
bool IsBlankOrTabOnly(const std::string& text, std::size_t at) { return SkipBlanks(text, at) >= text.size(); }

std::string ToLowerAscii(std::string text) {
  for (char& c : text) {
    // Only A to Z are touched, so Latin-1 and UTF-8 bytes stay as they are whatever the locale.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

std::string ToUpperAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

void Trim(std::string& text) {
  const auto first = std::find_if_not(text.begin(), text.end(), IsWhiteSpace);
  text.erase(text.begin(), first);
  // An all-white text is empty by now, so there is nothing left to trim at the end.
  if (text.empty()) return;
  const auto last = std::find_if_not(text.rbegin(), text.rend(), IsWhiteSpace);
  // base() of the reverse iterator points just past the last kept character: "  ab \n" becomes "ab
  // \n" above, then "ab" here.
  text.erase(last.base(), text.end());
}

std::string Trimmed(std::string text) {
  Trim(text);
  return text;
}

std::vector<std::string> SplitDroppingEmpty(const std::string& text, const char* separators) {
  // char_separator drops the given characters and, by default, empty tokens, so "a,,b" split on
  // "," gives "a" and "b".
  const boost::char_separator<char> separator(separators);
  const boost::tokenizer<boost::char_separator<char>> pieces(text, separator);
  return std::vector<std::string>(pieces.begin(), pieces.end());
}

int Utf8CharCount(const char* text) {
  if (text == nullptr) return 0;
  int count = 0;
  // Read as unsigned so that bytes from 128 up test their top bit without sign extension.
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  while (*p != 0) {
    ++count;
    // A lead byte and its follower both have the top bit set: one character of
    // two bytes. Longer sequences are met again by their third byte.
    p += ((p[0] & 0x80) != 0 && (p[1] & 0x80) != 0) ? 2 : 1;
  }
  return count;
}

int Utf8ByteLength(const char* text) {
  if (text == nullptr) return 0;
  int length = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
    // Each Latin-1 byte from 128 up takes two bytes in UTF-8, so "aÄ" in Latin-1 gives 3.
    length += (*p < 0x80) ? 1 : 2;
  }
  return length;
}

namespace {

// At least one decimal digit, nothing else; leading zeros aside, a value in 0..255.
bool IsByteNumber(const std::string& digits) {
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return false;
  const std::size_t first = digits.find_first_not_of('0');
  // Only zeros, such as "000", is the value zero.
  if (first == std::string::npos) return true;
  const std::string significant = digits.substr(first);
  // The length check comes before stoul, so a long digit run cannot overflow it: "0255" passes,
  // "0256" does not.
  return significant.size() <= 3 && std::stoul(significant) <= 255;
}

}  // namespace

bool IsDottedQuad(const std::string& value) {
  // Starts with one empty part and opens another at each dot, so "1..2.3" or "1.2.3." yields an
  // empty part, which IsByteNumber refuses.
  std::vector<std::string> parts(1);
  for (char c : value) {
    if (c == '.')
      parts.emplace_back();
    else
      parts.back() += c;
  }
  return parts.size() == 4 && std::all_of(parts.begin(), parts.end(), IsByteNumber);
}
