// Range checks of numbers and text constants.
//
// Integer variants compare the decimal texts exactly, whatever their size, so a
// number that the variant's type cannot hold is reported as out of range instead
// of slipping through as "not a number". Floating-point variants read what
// boost::lexical_cast reads: a decimal number as written, or infinity or NaN
// spelt out; never a blank, a hexadecimal number or a dangling exponent, which
// the C conversions alone would take. A decimal number beyond the type's limits
// counts as above or below the range.
#include "diagnostics/value_range.h"

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <string_view>
#include <type_traits>
#include <vector>

#include "diagnostics/console.h"
#include "diagnostics/error_numbers.h"
#include "diagnostics/exceptions.h"
#include "diagnostics/message_catalog.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// An integer as sign and decimal digits, without leading zeros; zero is never
// negative. The digits point into the text that was read.
struct SDecimalInteger {
  bool negative = false;
  std::string_view digits;
};

// Reads an optional sign and one or more digits, nothing else (no blanks).
bool ParseDecimalInteger(std::string_view text, SDecimalInteger& number) {
  std::size_t pos = 0;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
  if (pos == text.size()) return false;
  for (std::size_t i = pos; i < text.size(); ++i) {
    if (!IsDigit(text[i])) return false;
  }
  const std::size_t firstSignificant = text.find_first_not_of('0', pos);
  number.digits = firstSignificant == std::string_view::npos ? std::string_view("0") : text.substr(firstSignificant);
  number.negative = negative && number.digits != "0";
  return true;
}

int CompareMagnitudes(std::string_view a, std::string_view b) {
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

// The limits of T as decimal integers, formed once.
template <typename T>
struct SIntegerLimits {
  std::string maxText = std::to_string(std::numeric_limits<T>::max());
  std::string minText = std::to_string(std::numeric_limits<T>::min());
  SDecimalInteger max;
  SDecimalInteger min;
  SIntegerLimits() {
    ParseDecimalInteger(maxText, max);
    ParseDecimalInteger(minText, min);
  }
};

template <typename T>
const SIntegerLimits<T>& IntegerLimits() {
  static const SIntegerLimits<T> limits;
  return limits;
}

// Decimal number form of the floating-point variants: optional sign, digits with
// an optional point (or a point and digits), optional exponent.
bool HasDecimalNumberForm(std::string_view text) {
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

// Whether `text` is `lower` in any mix of cases (ASCII letters only).
bool EqualsIgnoringCase(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != lower[i] && c != lower[i] - 'a' + 'A') return false;
  }
  return true;
}

// Infinity or NaN spelt out: an optional sign, then "inf" or "infinity", or
// "nan" alone or followed by anything in parentheses; case does not matter.
template <typename T>
bool ReadInfinityOrNan(std::string_view text, T& number) {
  if (text.empty()) return false;
  const bool negative = text[0] == '-';
  if (negative || text[0] == '+') text.remove_prefix(1);
  if (text.size() < 3) return false;
  if (EqualsIgnoringCase(text.substr(0, 3), "nan")) {
    const std::string_view rest = text.substr(3);
    if (!rest.empty() && (rest.size() < 2 || rest.front() != '(' || rest.back() != ')')) return false;
    number = negative ? -std::numeric_limits<T>::quiet_NaN() : std::numeric_limits<T>::quiet_NaN();
    return true;
  }
  if (EqualsIgnoringCase(text, "inf") || EqualsIgnoringCase(text, "infinity")) {
    number = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
    return true;
  }
  return false;
}

// The C conversion of T, on a text already known to be a decimal number: correctly
// rounded, signed infinity beyond T's limits, zero or a subnormal below them.
template <typename T>
T ReadDecimalNumber(const char* text);
template <>
double ReadDecimalNumber<double>(const char* text) {
  return std::strtod(text, nullptr);
}
template <>
long double ReadDecimalNumber<long double>(const char* text) {
  return std::strtold(text, nullptr);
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
  if (Console.verbosity > 2) {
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
  const SIntegerLimits<T>& limits = IntegerLimits<T>();
  if (Compare(number, limits.max) > 0) ThrowAboveRange(range);
  if (Compare(number, limits.min) < 0) ThrowBelowRange(range);
  if (Compare(number, max) > 0) ThrowAboveRange(range);
  if (Compare(number, min) < 0) ThrowBelowRange(range);
}

enum EConversion { Converted, Overflow, NotANumber };

// A decimal number beyond T's limits gives Overflow (signed infinity in
// `number`); one too small to tell from zero gives zero or a subnormal.
template <typename T>
EConversion ConvertFloating(const std::string& text, T& number) {
  if (ReadInfinityOrNan(text, number)) return Converted;
  if (!HasDecimalNumberForm(text)) return NotANumber;
  number = ReadDecimalNumber<T>(text.c_str());
  if (!std::isinf(number)) return Converted;
  const bool negative = text[0] == '-';
  number = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
  return Overflow;
}

// Both limits of a range converted to T; false when either is no number.
template <typename T>
struct SConvertedLimits {
  std::string minText;
  std::string maxText;
  bool numbers = false;
  T min = 0;
  T max = 0;
};

// The limits of `range` in T. The checks use a handful of ranges over and over,
// so the conversions of the first few are kept.
template <typename T>
bool ConvertLimits(const SValueRange& range, T& min, T& max) {
  constexpr std::size_t KeptRanges = 16;
  static std::vector<SConvertedLimits<T>> kept;
  for (const SConvertedLimits<T>& known : kept) {
    if (known.minText != range.min || known.maxText != range.max) continue;
    min = known.min;
    max = known.max;
    return known.numbers;
  }
  SConvertedLimits<T> limits;
  limits.numbers = ConvertFloating(range.min, limits.min) != NotANumber &&
                   ConvertFloating(range.max, limits.max) != NotANumber;
  min = limits.min;
  max = limits.max;
  if (kept.size() < KeptRanges) {
    limits.minText = range.min;
    limits.maxText = range.max;
    kept.push_back(limits);
  }
  return limits.numbers;
}

template <typename T>
void CheckFloatingRange(const std::string& value, const SValueRange& range) {
  T number, min, max;
  const EConversion valueConversion = ConvertFloating(value, number);
  if (valueConversion == NotANumber || !ConvertLimits(range, min, max)) {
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
void CheckValueRange(const std::string& value, const SValueRange& range) {
  if constexpr (std::is_integral<T>::value) {
    CheckIntegerRange<T>(value, range);
  } else {
    CheckFloatingRange<T>(value, range);
  }
}

template void CheckValueRange<int>(const std::string&, const SValueRange&);
template void CheckValueRange<long long>(const std::string&, const SValueRange&);
template void CheckValueRange<unsigned long long>(const std::string&, const SValueRange&);
template void CheckValueRange<double>(const std::string&, const SValueRange&);
template void CheckValueRange<long double>(const std::string&, const SValueRange&);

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
