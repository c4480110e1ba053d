// Range checks of numbers and text constants.
//
// Integer variants compare the decimal texts exactly, whatever their size, so a
// number that the variant's type cannot hold is reported as out of range instead
// of slipping through as "not a number". Floating-point variants convert with
// lexical_cast and treat an overflowing text the same way.
#include "diagnostics/value_range.h"

#include <boost/lexical_cast.hpp>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <type_traits>

#include "diagnostics/error_numbers.h"
#include "diagnostics/exceptions.h"
#include "diagnostics/message_catalog.h"
#include "driver/settings.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// An integer as sign and decimal digits, without leading zeros; zero is never negative.
struct SDecimalInteger {
  bool negative = false;
  std::string digits;
};

// Reads an optional sign and one or more digits, nothing else (no blanks).
bool ParseDecimalInteger(const std::string& text, SDecimalInteger& number) {
  std::size_t pos = 0;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
  if (pos == text.size()) return false;
  for (std::size_t i = pos; i < text.size(); ++i) {
    if (!IsDigit(text[i])) return false;
  }
  const std::size_t firstSignificant = text.find_first_not_of('0', pos);
  number.digits = firstSignificant == std::string::npos ? "0" : text.substr(firstSignificant);
  number.negative = negative && number.digits != "0";
  return true;
}

int CompareMagnitudes(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  const int order = a.compare(b);
  return (order > 0) - (order < 0);
}

// -1, 0 or 1 as a is smaller than, equal to or greater than b.
int Compare(const SDecimalInteger& a, const SDecimalInteger& b) {
  if (a.negative != b.negative) return a.negative ? -1 : 1;
  const int magnitude = CompareMagnitudes(a.digits, b.digits);
  return a.negative ? -magnitude : magnitude;
}

template <typename T>
SDecimalInteger DecimalOf(T number) {
  SDecimalInteger decimal;
  ParseDecimalInteger(std::to_string(number), decimal);
  return decimal;
}

// Decimal number form of the floating-point variants: optional sign, digits with
// an optional point (or a point and digits), optional exponent.
bool HasDecimalNumberForm(const std::string& text) {
  std::size_t pos = 0;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
  std::size_t mantissaDigits = 0;
  while (pos < text.size() && IsDigit(text[pos])) ++pos, ++mantissaDigits;
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    while (pos < text.size() && IsDigit(text[pos])) ++pos, ++mantissaDigits;
  }
  if (mantissaDigits == 0) return false;
  if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
    ++pos;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
    const std::size_t exponentStart = pos;
    while (pos < text.size() && IsDigit(text[pos])) ++pos;
    if (pos == exponentStart) return false;
  }
  return pos == text.size();
}

// For a text in decimal number form that does not convert to T: true when its
// magnitude is at least 1, which can only mean that it is too large for T;
// otherwise it is too small to be told from zero. strtold reads into the widest
// floating type and gives HUGE_VALL beyond even that.
bool IsTooLargeMagnitude(const std::string& text) {
  return std::fabs(std::strtold(text.c_str(), nullptr)) >= 1.0L;
}

std::string RangeSuffix(const SValueRange& range) { return " [" + range.min + ":" + range.max + "]"; }

[[noreturn]] void ThrowAboveRange(const SValueRange& range) {
  throw NMeldungen::CRuntimeError(
      TranslateTypes("Vorgabewert zu groß für gegebenen Datentyp") + RangeSuffix(range), ValueTooLargeError);
}

[[noreturn]] void ThrowBelowRange(const SValueRange& range) {
  throw NMeldungen::CRuntimeError(
      TranslateTypes("Vorgabewert zu klein für gegebenen Datentyp") + RangeSuffix(range), ValueTooSmallError);
}

// A value that is not a number (typically a variable name) is checked elsewhere.
void NoteRangeNotChecked() {
  if (Settings.verbosity > 2) {
    std::cout << "\n"
              << TranslateTypes("Variablen mit passenden Datentyp. Bereich wird aber nicht geprüft.")
              << "\n";
  }
}

template <typename T>
void CheckIntegerRange(const std::string& value, const SValueRange& range) {
  SDecimalInteger number, min, max;
  if (!ParseDecimalInteger(value, number) || !ParseDecimalInteger(range.min, min) ||
      !ParseDecimalInteger(range.max, max)) {
    NoteRangeNotChecked();
    return;
  }
  // What T cannot hold is out of range even where the range texts would allow it.
  if (Compare(number, DecimalOf(std::numeric_limits<T>::max())) > 0) ThrowAboveRange(range);
  if (Compare(number, DecimalOf(std::numeric_limits<T>::min())) < 0) ThrowBelowRange(range);
  if (Compare(number, max) > 0) ThrowAboveRange(range);
  if (Compare(number, min) < 0) ThrowBelowRange(range);
}

enum EConversion { Converted, Overflow, NotANumber };

// Converts like lexical_cast; a decimal number beyond T's limits gives Overflow
// (signed infinity in `number`), one too small to tell from zero gives zero.
template <typename T>
EConversion ConvertFloating(const std::string& text, T& number) {
  try {
    number = boost::lexical_cast<T>(text);
    return Converted;
  } catch (const boost::bad_lexical_cast&) {
  }
  if (!HasDecimalNumberForm(text)) return NotANumber;
  const bool negative = text[0] == '-';
  if (!IsTooLargeMagnitude(text)) {
    number = negative ? -T(0) : T(0);
    return Converted;
  }
  number = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
  return Overflow;
}

template <typename T>
void CheckFloatingRange(const std::string& value, const SValueRange& range) {
  T number, min, max;
  const EConversion valueConversion = ConvertFloating(value, number);
  if (valueConversion == NotANumber || ConvertFloating(range.min, min) == NotANumber ||
      ConvertFloating(range.max, max) == NotANumber) {
    NoteRangeNotChecked();
    return;
  }
  if (valueConversion == Overflow) {
    if (number > 0) ThrowAboveRange(range);
    ThrowBelowRange(range);
  }
  // Comparisons with a NaN are false: such a value passes.
  if (number > max) ThrowAboveRange(range);
  if (number < min) ThrowBelowRange(range);
}

}  // namespace

template <typename T>
void CheckValueRange(const std::string& value, SValueRange range) {
  if constexpr (std::is_integral<T>::value) {
    CheckIntegerRange<T>(value, range);
  } else {
    CheckFloatingRange<T>(value, range);
  }
}

template void CheckValueRange<int>(const std::string&, SValueRange);
template void CheckValueRange<long long>(const std::string&, SValueRange);
template void CheckValueRange<unsigned long long>(const std::string&, SValueRange);
template void CheckValueRange<double>(const std::string&, SValueRange);
template void CheckValueRange<long double>(const std::string&, SValueRange);

void CheckDefaultValue(const std::string& text, const SValueRange& range) {
  if (text.size() > range.max.size()) {
    throw NMeldungen::CRuntimeError(
        TranslateParser("String zu lang. Bitte auch Sonderzeichen mit Speicherbedarf >1 Byte bedenken."),
        StringTooLongError);
  }
  if (text.size() < range.min.size()) {
    throw NMeldungen::CRuntimeError(TranslateTypes("Vorgabewert zu klein für gegebenen Datentyp"), ValueTooSmallError);
  }
}
