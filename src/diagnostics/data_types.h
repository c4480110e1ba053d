// The data-type model of the controller language: a value's type is a bit length
// and a calculation type. Both numbers are written into the controller file and
// the editor tables, so the enumerator values below are part of those formats.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace NEibHelfer {

enum EBitLen : std::int32_t {
  BitLenNone = 0,
  BitLen1Bit = 1,
  BitLen2Bit = 2,
  BitLen4Bit = 3,
  BitLen8Bit = 4,
  BitLen16Bit = 5,
  BitLen24Bit = 6,
  BitLen32Bit = 7,
  BitLenReserved8 = 8,   // no operation produces it
  BitLenReserved9 = 9,   // no operation produces it
  BitLen64Bit = 10,
  BitLen14Byte = 11,     // short text
  BitLen1400Byte = 12,   // long text
  BitLenVoid = 256,      // result of a function that returns nothing
};

enum ECalcType : std::int32_t {
  CalcNone = 0,
  CalcBit = 1,
  CalcUnsigned = 2,
  CalcSigned = 3,
  CalcFloat = 4,
  CalcCharacter = 5,  // single character, only from an ETS type EIS 13
  CalcText = 6,
  CalcTime = 7,
  CalcDate = 8,
  CalcDateTime = 9,
};

}  // namespace NEibHelfer

struct SDataType {
  NEibHelfer::EBitLen bitLen;
  NEibHelfer::ECalcType calcType;
};

constexpr bool operator==(const SDataType& a, const SDataType& b) {
  return a.bitLen == b.bitLen && a.calcType == b.calcType;
}
constexpr bool operator!=(const SDataType& a, const SDataType& b) { return !(a == b); }

// Untyped, or no requirement where a type is expected.
inline constexpr SDataType NoType{NEibHelfer::BitLenNone, NEibHelfer::CalcNone};
// Result type of a built-in function that returns no value.
inline constexpr SDataType VoidType{NEibHelfer::BitLenVoid, NEibHelfer::CalcNone};

// --- Printing ---------------------------------------------------------------

// The calculation type a bit length implies when none is given (0 when none does).
NEibHelfer::ECalcType DefaultCalcType(NEibHelfer::EBitLen bitLen);
// Word of the calculation type ("u", "Charakter", ...); "Unknown" for bit length 0.
std::string TypeName(NEibHelfer::ECalcType calcType, NEibHelfer::EBitLen bitLen);
// Letter of the calculation type in type names; "YY" where there is none, "dt" for 9.
std::string CalcTypeLetter(NEibHelfer::ECalcType calcType);
// Digits of the bit length in type names ("08", "1400"); "XX" where there are none.
std::string BitLenDigits(NEibHelfer::EBitLen bitLen);
// CalcTypeLetter followed by BitLenDigits, e.g. "u08", "dt64".
std::string TypeSuffix(const SDataType& type);

// --- Parsing type names (case-insensitive; "%" is an 8-bit unsigned) ---------

// Ends the run with internal error 112 for a one-character name other than "%".
NEibHelfer::ECalcType ParseCalcType(std::string typeName);
// Ends the run with internal error 111 for a one-character name other than "%".
NEibHelfer::EBitLen ParseBitLen(std::string typeName);

// --- ETS ESF export and ModBus ------------------------------------------------

// Bit length in the parentheses of an ESF type column, e.g. "EIS 5 'Wert' (2 Byte)"; 0 if none.
NEibHelfer::EBitLen BitLenFromEsfSize(const std::string& typeColumn);
// Calculation type of the EIS number of an ESF type column; 0 if none.
NEibHelfer::ECalcType CalcTypeFromEis(const std::string& typeColumn);
// Type of a ModBus value kind 0 to 4; false (outputs unchanged) for any other kind.
bool ModbusKindType(int kind, NEibHelfer::ECalcType& calcType, NEibHelfer::EBitLen& bitLen);

// --- Type-class checks --------------------------------------------------------
// Each returns when the type belongs to the class and otherwise throws
// NMeldungen::CRuntimeError("DatenTyp nicht möglich " translated, 13).

void CheckIntegerType(const SDataType& type);     // 8..32 or 64 bit, u or s
void CheckArithmeticType(const SDataType& type);  // not 1 bit, 4 bit, reserved or text
void CheckFloatType(const SDataType& type);       // f
void CheckStringType(const SDataType& type);      // c
void CheckS08Type(const SDataType& type);         // s08
void CheckUnsignedType(const SDataType& type);    // 8..32 or 64 bit, u
void CheckNotBitType(const SDataType& type);      // not 1 bit, 4 bit or reserved

// --- Text operations ----------------------------------------------------------

// Removes leading and trailing blanks, tabs, line feeds, vertical tabs, form feeds
// and carriage returns in place.
void Trim(std::string& text);
// Lower case for type names: only A to Z are folded, other bytes stay as they are.
std::string ToLowerAscii(std::string text);
// The pieces of `text` between any of the characters of `separators`, empty pieces dropped.
std::vector<std::string> SplitDroppingEmpty(const std::string& text, const char* separators);
// True when `text` is a number followed by the type suffix of a number constant:
// u, s, b or f and two digits, as in 5u08 or 3.5f32 (not 100, 1.25 or 1e-10).
bool EndsInTypeSuffix(const std::string& text);
// `text` without that type suffix; unchanged when it has none.
std::string WithoutTypeSuffix(const std::string& text);
// Characters of a zero-terminated UTF-8 text; a sequence of three or four bytes counts two.
int Utf8CharCount(const char* text);
// Bytes of a zero-terminated Latin-1 text once written as UTF-8 (bytes >= 128 count two).
int Utf8ByteLength(const char* text);
