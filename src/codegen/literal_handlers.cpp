// Literal handlers: every constant written in a statement becomes one constant
// object, found again by its name, so an equal literal is always the same object.
// Each form is range-checked at every use, before anything is created.
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "codegen/literal_values.h"
#include "codegen/node_handlers.h"
#include "codegen/tree_compiler.h"
#include "diagnostics/data_types.h"
#include "diagnostics/error_numbers.h"
#include "diagnostics/exceptions.h"
#include "diagnostics/message_catalog.h"
#include "diagnostics/value_range.h"
#include "language/language_tables.h"

namespace {

constexpr std::size_t SuffixLength = 3;
constexpr int LongStringLength = 1400;  // a length the controller gives every string anyway
constexpr std::size_t MaxHexDigits = 16;  // what 64 bits hold
// The first two parts of a dotted triple fill four bits each.
const SValueRange DottedTripleHighPart{"0", "15"};

const SValueRange& RangeOf(const std::string& typeName) { return TypeRanges().at(typeName); }

[[noreturn]] void ThrowOutOfRange(const std::string& typeName, bool tooLarge) {
  const SValueRange& range = RangeOf(typeName);
  const char* text = tooLarge ? "Vorgabewert zu groß für gegebenen Datentyp" : "Vorgabewert zu klein für gegebenen Datentyp";
  throw NMeldungen::CRuntimeError(TranslateTypes(text) + " [" + range.min + ":" + range.max + "]",
                                  tooLarge ? ValueTooLargeError : ValueTooSmallError);
}

// The lower-cased last three characters, which must name a data type.
std::string NumberSuffix(const std::string& text) {
  const std::string suffix = ToLowerAscii(text.substr(text.size() - SuffixLength));
  if (!TypeRanges().count(suffix))
    throw NMeldungen::CSyntaxError(TranslateParser("Ungültiger Datentyp"), InvalidDataTypeError);
  return suffix;
}

std::string WithoutSuffix(const std::string& text) { return text.substr(0, text.size() - SuffixLength); }

// An integer checked against a typed range: u64 as unsigned, the others as signed 64 bits.
void CheckTypedInteger(const std::string& value, const std::string& suffix) {
  if (suffix == "u64")
    CheckValueRange<unsigned long long>(value, RangeOf(suffix));
  else
    CheckValueRange<long long>(value, RangeOf(suffix));
}

// Finds or creates the constant `name` of type `typeName`, links it to the
// caller's object and declares it under `declared`.
SOpObject* UseConstant(ObjectTable& table, const SCompileArgs& args, const std::string& name,
                       const std::string& typeName, const std::string& declared) {
  const int index = NamedObjectIndex(name, table, KindConstant, typeName);
  LinkObjects(table, index, args);
  SOpObject* constant = table[static_cast<std::size_t>(index)];
  DeclareVariable(constant, declared);
  return constant;
}

// The hexadecimal digits after "0x" as a number; false when they need more than
// 64 bits.
bool TryReadHex(const std::string& text, std::uint64_t& value) {
  std::string digits = ToLowerAscii(text);
  if (digits.compare(0, 2, "0x") == 0) digits.erase(0, 2);
  const std::size_t significant = digits.find_first_not_of('0');
  if (significant != std::string::npos && digits.size() - significant > MaxHexDigits) return false;
  value = 0;
  for (char c : digits) value = value * 16 + static_cast<std::uint64_t>(c <= '9' ? c - '0' : c - 'a' + 10);
  return true;
}

// As TryReadHex; more than 64 bits is too large for `typeName`.
std::uint64_t ReadHex(const std::string& text, const std::string& typeName) {
  std::uint64_t value = 0;
  if (!TryReadHex(text, value)) ThrowOutOfRange(typeName, true);
  return value;
}

// The decimal text of the parts of a dotted number, unchecked.
std::vector<std::string> DottedPartTexts(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t dot = text.find('.', start);
    parts.push_back(text.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return parts;
}

std::vector<std::uint64_t> DottedNumbers(const std::vector<std::string>& texts) {
  std::vector<std::uint64_t> parts;
  for (const std::string& part : texts) parts.push_back(std::strtoull(part.c_str(), nullptr, 10));
  return parts;
}

// The parts of a dotted number, each a byte.
std::vector<std::uint64_t> DottedParts(const std::string& text) {
  const std::vector<std::string> texts = DottedPartTexts(text);
  for (const std::string& part : texts) CheckValueRange<unsigned long long>(part, RangeOf("u08"));
  return DottedNumbers(texts);
}

// Four bytes as an IP address is written, formed in 32 bits.
std::uint32_t DottedQuadValue(const std::vector<std::uint64_t>& parts) {
  std::uint32_t value = 0;
  for (std::uint64_t part : parts) value = value * 256 + static_cast<std::uint32_t>(part);
  return value;
}

// A group address as three numbers, main * 4096 + middle * 256 + sub, unmasked.
std::uint64_t DottedTripleValue(const std::vector<std::uint64_t>& parts) {
  std::uint64_t value = 0;
  const std::uint64_t weights[] = {4096, 256, 1};
  for (std::size_t i = 0; i < parts.size() && i < 3; ++i) value += parts[i] * weights[i];
  return value;
}

// A percentage of 255, rounded to single precision: 50 gives 127.5.
float ScaledPercent(const std::string& text) {
  std::string number = text;
  if (!number.empty() && number.back() == '%') number.pop_back();
  const float percent = std::strtof(number.c_str(), nullptr);
  return static_cast<float>(static_cast<double>(percent) / 100.0 * 255.0);
}

// The truncation of a scaled percentage is defined only inside the int32 range.
bool FitsInt32(float value) { return value < 2147483648.0f && value > -2147483649.0f; }

std::string StringContent(const std::string& quoted) { return quoted.substr(1, quoted.size() - 2); }

}  // namespace

// Tag 1.
void CompileInteger(const ParseTreeNode&, ObjectTable& table, const SCompileArgs& args, std::string& text) {
  CheckValueRange<int>(text, RangeOf("u08"));
  UseConstant(table, args, text, "u08", text);
}

// Tag 2.
void CompileReal(const ParseTreeNode&, ObjectTable& table, const SCompileArgs& args, std::string& text) {
  CheckValueRange<long double>(text, RangeOf("f32"));
  UseConstant(table, args, text, "f32", text);
}

// Tag 18.
void CompileTypedInteger(const ParseTreeNode&, ObjectTable& table, const SCompileArgs& args, std::string& text) {
  const std::string suffix = NumberSuffix(text);
  const std::string value = WithoutSuffix(text);
  CheckTypedInteger(value, suffix);
  UseConstant(table, args, text, suffix, value);
}

// Tag 19.
void CompileTypedReal(const ParseTreeNode&, ObjectTable& table, const SCompileArgs& args, std::string& text) {
  const std::string suffix = NumberSuffix(text);
  const std::string value = WithoutSuffix(text);
  CheckValueRange<long double>(value, RangeOf(suffix));
  UseConstant(table, args, text, suffix, value);
}

// Tag 20: a percentage of 255, truncated; 50 gives 127.
void CompilePercent(const ParseTreeNode&, ObjectTable& table, const SCompileArgs& args, std::string& text) {
  const float scaled = ScaledPercent(text);
  // Checked before the conversion.
  if (!FitsInt32(scaled)) ThrowOutOfRange("u08", !(scaled < 2147483648.0f));
  const std::string value = std::to_string(static_cast<std::int32_t>(scaled));
  CheckValueRange<int>(value, RangeOf("u08"));
  UseConstant(table, args, value, "u08", value);
}

// Tag 31: the decimal value is the name, so 0x1F and 31 are one constant.
void CompileHexByte(const ParseTreeNode&, ObjectTable& table, const SCompileArgs& args, std::string& text) {
  const std::string value = std::to_string(ReadHex(text, "u08"));
  CheckValueRange<unsigned long long>(value, RangeOf("u08"));
  UseConstant(table, args, value, "u08", text);
}

// Tag 32: named by the decimal value and the suffix (0x1Fu16 gives 31u16).
void CompileTypedHex(const ParseTreeNode&, ObjectTable& table, const SCompileArgs& args, std::string& text) {
  const std::string suffix = NumberSuffix(text);
  const std::string hex = WithoutSuffix(text);
  const std::string value = std::to_string(ReadHex(hex, suffix));
  CheckTypedInteger(value, suffix);
  UseConstant(table, args, value + suffix, suffix, hex);
}

// Tag 27: four bytes, as an IP address is written; the value is their u32.
void CompileDottedQuad(const ParseTreeNode&, ObjectTable& table, const SCompileArgs& args, std::string& text) {
  const std::uint32_t value = DottedQuadValue(DottedParts(text));
  SOpObject* constant = UseConstant(table, args, text, "u32", text);
  constant->valueText = std::to_string(value);
}

// Tag 34: a group address as three numbers, main * 4096 + middle * 256 + sub.
// A sum beyond 16 bits is refused; so is a first or second part above 15, which
// would run into the next part's bits and name another address (1.16.0 would be
// 2.0.0).
void CompileDottedTriple(const ParseTreeNode&, ObjectTable& table, const SCompileArgs& args, std::string& text) {
  const std::vector<std::string> parts = DottedPartTexts(text);
  const std::uint64_t value = DottedTripleValue(DottedParts(text));
  CheckValueRange<unsigned long long>(std::to_string(value), RangeOf("u16"));
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) CheckValueRange<unsigned long long>(parts[i], DottedTripleHighPart);
  SOpObject* constant = UseConstant(table, args, text, "u16", text);
  constant->valueText = std::to_string(value);
}

// Tag 25: $...$c14, single-byte characters only.
void CompileString14(const ParseTreeNode&, ObjectTable& table, const SCompileArgs& args, std::string& text) {
  const std::string content = StringContent(text);
  CheckDefaultValue(content, RangeOf("c14"));
  if (Utf8CharCount(content.c_str()) != static_cast<int>(content.size()))
    throw NMeldungen::CSyntaxError(TranslateParser("Sonderzeichen in c14-Datentyp nicht erlaubt"),
                                   MultiByteInShortStringError);
  UseConstant(table, args, text + "c14", "c14", content);
}

// Tag 26: $...$ or $...$c1400.
void CompileString1400(const ParseTreeNode&, ObjectTable& table, const SCompileArgs& args, std::string& text) {
  const std::string content = StringContent(text);
  CheckDefaultValue(content, RangeOf("c1400"));
  UseConstant(table, args, text, "c1400", content);
}

// Tag 37: $...$cN with a length of its own.
void CompileStringN(const ParseTreeNode&, ObjectTable& table, const SCompileArgs& args, std::string& text) {
  const std::size_t lastDollar = text.rfind('$');
  const std::string digits = lastDollar + 2 <= text.size() ? text.substr(lastDollar + 2) : std::string();
  if (digits.empty()) throw NMeldungen::CSyntaxError(TranslateParser("Ungültiger Datentyp"), InvalidDataTypeError);
  CheckValueRange<int>(digits, RangeOf("cxx"));
  const int length = std::stoi(digits);
  const std::string content = StringContent(text.substr(0, lastDollar + 1));
  CheckDefaultValue(content, SValueRange{std::string(), std::string(static_cast<std::size_t>(length), 'x')});
  SOpObject* constant = UseConstant(table, args, text, "cxx", content);
  constant->stringLength = length == LongStringLength ? 0 : length;
}

bool NumericLiteralValue(const ParseTreeNode& node, std::string& value) {
  const std::string text = NVantoComp::NodeText(node);
  switch (NVantoComp::NodeTag(node)) {
    case IntegerLiteral:
    case RealLiteral:
      value = text;
      return true;
    case TypedInteger:
    case TypedReal:
      value = WithoutSuffix(text);
      return true;
    case Percent: {
      const float scaled = ScaledPercent(text);
      value = FitsInt32(scaled) ? std::to_string(static_cast<std::int32_t>(scaled))
                                : std::to_string(static_cast<long double>(scaled));
      return true;
    }
    case HexByte:
    case TypedHex: {
      std::uint64_t number = 0;
      const bool fits = TryReadHex(NVantoComp::NodeTag(node) == TypedHex ? WithoutSuffix(text) : text, number);
      // Beyond 64 bits the value is at least 2^64, which is all a range check needs.
      value = fits ? std::to_string(number) : "18446744073709551616";
      return true;
    }
    case DottedQuad:
      value = std::to_string(DottedQuadValue(DottedNumbers(DottedPartTexts(text))));
      return true;
    case DottedTriple:
      value = std::to_string(DottedTripleValue(DottedNumbers(DottedPartTexts(text))));
      return true;
    default:
      return false;
  }
}
