// Lower-case hexadecimal numbers, written straight into the text being built. The
// controller file holds several of them in every object record and the web records
// one in nearly every field, so no formatting call and no temporary text per number.
#pragma once

#include <cstddef>
#include <string>

// The sixteen digits, lower case.
inline constexpr char LowerHexDigits[] = "0123456789abcdef";

// Appends value in lower-case hexadecimal, zero-filled to at least `digits` digits;
// a wider value is written in full (300 with 2 digits gives 12c, 0 with 0 digits 0).
inline void AppendLowerHex(std::string& out, unsigned value, int digits) {
  int width = 1;
  for (unsigned rest = value >> 4; rest != 0; rest >>= 4) ++width;
  if (width < digits) width = digits;
  const std::size_t end = out.size() + static_cast<std::size_t>(width);
  out.resize(end);
  char* digit = &out[0] + end;
  for (int i = 0; i < width; ++i, value >>= 4) *--digit = LowerHexDigits[value & 0xf];
}
