// Range checks of numbers and text constants written by the user.
#pragma once

#include <string>

// A value range as decimal texts; they are converted anew for every check and
// printed unchanged in the error message. For text types only their lengths count.
struct SValueRange {
  std::string min;
  std::string max;
};

// Returns when `value` lies within `range`, or when it is not a number of type T
// at all (a variable name, say; noted on the console at verbosity 3 or more).
// A number above the range (or above what T can hold) throws
// NMeldungen::CRuntimeError with id 16, one below it id 17; the message ends in
// " [min:max]". Instantiated for int, long long, unsigned long long, double and
// long double.
template <typename T>
void CheckValueRange(const std::string& value, const SValueRange& range);

extern template void CheckValueRange<int>(const std::string&, const SValueRange&);
extern template void CheckValueRange<long long>(const std::string&, const SValueRange&);
extern template void CheckValueRange<unsigned long long>(const std::string&, const SValueRange&);
extern template void CheckValueRange<double>(const std::string&, const SValueRange&);
extern template void CheckValueRange<long double>(const std::string&, const SValueRange&);

// Length check of a text constant, in bytes: longer than range.max throws id 34,
// shorter than range.min throws id 17.
void CheckDefaultValue(const std::string& text, const SValueRange& range);
