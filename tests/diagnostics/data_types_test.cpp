/*
 * Tests the data type helpers of the diagnostics library. They cover the numeric values of the
 * bit-length and calc-type enumerators, parsing type names into an SDataType and printing them
 * back as suffixes, and mapping ESF/EIS table columns and Modbus kinds to types. They also cover
 * the type-class checks that throw, and text helpers for trimming, UTF-8 counting and number
 * suffixes. Most tests are table-driven: each row holds an input and its expected result, and the
 * loop names the failing row through SCOPED_TRACE or a streamed message.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "diagnostics/data_types.h"
#include "diagnostics/exceptions.h"

using namespace NEibHelfer;

namespace {

// Casts plain integers to the enumerations so that case tables can use numbers with no named
// enumerator, such as 256 or -1. Bit length comes first and calc type second, the same order as
// the SDataType braces.
SDataType Type(int bitLen, int calcType) {
  return SDataType{static_cast<EBitLen>(bitLen), static_cast<ECalcType>(calcType)};
}

}  // namespace

// The numbers are written into the controller file and the editor tables.
TEST(DataTypes, EnumeratorsHaveTheirFileValues) {
  // Each pair holds the enumerator converted to int and the number it must have. BitLenVoid jumps
  // from 12 straight to 256.
  const std::vector<std::pair<int, int>> bitLens = {
      {BitLenNone, 0},   {BitLen1Bit, 1},       {BitLen2Bit, 2},       {BitLen4Bit, 3},
      {BitLen8Bit, 4},   {BitLen16Bit, 5},      {BitLen24Bit, 6},      {BitLen32Bit, 7},
      {BitLenReserved8, 8}, {BitLenReserved9, 9}, {BitLen64Bit, 10},   {BitLen14Byte, 11},
      {BitLen1400Byte, 12}, {BitLenVoid, 256}};
  for (const auto& [actual, expected] : bitLens) EXPECT_EQ(actual, expected);
  const std::vector<std::pair<int, int>> calcTypes = {
      {CalcNone, 0},   {CalcBit, 1},       {CalcUnsigned, 2}, {CalcSigned, 3}, {CalcFloat, 4},
      {CalcCharacter, 5}, {CalcText, 6},   {CalcTime, 7},     {CalcDate, 8},   {CalcDateTime, 9}};
  for (const auto& [actual, expected] : calcTypes) EXPECT_EQ(actual, expected);
  // Both enumerations must stay four bytes wide, so a change of the underlying type fails here.
  EXPECT_EQ(sizeof(EBitLen), 4u);
  EXPECT_EQ(sizeof(ECalcType), 4u);
}

TEST(DataTypes, NoTypeAndVoidType) {
  // NoType is the all-zero type, and VoidType differs from it only in bit length 256. The last
  // check shows that equality compares the calc type as well.
  EXPECT_EQ(NoType, Type(0, 0));
  EXPECT_EQ(VoidType, Type(256, 0));
  EXPECT_NE(NoType, VoidType);
  EXPECT_NE(Type(4, 2), Type(4, 3));
}

// Every type name of the language: what it parses to and how the parsed type prints.
TEST(DataTypes, TypeNamesParseAndPrint) {
  struct SCase {
    const char* name;
    int bitLen;
    int calcType;
    const char* suffix;
  };
  // Where the expected suffix differs from the name, the parse is an alias or loses detail. "%"
  // reads as u08, "cxx" as c1400, and "y64" prints as "dt64" because calc type 9 prints as "dt".
  // The 40-, 48- and 54-bit names get bit length 0 and print "XX".
  const SCase cases[] = {
      {"b01", 1, 1, "b01"},     {"b02", 2, 1, "b02"},   {"b04", 3, 1, "b04"},
      {"u08", 4, 2, "u08"},     {"s08", 4, 3, "s08"},   {"%", 4, 2, "u08"},
      {"u16", 5, 2, "u16"},     {"s16", 5, 3, "s16"},   {"f16", 5, 4, "f16"},
      {"u24", 6, 2, "u24"},     {"t24", 6, 7, "t24"},   {"d24", 6, 8, "d24"},
      {"u32", 7, 2, "u32"},     {"s32", 7, 3, "s32"},   {"f32", 7, 4, "f32"},
      {"u64", 10, 2, "u64"},    {"s64", 10, 3, "s64"},  {"y64", 10, 9, "dt64"},
      {"c14", 11, 6, "c14"},    {"c1400", 12, 6, "c1400"}, {"cxx", 12, 6, "c1400"},
      {"u40", 0, 2, "uXX"},     {"u48", 0, 2, "uXX"},   {"u54", 0, 2, "uXX"},
      {"phy", 0, 0, "YYXX"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    const SDataType parsed{ParseBitLen(c.name), ParseCalcType(c.name)};
    EXPECT_EQ(parsed, Type(c.bitLen, c.calcType));
    EXPECT_EQ(TypeSuffix(parsed), c.suffix);
  }
}

TEST(DataTypes, TypeNamesIgnoreCase) {
  // Upper-case spelling gives the same result, both for regular names and for the special names
  // cxx, y64 and c1400.
  for (const char* name : {"u08", "U08"}) {
    EXPECT_EQ(ParseBitLen(name), 4);
    EXPECT_EQ(ParseCalcType(name), 2);
  }
  EXPECT_EQ(ParseBitLen("CXX"), 12);
  EXPECT_EQ(ParseCalcType("Y64"), 9);
  EXPECT_EQ(ParseBitLen("C1400"), 12);
}

TEST(DataTypes, NamesOutsideTheLanguageParseLetterAndDigitsApart) {
  struct SCase {
    const char* name;
    int bitLen;
    int calcType;
  };
  // Names outside the language are read as a letter and a digit part. "b08" takes its length from
  // "08" and its bit calc type from "b", "x08" keeps the length but gets calc type 0, and "f64"
  // becomes a 64-bit float. Digit parts such as "8", "100", "1400x" or " 08" give length 0 while
  // the letter still sets the calc type.
  const SCase cases[] = {
      {"b08", 4, 1},  {"u8", 0, 2},    {"x08", 4, 0},  {"u1400x", 0, 2}, {"c100", 0, 6},
      {"f64", 10, 4}, {"%%", 0, 0},    {"u 08", 0, 2}, {"\xc3\x9c" "08", 0, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ParseBitLen(c.name), c.bitLen);
    EXPECT_EQ(ParseCalcType(c.name), c.calcType);
  }
}

// A name shorter than two characters ends the process instead of throwing, including the empty
// string. ParseCalcType exits with code 112 and ParseBitLen with code 111.
TEST(DataTypesDeathTest, OneCharacterNamesAreInternalErrors) {
  EXPECT_EXIT(ParseCalcType("x"), testing::ExitedWithCode(112), "");
  EXPECT_EXIT(ParseBitLen("x"), testing::ExitedWithCode(111), "");
  EXPECT_EXIT(ParseCalcType(""), testing::ExitedWithCode(112), "");
  EXPECT_EXIT(ParseBitLen(""), testing::ExitedWithCode(111), "");
}

TEST(DataTypes, DefaultCalcTypeOfEveryBitLength) {
  // Each pair is a bit length and its default calc type. Lengths of 1, 2 and 4 bits get the bit
  // type, 8 and 32 bits unsigned, 16 bits float, 24 bits time, 64 bits date-time, and the byte
  // strings text. Reserved 8 and 9, 13, void and -1 fall back to 0.
  const std::vector<std::pair<int, int>> cases = {
      {0, 0}, {1, 1}, {2, 1},  {3, 1},  {4, 2},  {5, 4},   {6, 7},  {7, 2},
      {8, 0}, {9, 0}, {10, 9}, {11, 6}, {12, 6}, {13, 0},  {256, 0}, {-1, 0}};
  for (const auto& [bitLen, calcType] : cases) {
    EXPECT_EQ(DefaultCalcType(static_cast<EBitLen>(bitLen)), calcType) << "bit length " << bitLen;
  }
}

TEST(DataTypes, TypeNameWords) {
  struct SCase {
    int calcType;
    int bitLen;
    const char* word;
  };
  // Rows are calc type, bit length and expected word. A named calc type gives its word, with
  // "Charakter" written out for calc type 5, but text with length 0 gives "Unknown". For calc type
  // 0 and for values past 9, the length picks the word here: 16 bits "f", 64 bits "y", 1400 bytes
  // "c", 8 bits "u", 24 bits "t", and others "b".
  const SCase cases[] = {
      {6, 0, "Unknown"}, {0, 0, "Unknown"}, {1, 1, "b"},  {2, 4, "u"},  {3, 4, "s"},
      {4, 7, "f"},       {5, 4, "Charakter"}, {6, 11, "c"}, {7, 6, "t"}, {8, 6, "d"},
      {9, 10, "y"},      {0, 5, "f"},       {0, 10, "y"}, {0, 12, "c"}, {0, 8, "b"},
      {0, 256, "b"},     {0, 13, "b"},      {10, 4, "u"}, {42, 6, "t"}, {10, 9, "b"},
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(TypeName(static_cast<ECalcType>(c.calcType), static_cast<EBitLen>(c.bitLen)), c.word)
        << "calc " << c.calcType << " bits " << c.bitLen;
  }
}

TEST(DataTypes, LettersAndDigits) {
  // Calc types 1–4 and 6–8 print one letter and date-time prints "dt". Character, none and
  // out-of-range values print "YY". Named bit lengths print their width, such as "04" for 4 bits
  // or "1400"; lengths 0, 8, 9, 13 and 256 print "XX".
  const std::vector<std::pair<int, const char*>> letters = {
      {0, "YY"}, {1, "b"}, {2, "u"}, {3, "s"}, {4, "f"}, {5, "YY"},
      {6, "c"},  {7, "t"}, {8, "d"}, {9, "dt"}, {10, "YY"}, {-3, "YY"}};
  for (const auto& [calcType, letter] : letters) {
    EXPECT_EQ(CalcTypeLetter(static_cast<ECalcType>(calcType)), letter) << calcType;
  }
  const std::vector<std::pair<int, const char*>> digits = {
      {0, "XX"},  {1, "01"},  {2, "02"},  {3, "04"},   {4, "08"},  {5, "16"},  {6, "24"},
      {7, "32"},  {8, "XX"},  {9, "XX"},  {10, "64"},  {11, "14"}, {12, "1400"}, {13, "XX"},
      {256, "XX"}};
  for (const auto& [bitLen, text] : digits) {
    EXPECT_EQ(BitLenDigits(static_cast<EBitLen>(bitLen)), text) << bitLen;
  }
}

TEST(DataTypes, TypeSuffixEdges) {
  // TypeSuffix joins the calc-type letter and the bit-length digits: "dt" + "64", "YY" + "08", and
  // "YY" + "XX" for both NoType and VoidType.
  EXPECT_EQ(TypeSuffix(Type(10, 9)), "dt64");
  EXPECT_EQ(TypeSuffix(NoType), "YYXX");
  EXPECT_EQ(TypeSuffix(Type(4, 5)), "YY08");
  EXPECT_EQ(TypeSuffix(VoidType), "YYXX");
  EXPECT_EQ(TypeSuffix(Type(12, 6)), "c1400");
}

TEST(DataTypes, BitLenFromEsfTypeColumn) {
  // The size text inside the parentheses must equal a known size, with case ignored. Bits and
  // bytes name the same lengths, so "112 bit" and "14 Byte" both give 11 and "3 byte" gives the
  // 24-bit length. An unknown size such as 1400 bytes, missing parentheses or an empty column
  // gives 0.
  const std::vector<std::pair<const char*, int>> cases = {
      {"EIS 1 'Schalten' (1 Bit)", 1},
      {"EIS 2 'Dimmen' (4 Bit)", 3},
      {"EIS 5 'Wert' (2 Byte)", 5},
      {"EIS 13 'ASCII-Zeichen' (1 Byte)", 4},
      {"EIS 15 'Zeichenkette' (14 Byte)", 11},
      {"x (2 bit)", 2}, {"x (8 BIT)", 4}, {"x (16 bit)", 5}, {"x (24 bit)", 6},
      {"x (32 bit)", 7}, {"x (64 bit)", 10}, {"x (112 bit)", 11},
      {"x (3 byte)", 6}, {"x (4 byte)", 7}, {"x (8 byte)", 10},
      {"(1 Bit)", 0},                        // size as first piece
      {"EIS 5 'Wert' (2 Byte) (1 Bit)", 5},  // first parentheses decide
      {"EIS 5 'Wert' ( 2 Byte)", 0},         // compared as a whole
      {"EIS 5 'Wert' (1400 Byte)", 0},
      {"EIS 5 'Wert'", 0},
      {"", 0},
  };
  for (const auto& [column, bitLen] : cases) EXPECT_EQ(BitLenFromEsfSize(column), bitLen) << column;
}

TEST(DataTypes, CalcTypeFromEisNumber) {
  // The number after the exact word "EIS" picks the calc type. EIS 1, 2, 7 and 8 map to bit, 3 to
  // time, 4 to date, 5 and 9 to float, 6, 10–12 and 14 to unsigned, 13 to character and 15 to
  // text. Lower case, numbers above 15, a leading zero, a missing number or a number joined to the
  // word give 0.
  const std::vector<std::pair<const char*, int>> cases = {
      {"EIS 1 'Schalten' (1 Bit)", 1}, {"EIS 2 x", 1}, {"EIS 7 x", 1}, {"EIS 8 x", 1},
      {"EIS 3 x", 7},  {"EIS 4 x", 8},  {"EIS 5 'Wert' (2 Byte)", 4}, {"EIS 9 x", 4},
      {"EIS 6 x", 2},  {"EIS 10 x", 2}, {"EIS 11 x", 2}, {"EIS 12 x", 2}, {"EIS 14 x", 2},
      {"EIS 13 'ASCII-Zeichen' (1 Byte)", 5}, {"EIS 15 x", 6},
      {"  EIS   15", 6},                  // empty pieces dropped
      {"eis 1 'Schalten'", 0}, {"EIS 16 x", 0}, {"EIS", 0}, {"EIS 01", 0}, {"EIS1", 0}, {"", 0},
  };
  for (const auto& [column, calcType] : cases) EXPECT_EQ(CalcTypeFromEis(column), calcType) << column;
}

TEST(DataTypes, ModbusKinds) {
  struct SCase {
    int kind;
    bool known;
    int calcType;
    int bitLen;
  };
  // Kinds 0 and 4 give a 32-bit unsigned and a 32-bit float, and kinds 1–3 give an 8-bit unsigned.
  // Unknown kinds return false and must leave both out parameters at the sentinels set before the
  // call.
  const SCase cases[] = {
      {0, true, 2, 7}, {1, true, 2, 4}, {2, true, 2, 4}, {3, true, 2, 4}, {4, true, 4, 7},
      {5, false, 9, 12}, {-1, false, 9, 12},
  };
  for (const SCase& c : cases) {
    ECalcType calcType = CalcDateTime;  // sentinels: must stay for unknown kinds
    EBitLen bitLen = BitLen1400Byte;
    EXPECT_EQ(ModbusKindType(c.kind, calcType, bitLen), c.known) << c.kind;
    EXPECT_EQ(calcType, c.calcType) << c.kind;
    EXPECT_EQ(bitLen, c.bitLen) << c.kind;
  }
}

TEST(DataTypes, TypeClassChecks) {
  using FCheck = std::function<void(const SDataType&)>;
  struct SCase {
    const char* check;
    FCheck function;
    SDataType type;
    bool passes;
  };
  // A check returns normally for an allowed type and throws otherwise. In these rows the integer
  // check accepts unsigned or signed from 8 to 64 bits. The arithmetic check refuses 1- and 4-bit
  // bit types, reserved lengths and byte strings, yet passes NoType and VoidType. The float check
  // accepts length 0, while the unsigned check refuses it.
  const SCase cases[] = {
      {"integer", CheckIntegerType, Type(6, 2), true},
      {"integer", CheckIntegerType, Type(4, 3), true},
      {"integer", CheckIntegerType, Type(10, 3), true},
      {"integer", CheckIntegerType, Type(4, 1), false},
      {"integer", CheckIntegerType, Type(7, 4), false},
      {"integer", CheckIntegerType, Type(3, 2), false},
      {"integer", CheckIntegerType, Type(11, 2), false},
      {"arithmetic", CheckArithmeticType, Type(2, 1), true},
      {"arithmetic", CheckArithmeticType, NoType, true},
      {"arithmetic", CheckArithmeticType, VoidType, true},
      {"arithmetic", CheckArithmeticType, Type(7, 4), true},
      {"arithmetic", CheckArithmeticType, Type(1, 1), false},
      {"arithmetic", CheckArithmeticType, Type(3, 1), false},
      {"arithmetic", CheckArithmeticType, Type(8, 0), false},
      {"arithmetic", CheckArithmeticType, Type(9, 0), false},
      {"arithmetic", CheckArithmeticType, Type(11, 6), false},
      {"arithmetic", CheckArithmeticType, Type(12, 6), false},
      {"float", CheckFloatType, Type(5, 4), true},
      {"float", CheckFloatType, Type(0, 4), true},
      {"float", CheckFloatType, Type(7, 2), false},
      {"string", CheckStringType, Type(11, 6), true},
      {"string", CheckStringType, Type(4, 5), false},
      {"s08", CheckS08Type, Type(4, 3), true},
      {"s08", CheckS08Type, Type(4, 2), false},
      {"s08", CheckS08Type, Type(5, 3), false},
      {"unsigned", CheckUnsignedType, Type(10, 2), true},
      {"unsigned", CheckUnsignedType, Type(4, 3), false},
      {"unsigned", CheckUnsignedType, Type(0, 2), false},
      {"not bit", CheckNotBitType, Type(2, 1), true},
      {"not bit", CheckNotBitType, Type(12, 6), true},
      {"not bit", CheckNotBitType, Type(1, 1), false},
      {"not bit", CheckNotBitType, Type(3, 1), false},
      {"not bit", CheckNotBitType, Type(8, 0), false},
      {"not bit", CheckNotBitType, Type(9, 0), false},
  };
  for (const SCase& c : cases) {
    // The trace names the check and the printed suffix of the type, so a failing row can be found.
    SCOPED_TRACE(std::string(c.check) + " " + TypeSuffix(c.type));
    if (c.passes) {
      EXPECT_NO_THROW(c.function(c.type));
      continue;
    }
    // A refused type must throw CRuntimeError with id 13 and this exact message, including its
    // trailing space. Any other exception escapes the catch and fails the test.
    try {
      c.function(c.type);
      ADD_FAILURE() << "no error";
    } catch (const NMeldungen::CRuntimeError& error) {
      EXPECT_EQ(error.id, 13);
      EXPECT_EQ(error.message, "DatenTyp nicht möglich ");
    }
  }
}

TEST(TextOperations, Trim) {
  // Trim works in place and strips space, tab, CR, LF, vertical tab and form feed from both ends.
  // Inner whitespace, high bytes and a leading NUL stay.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"  a b \t\r", "a b"}, {"   ", ""},         {"", ""},          {"x", "x"},
      {"\n\v\f x \f\v\n", "x"}, {"a\tb", "a\tb"}, {"\xa0x\xa0", "\xa0x\xa0"},
      {std::string("\0x", 2), std::string("\0x", 2)},
  };
  for (const auto& [input, expected] : cases) {
    std::string text = input;
    Trim(text);
    EXPECT_EQ(text, expected) << '"' << input << '"';
  }
}

TEST(TextOperations, Utf8Counts) {
  struct SCase {
    const char* text;
    int characters;
    int latin1Bytes;
  };
  // The byte length counts one per ASCII byte and two per high byte: "a\xc3\xa4" gives 1 + 2 + 2 =
  // 5. A two-byte sequence and a lone high byte each count as one character.
  const SCase cases[] = {
      {"", 0, 0},
      {"abc", 3, 3},
      {"a\xc3\xa4", 2, 5},          // a, ä in UTF-8
      {"\xe2\x82\xac", 2, 6},       // the euro sign: three bytes count two
      {"\xf0\x9f\x98\x80", 2, 8},   // four bytes count two
      {"a\xe4", 2, 3},              // a, ä in Latin-1
      {"\xe4", 1, 2},               // lone high byte at the end
      {"\xc3\xa4\xc3\xb6\xc3\xbc", 3, 12},
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(Utf8CharCount(c.text), c.characters) << c.text;
    EXPECT_EQ(Utf8ByteLength(c.text), c.latin1Bytes) << c.text;
  }
}

TEST(TypeSuffixOfNumbers, OnlyALetterOfANumberTypeAndTwoDigitsIsASuffix) {
  // A trailing number-type letter with two digits is removed only after a number: "5u08" becomes
  // "5". A bare "u08", the text type in "5c14", the one-digit "5u8" and exponents such as "1e-10"
  // stay. EndsInTypeSuffix must be true exactly when the text changed.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"5u08", "5"},     {"-7s16", "-7"},   {"1b01", "1"},   {"3.5f32", "3.5"}, {"100", "100"},
      {"1.25", "1.25"},  {"1e-10", "1e-10"}, {"1e+38", "1e+38"}, {"u08", "u08"}, {"5c14", "5c14"},
      {"5u8", "5u8"},    {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WithoutTypeSuffix(c.first), c.second) << c.first;
    EXPECT_EQ(EndsInTypeSuffix(c.first), c.first != c.second) << c.first;
  }
}
