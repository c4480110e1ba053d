// Typed values of web statements. A number may be written as a literal or as the
// name of a variable of the code section defined with a constant; integers become
// zero-filled lower-case hexadecimal, reals the text %g writes, and code words the
// code of their table row.
#include <cstdio>
#include <cstdlib>

#include "codegen/object_table.h"
#include "diagnostics/data_types.h"
#include "diagnostics/error_numbers.h"
#include "diagnostics/exceptions.h"
#include "diagnostics/message_catalog.h"
#include "diagnostics/value_range.h"
#include "web/web_actions.h"
#include "web/web_state.h"
#include "web/web_tables.h"

using NEibHelfer::BitLen16Bit;
using NEibHelfer::BitLen32Bit;
using NEibHelfer::BitLen8Bit;
using NEibHelfer::CalcFloat;
using NEibHelfer::CalcUnsigned;

namespace {

const char* const UnknownOrWrongType = "Variable unbekannt, falscher Datentyp oder keine konstante Initialisierung";
const char* const NotConstant = "Variable unbekannt oder keine konstante Initialisierung";

[[noreturn]] void ThrowBadValue(const std::string& message, const std::string& quotedText) {
  throw NMeldungen::CSyntaxError(message + " >" + quotedText + "<", BadValueError);
}

template <typename T>
void CheckRange(const std::string& text, const SValueRange& range, const std::string& quotedText) {
  try {
    CheckValueRange<T>(text, range);
  } catch (const NMeldungen::CRuntimeError& error) {
    ThrowBadValue(error.message, quotedText);
  }
}

// A real written in decimal: optional sign, digits with an optional point,
// optional exponent; nothing else (no blanks, no "inf" or "nan").
bool ReadReal(const std::string& text, double& value) {
  std::size_t pos = 0;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
  std::size_t digits = 0;
  while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') ++pos, ++digits;
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') ++pos, ++digits;
  }
  if (digits == 0) return false;
  if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
    ++pos;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
    const std::size_t exponentStart = pos;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') ++pos;
    if (pos == exponentStart) return false;
  }
  if (pos != text.size()) return false;
  value = std::strtod(text.c_str(), nullptr);
  return true;
}

std::string RealText(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// The integer or real field of text; false when text is no number of the kind.
bool FormatValue(const std::string& text, bool integer, int width, std::string& field) {
  if (integer) {
    unsigned long number = 0;
    if (!ReadUnsignedDecimal(text, number)) return false;
    field = LowerHex(static_cast<unsigned>(number), width);
    return true;
  }
  double number = 0;
  if (!ReadReal(text, number)) return false;
  field = RealText(number);
  return true;
}

void CheckValue(const std::string& text, bool integer, const SValueRange& range, const std::string& quotedText) {
  if (integer)
    CheckRange<unsigned long long>(text, range, quotedText);
  else
    CheckRange<double>(text, range, quotedText);
}

// The value of the "(" ... ")" or "[" ... "]" matched by an action.
std::string ResolveDelimited(const char* first, const char* last, const std::string& rangeKind) {
  std::string inner = WithoutEnds(std::string(first, last));
  return ResolveWebValue(inner, rangeKind, CalcUnsigned, BitLen8Bit, 2);
}

// ":" and the value of the matched text.
void AppendTypedValue(std::string text, const std::string& rangeKind, NEibHelfer::ECalcType calcType,
                      NEibHelfer::EBitLen bitLen, int width) {
  TopCodeString() += ":" + ResolveWebValue(text, rangeKind, calcType, bitLen, width);
}

void AppendCodedAction(const char* first, const char* last, const std::map<std::string, int>& codes) {
  AppendCodedArgument(std::string(first, last), codes);
}

// "12u08" (blanks may stand between the digits) gives "12"; a name such as
// "Hell_u08" stays whole.
std::string WithoutByteSuffix(const std::string& text) {
  const std::string suffix = "u08";
  if (text.size() <= suffix.size() || !StartsWith(text, suffix, text.size() - suffix.size()))
    return text;
  const std::string number = text.substr(0, text.size() - suffix.size());
  if (number.find_first_not_of("0123456789 \t\n\v\f\r") != std::string::npos) return text;
  if (number.find_first_of("0123456789") == std::string::npos) return text;
  return number;
}

}  // namespace

std::string ResolveQuotedWebValue(std::string& text, const std::string& quotedText, const std::string& rangeKind,
                                  NEibHelfer::ECalcType calcType, NEibHelfer::EBitLen bitLen, int width) {
  Trim(text);
  const bool integer = calcType == CalcUnsigned || calcType == NEibHelfer::CalcSigned;
  if (!integer && calcType != CalcFloat) return std::string();
  const bool variable = IsDefinedVariableOfType(std::string(text), text, calcType, bitLen);
  const std::map<std::string, SValueRange>& ranges = WebValueRanges();
  const auto bounds = ranges.find(rangeKind);
  // A kind without a row has bounds that do not convert: no check.
  const SValueRange range = bounds == ranges.end() ? SValueRange{} : bounds->second;
  std::string field;
  if (variable) {
    // A variable is converted first, so one without a constant value fails here.
    if (!FormatValue(text, integer, width, field)) ThrowBadValue(TranslateWeb(NotConstant), quotedText);
    CheckValue(text, integer, range, quotedText);
  } else {
    CheckValue(text, integer, range, quotedText);
    if (!FormatValue(text, integer, width, field)) ThrowBadValue(TranslateWeb(UnknownOrWrongType), quotedText);
  }
  return field;
}

std::string ResolveWebValue(std::string& text, const std::string& rangeKind, NEibHelfer::ECalcType calcType,
                            NEibHelfer::EBitLen bitLen, int width) {
  Trim(text);
  const std::string argName = text;
  return ResolveQuotedWebValue(text, argName, rangeKind, calcType, bitLen, width);
}

void AppendCodedArgument(const std::string& text, const std::map<std::string, int>& codes) {
  const auto code = codes.find(ToLowerAscii(text));
  if (code != codes.end()) {
    TopCodeString() += ":" + LowerHex(static_cast<unsigned>(code->second), 1);
    return;
  }
  std::string value = text;
  std::string field;
  try {
    field = ResolveWebValue(value, "web", CalcUnsigned, BitLen8Bit, 1);
  } catch (const NMeldungen::CSyntaxError&) {
    // Also a number from 60 to 255: without its field the record would lack one.
    throw NMeldungen::CSyntaxError(
        TranslateWeb("Das Argument ist nicht vorhanden bzw. ist ungültig.") + " => >" + text + "<", WebArgumentError);
  }
  TopCodeString() += ":" + field;
}

void AppendElementValue(const char* first, const char* last) {
  const std::string value = ResolveDelimited(first, last, "web40");
  TopCodeString() += value;
  WebState.run.elementValueText = value;
}

void AppendPageNumber(const char* first, const char* last) {
  WebState.run.pageNumberText = ResolveDelimited(first, last, NWebKeyword::Page);
  TopCodeString() += WebState.run.pageNumberText;
}

void AppendLinkPage(const char* first, const char* last) {
  const std::string value = ResolveDelimited(first, last, NWebKeyword::Page);
  TopCodeString() += ":" + value;
}

void PushMobileZoom(const char* first, const char* last) {
  const std::string value = ResolveDelimited(first, last, "zoom");
  WebState.line.codeStack.push_back("MOZ:0x" + value);
}

void AppendByteValue(const char* first, const char* last) {
  AppendTypedValue(WithoutByteSuffix(std::string(first, last)), "bit8", CalcUnsigned, BitLen8Bit, 2);
}

void AppendLengthValue(const char* first, const char* last) {
  AppendTypedValue(std::string(first, last), "len", CalcUnsigned, BitLen16Bit, 4);
}

void AppendF16Value(const char* first, const char* last) {
  AppendTypedValue(std::string(first, last), "f16", CalcFloat, BitLen16Bit, 0);
}

void AppendF32Value(const char* first, const char* last) {
  AppendTypedValue(std::string(first, last), "f32", CalcFloat, BitLen32Bit, 0);
}

void AppendScaleCode(const char* first, const char* last) { AppendCodedAction(first, last, ScaleCodes()); }

void AppendAxisSideCode(const char* first, const char* last) { AppendCodedAction(first, last, AxisSideCodes()); }

void AppendIconModeCode(const char* first, const char* last) { AppendCodedAction(first, last, IconModeCodes()); }
