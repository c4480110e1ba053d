// Data types: printing, parsing, ESF/ModBus derivation, type-class checks and the
// small text operations shared by several subsystems.
#include "diagnostics/data_types.h"

#include <algorithm>
#include <boost/tokenizer.hpp>
#include <initializer_list>
#include <vector>

#include "diagnostics/error_exits.h"
#include "diagnostics/exceptions.h"
#include "diagnostics/message_catalog.h"

using namespace NEibHelfer;

namespace {

// One row per calculation type: the letter that introduces it in a type name
// (0 where no type name uses it), the word TypeName prints and the letter TypeSuffix prints.
struct SCalcTypeRow {
  ECalcType calcType;
  // A 0 here keeps the row out of ParseCalcType's search, so no type name parses to CalcCharacter.
  char nameLetter;
  const char* word;
  const char* suffixLetter;
};

// FindCalcTypeRow takes the first row with the calc type and ParseCalcType the first with the
// letter. Word and suffix letter differ only for CalcCharacter and CalcDateTime: CalcDateTime with
// BitLen64Bit gives suffix "dt64" but name "y".
const SCalcTypeRow CalcTypeRows[] = {
    {CalcBit, 'b', "b", "b"},
    {CalcUnsigned, 'u', "u", "u"},
    {CalcSigned, 's', "s", "s"},
    {CalcFloat, 'f', "f", "f"},
    {CalcCharacter, 0, "Charakter", "YY"},
    {CalcText, 'c', "c", "c"},
    {CalcTime, 't', "t", "t"},
    {CalcDate, 'd', "d", "d"},
    {CalcDateTime, 'y', "y", "dt"},
};

// Bit lengths that have digits in type names; every other value prints as "XX".
struct SBitLenRow {
  EBitLen bitLen;
  const char* digits;
};

// Used both ways: BitLenDigits prints the digits of a length, and ParseBitLen compares the text
// after a type name's first letter, e.g. "u16" gives "16" and BitLen16Bit.
const SBitLenRow BitLenRows[] = {
    {BitLen1Bit, "01"},   {BitLen2Bit, "02"},   {BitLen4Bit, "04"},     {BitLen8Bit, "08"},
    {BitLen16Bit, "16"},  {BitLen24Bit, "24"},  {BitLen32Bit, "32"},    {BitLen64Bit, "64"},
    {BitLen14Byte, "14"}, {BitLen1400Byte, "1400"},
};

// Free-length texts ("cxx") are long texts.
const char* const FreeLengthDigits = "xx";

// The size in parentheses of an ESF type column.
struct SEsfSizeRow {
  const char* size;
  EBitLen bitLen;
};

// Several sizes map to one length, e.g. "8 bit" and "1 byte" both give BitLen8Bit. The entries are
// lowercase because BitLenFromEsfSize lowercases the column piece before comparing.
const SEsfSizeRow EsfSizeRows[] = {
    {"1 bit", BitLen1Bit},    {"2 bit", BitLen2Bit},   {"4 bit", BitLen4Bit},   {"8 bit", BitLen8Bit},
    {"16 bit", BitLen16Bit},  {"24 bit", BitLen24Bit}, {"32 bit", BitLen32Bit}, {"64 bit", BitLen64Bit},
    {"112 bit", BitLen14Byte}, {"1 byte", BitLen8Bit}, {"2 byte", BitLen16Bit}, {"3 byte", BitLen24Bit},
    {"4 byte", BitLen32Bit},  {"8 byte", BitLen64Bit}, {"14 byte", BitLen14Byte},
};

// The EIS type number of an ESF type column.
struct SEisRow {
  const char* number;
  ECalcType calcType;
};

// Compared with the word after "EIS" in the column, e.g. "EIS 5" gives CalcFloat; a number not
// listed gives CalcNone.
const SEisRow EisRows[] = {
    {"1", CalcBit},        {"2", CalcBit},        {"7", CalcBit},       {"8", CalcBit},
    {"3", CalcTime},       {"4", CalcDate},       {"5", CalcFloat},     {"9", CalcFloat},
    {"6", CalcUnsigned},   {"10", CalcUnsigned},  {"11", CalcUnsigned}, {"12", CalcUnsigned},
    {"14", CalcUnsigned},  {"13", CalcCharacter}, {"15", CalcText},
};

// Value kinds of the [ModBusTCP] section.
struct SModbusKindRow {
  int kind;
  ECalcType calcType;
  EBitLen bitLen;
};

// Kinds 1 to 3 all read as unsigned 8 bit; a kind outside 0 to 4 has no row.
const SModbusKindRow ModbusKindRows[] = {
    {0, CalcUnsigned, BitLen32Bit}, {1, CalcUnsigned, BitLen8Bit}, {2, CalcUnsigned, BitLen8Bit},
    {3, CalcUnsigned, BitLen8Bit},  {4, CalcFloat, BitLen32Bit},
};

// Linear search; nullptr for a calc type without a row, such as CalcNone.
const SCalcTypeRow* FindCalcTypeRow(ECalcType calcType) {
  for (const SCalcTypeRow& row : CalcTypeRows) {
    if (row.calcType == calcType) return &row;
  }
  return nullptr;
}

// The six characters the C locale counts as space, tested directly so no locale setting applies.
bool IsWhiteSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsOneOf(EBitLen bitLen, std::initializer_list<EBitLen> values) {
  return std::find(values.begin(), values.end(), bitLen) != values.end();
}

// 8, 16, 24, 32 and 64 bit: the lengths that hold integers.
bool IsIntegerBitLen(EBitLen bitLen) {
  return IsOneOf(bitLen, {BitLen8Bit, BitLen16Bit, BitLen24Bit, BitLen32Bit, BitLen64Bit});
}

// Every Check*Type function ends here: a false test throws CRuntimeError 13 with the translated
// message.
void RequireTypeClass(bool belongs) {
  if (!belongs) throw NMeldungen::CRuntimeError(TranslateTypes("DatenTyp nicht möglich "), 13);
}

}  // namespace

// Only A to Z change; bytes of multibyte UTF-8 characters stay as they are. The argument is taken
// by value and returned changed.
std::string ToLowerAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// The calc type a length implies when none is given: 16 bit gives CalcFloat, 24 bit CalcTime, 64
// bit CalcDateTime; reserved lengths and BitLenNone give CalcNone.
ECalcType DefaultCalcType(EBitLen bitLen) {
  switch (bitLen) {
    case BitLen1Bit:
    case BitLen2Bit:
    case BitLen4Bit:
      return CalcBit;
    case BitLen8Bit:
    case BitLen32Bit:
      return CalcUnsigned;
    case BitLen16Bit:
      return CalcFloat;
    case BitLen24Bit:
      return CalcTime;
    case BitLen64Bit:
      return CalcDateTime;
    case BitLen14Byte:
    case BitLen1400Byte:
      return CalcText;
    default:
      return CalcNone;
  }
}

// A calc type without a row falls back to the default of the length, e.g. CalcNone with
// BitLen16Bit prints "f"; when that has no row either, "b" is printed.
std::string TypeName(ECalcType calcType, EBitLen bitLen) {
  if (bitLen == BitLenNone) return "Unknown";
  const SCalcTypeRow* row = FindCalcTypeRow(calcType);
  if (row == nullptr) row = FindCalcTypeRow(DefaultCalcType(bitLen));
  return row != nullptr ? row->word : "b";
}

// An unknown calc type prints "YY", the same letters as CalcCharacter.
std::string CalcTypeLetter(ECalcType calcType) {
  const SCalcTypeRow* row = FindCalcTypeRow(calcType);
  return row != nullptr ? row->suffixLetter : "YY";
}

// Lengths without a row, such as the reserved ones, print "XX"; BitLen1400Byte prints "1400",
// never "xx".
std::string BitLenDigits(EBitLen bitLen) {
  for (const SBitLenRow& row : BitLenRows) {
    if (row.bitLen == bitLen) return row.digits;
  }
  return "XX";
}

// E.g. CalcSigned with BitLen16Bit gives "s16".
std::string TypeSuffix(const SDataType& type) {
  return CalcTypeLetter(type.calcType) + BitLenDigits(type.bitLen);
}

// Only the first letter decides, so "U16" and "u99" both give CalcUnsigned; "%" alone reads as
// unsigned, a name of one character or none is internal error 112, and an unknown letter gives
// CalcNone.
ECalcType ParseCalcType(std::string typeName) {
  typeName = ToLowerAscii(typeName);
  if (typeName == "%") return CalcUnsigned;
  if (typeName.size() <= 1) InternalError(112);
  for (const SCalcTypeRow& row : CalcTypeRows) {
    if (row.nameLetter != 0 && row.nameLetter == typeName[0]) return row.calcType;
  }
  return CalcNone;
}

// Together with ParseCalcType, "%" reads as unsigned 8 bit. Both "cxx" and "c1400" give
// BitLen1400Byte; digits without a row give BitLenNone; one character or none is internal error
// 111.
EBitLen ParseBitLen(std::string typeName) {
  typeName = ToLowerAscii(typeName);
  if (typeName == "%") return BitLen8Bit;
  if (typeName.size() <= 1) InternalError(111);
  const std::string digits = typeName.substr(1);
  if (digits == FreeLengthDigits) return BitLen1400Byte;
  for (const SBitLenRow& row : BitLenRows) {
    if (digits == row.digits) return row.bitLen;
  }
  return BitLenNone;
}

// The column is split at parentheses with empty pieces dropped and the second piece is compared
// without trimming: "DPT (16 bit)" gives "16 bit" and BitLen16Bit, while "(16 bit)" leaves one
// piece and gives BitLenNone.
EBitLen BitLenFromEsfSize(const std::string& typeColumn) {
  const std::vector<std::string> pieces = SplitDroppingEmpty(typeColumn, "()");
  if (pieces.size() < 2) return BitLenNone;
  const std::string size = ToLowerAscii(pieces[1]);
  for (const SEsfSizeRow& row : EsfSizeRows) {
    if (size == row.size) return row.bitLen;
  }
  return BitLenNone;
}

// The first word must be exactly "EIS" in capitals: "EIS 5 float" gives "5" and CalcFloat.
ECalcType CalcTypeFromEis(const std::string& typeColumn) {
  const std::vector<std::string> pieces = SplitDroppingEmpty(typeColumn, " ");
  if (pieces.size() < 2 || pieces[0] != "EIS") return CalcNone;
  for (const SEisRow& row : EisRows) {
    if (pieces[1] == row.number) return row.calcType;
  }
  return CalcNone;
}

// The outputs are written only when the kind has a row; on false they keep what the caller put in
// them.
bool ModbusKindType(int kind, ECalcType& calcType, EBitLen& bitLen) {
  for (const SModbusKindRow& row : ModbusKindRows) {
    if (row.kind == kind) {
      calcType = row.calcType;
      bitLen = row.bitLen;
      return true;
    }
  }
  return false;
}

void CheckIntegerType(const SDataType& type) {
  RequireTypeClass(IsIntegerBitLen(type.bitLen) &&
                   (type.calcType == CalcUnsigned || type.calcType == CalcSigned));
}

// Only the length is tested: bit-sized, reserved and text lengths are refused, any calc type
// passes.
void CheckArithmeticType(const SDataType& type) {
  RequireTypeClass(!IsOneOf(type.bitLen, {BitLen1Bit, BitLen4Bit, BitLenReserved8, BitLenReserved9,
                                          BitLen14Byte, BitLen1400Byte}));
}

void CheckFloatType(const SDataType& type) { RequireTypeClass(type.calcType == CalcFloat); }

void CheckStringType(const SDataType& type) { RequireTypeClass(type.calcType == CalcText); }

void CheckS08Type(const SDataType& type) {
  RequireTypeClass(type.bitLen == BitLen8Bit && type.calcType == CalcSigned);
}

void CheckUnsignedType(const SDataType& type) {
  RequireTypeClass(IsIntegerBitLen(type.bitLen) && type.calcType == CalcUnsigned);
}

// Like CheckArithmeticType, but texts pass.
void CheckNotBitType(const SDataType& type) {
  RequireTypeClass(!IsOneOf(type.bitLen, {BitLen1Bit, BitLen4Bit, BitLenReserved8, BitLenReserved9}));
}

// Trims in place. After the leading blanks are gone, a non-empty text begins with a non-blank, so
// the reverse search always stops inside it and base() is one past the last non-blank.
void Trim(std::string& text) {
  const auto first = std::find_if_not(text.begin(), text.end(), IsWhiteSpace);
  text.erase(text.begin(), first);
  if (text.empty()) return;
  const auto last = std::find_if_not(text.rbegin(), text.rend(), IsWhiteSpace);
  text.erase(last.base(), text.end());
}

// char_separator drops the separators and, by default, empty tokens, so "a  b" split at " " gives
// exactly "a" and "b".
std::vector<std::string> SplitDroppingEmpty(const std::string& text, const char* separators) {
  const boost::char_separator<char> separator(separators);
  const boost::tokenizer<boost::char_separator<char>> pieces(text, separator);
  return std::vector<std::string>(pieces.begin(), pieces.end());
}

int Utf8CharCount(const char* text) {
  if (text == nullptr) return 0;
  int count = 0;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  while (*p != 0) {
    ++count;
    // A lead byte and its follower both have the top bit set: one character of
    // two bytes. Longer sequences are met again by their third byte.
    p += ((p[0] & 0x80) != 0 && (p[1] & 0x80) != 0) ? 2 : 1;
  }
  return count;
}

namespace {
// A letter and two digits, as in "u08".
constexpr std::size_t NumberSuffixLength = 3;
}  // namespace

// The text must be longer than the suffix, so "u08" alone gives false while "x_u08" gives true;
// only the letters u, s, b and f count.
bool EndsInTypeSuffix(const std::string& text) {
  if (text.size() <= NumberSuffixLength) return false;
  const std::size_t at = text.size() - NumberSuffixLength;
  const char letter = text[at];
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  return (letter == 'u' || letter == 's' || letter == 'b' || letter == 'f') && isDigit(text[at + 1]) &&
         isDigit(text[at + 2]);
}

// E.g. "count_u16" gives "count_"; a text without a suffix comes back whole.
std::string WithoutTypeSuffix(const std::string& text) {
  return EndsInTypeSuffix(text) ? text.substr(0, text.size() - NumberSuffixLength) : text;
}

// One per ASCII byte and two per byte with the top bit set, so the two bytes of "ä" give 4;
// nullptr gives 0.
int Utf8ByteLength(const char* text) {
  if (text == nullptr) return 0;
  int length = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
    length += (*p < 0x80) ? 1 : 2;
  }
  return length;
}
