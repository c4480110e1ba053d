// Lower-case hexadecimal numbers, written straight into the text being built. The
// controller file holds several of them in every object record and the web records
// one in nearly every field, so no formatting call and no temporary text per number.
#pragma once

#include <cstddef>
#include <string>

// The sixteen digits, lower case.
inline constexpr char LowerHexDigits[] = "0123456789abcdef";

// The two digits of every byte, 00 to ff: half as many steps per number.
struct SHexDigitPairs {
  char digits[2 * 256];
  constexpr SHexDigitPairs() : digits() {
    for (int byte = 0; byte < 256; ++byte) {
      digits[2 * byte] = LowerHexDigits[byte >> 4];
      digits[2 * byte + 1] = LowerHexDigits[byte & 0xf];
    }
  }
};
inline constexpr SHexDigitPairs HexDigitPairs;

// The most digits an unsigned number takes.
constexpr int MaxHexDigits = 8;

// The digits value takes, without leading zeros.
inline int HexDigitCount(unsigned value) {
  if (value >= 0x10000) {
    int count = 5;
    for (unsigned rest = value >> 20; rest != 0; rest >>= 4) ++count;
    return count;
  }
  if (value >= 0x100) return value >= 0x1000 ? 4 : 3;
  return value >= 0x10 ? 2 : 1;
}

// Writes value in lower-case hexadecimal, zero-filled to at least `digits` digits
// (at most MaxHexDigits), at `to` and returns the end of the digits. `to` must have
// room for MaxHexDigits characters.
inline char* WriteLowerHex(char* to, unsigned value, int digits) {
  const int count = HexDigitCount(value);
  char* const end = to + (count < digits ? digits : count);
  char* digit = end;
  for (; digit - to >= 2; value >>= 8) {
    digit -= 2;
    digit[0] = HexDigitPairs.digits[2 * (value & 0xff)];
    digit[1] = HexDigitPairs.digits[2 * (value & 0xff) + 1];
  }
  if (digit != to) *--digit = LowerHexDigits[value & 0xf];
  return end;
}

// Appends value in lower-case hexadecimal, zero-filled to at least `digits` digits;
// a wider value is written in full (300 with 2 digits gives 12c, 0 with 0 digits 0).
inline void AppendLowerHex(std::string& out, unsigned value, int digits) {
  if (digits > MaxHexDigits) {
    out.append(static_cast<std::size_t>(digits - MaxHexDigits), '0');
    digits = MaxHexDigits;
  }
  char text[MaxHexDigits];
  out.append(text, static_cast<std::size_t>(WriteLowerHex(text, value, digits) - text));
}
