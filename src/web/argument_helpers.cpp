/*
 * Shared helpers for the web actions: a length measure and per-kind limits for texts, access to
 * the record being built on the code stack, and small text conversions, including a strict
 * unsigned decimal reader.
 */
#include "diagnostics/data_types.h"
#include "diagnostics/hex_text.h"
#include "web/web_actions.h"
#include "web/web_state.h"
#include "web/web_tables.h"

int WebTextLength(const std::string& text) {
  int length = 0;
  // Each byte at or above 0x80 counts two and every other byte one, so "a" followed by two such
  // bytes measures 5.
  for (const char c : text) length += static_cast<unsigned char>(c) >= 0x80 ? 2 : 1;
  return length;
}

int WebTextLimit(const std::string& kind) {
  const std::map<std::string, int>& limits = WebTextLimits();
  const auto limit = limits.find(kind);
  // A kind without an entry gets 0.
  return limit == limits.end() ? 0 : limit->second;
}

std::string& TopCodeString() {
  // The keyword action has always pushed the record; an empty stack only means
  // that an argument is compiled on its own.
  std::vector<std::string>& codeStack = WebState.line.codeStack;
  if (codeStack.empty()) codeStack.emplace_back();
  return codeStack.back();
}

std::string WithoutEnds(const std::string& text) {
  // Drops the first and last character, so "(5)" gives "5"; text shorter than two characters gives
  // an empty string.
  return text.size() < 2 ? std::string() : text.substr(1, text.size() - 2);
}

std::string LowerHex(unsigned value, int digits) {
  std::string text;
  AppendLowerHex(text, value, digits);
  return text;
}

std::vector<std::string> ListItems(const std::string& list) { return SplitDroppingEmpty(list, ","); }

bool ReadUnsignedDecimal(const std::string& text, unsigned long& value) {
  // One leading '+' is allowed; empty text, a lone '+' or any non-digit returns false and leaves
  // value unchanged.
  std::size_t pos = !text.empty() && text[0] == '+' ? 1 : 0;
  if (pos == text.size()) return false;
  unsigned long number = 0;
  for (; pos < text.size(); ++pos) {
    if (text[pos] < '0' || text[pos] > '9') return false;
    number = number * 10 + static_cast<unsigned long>(text[pos] - '0');
    // The check runs after each digit, so "4294967296" is rejected at its last digit.
    if (number > 0xffffffffUL) return false;
  }
  value = number;
  return true;
}
