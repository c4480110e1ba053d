// Small text operations shared by every subsystem.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// A blank or a tab: the characters that separate words on a line.
bool IsBlankOrTab(char c);
// A blank, tab, line feed, vertical tab, form feed or carriage return.
bool IsWhiteSpace(char c);
// Whether `text` holds `prefix` from position `at` on.
bool StartsWith(const std::string& text, const std::string& prefix, std::size_t at = 0);
// The first position from `at` on that holds no blank or tab; text.size() if none does.
std::size_t SkipBlanks(const std::string& text, std::size_t at = 0);
// Whether nothing but blanks and tabs stands from position `at` on (also when nothing does).
bool IsBlankOrTabOnly(const std::string& text, std::size_t at = 0);

// Removes leading and trailing blanks, tabs, line feeds, vertical tabs, form feeds
// and carriage returns in place.
void Trim(std::string& text);
// `text` as Trim leaves it.
std::string Trimmed(std::string text);
// Lower case for type names: only A to Z are folded, other bytes stay as they are.
std::string ToLowerAscii(std::string text);
// Upper case the same way: only a to z are folded.
std::string ToUpperAscii(std::string text);
// The pieces of `text` between any of the characters of `separators`, empty pieces dropped.
std::vector<std::string> SplitDroppingEmpty(const std::string& text, const char* separators);
// Characters of a zero-terminated UTF-8 text; a sequence of three or four bytes counts two.
int Utf8CharCount(const char* text);
// Bytes of a zero-terminated Latin-1 text once written as UTF-8 (bytes >= 128 count two).
int Utf8ByteLength(const char* text);

// Four decimal numbers 0..255 (leading zeros allowed) joined by single dots, nothing else.
bool IsDottedQuad(const std::string& value);
