#include "output/record_formatter.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "diagnostics/error_exits.h"
#include "diagnostics/error_numbers.h"
#include "diagnostics/hex_text.h"
#include "diagnostics/message_catalog.h"
#include "language/language_tables.h"
#include "program/options.h"

namespace {

// Group-address numbers have 16 bits. An assignment-table key of an address that
// was not imported carries this flag above them, so that the two uses of one
// number stay apart.
constexpr int NotImportedFlag = 0x10000;
constexpr int MaxGroupAddressNumber = 0xffff;

// A name item longer than this is cut and marked with "..".
constexpr std::size_t MaxNameItem = 50;
constexpr std::size_t CutNameItem = 48;
constexpr std::size_t CutBeforeTwoByteChar = 46;
constexpr std::size_t MaxContinuationBytes = 3;

// Length of a type suffix such as u08 at the end of a value text.
constexpr std::size_t TypeSuffixLength = 3;

bool IsOneOfKinds(int kind, std::initializer_list<int> kinds) {
  return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

bool HasEsfAttribute(const SOpObject* object, EEsfColumn column) {
  return object->esfAttributes.count(EsfColumns()[column]) != 0;
}

int TableIndexOf(const SOpObject* object) {
  if (object->tableIndex == NoTableIndex) InternalError(MissingIndexError);
  return object->tableIndex;
}

// Each item of a controller-file record starts a line of its own with a tag of
// four letters.
constexpr std::size_t TagLength = 4;
using Tag = char[TagLength + 1];

// Writes LineEnd and the tag at `at` and returns their end; room for the line end
// and the tag is the caller's.
char* WriteItemStart(char* at, const Tag& tag) {
  if (LineEnd.size() == 1) {
    *at++ = LineEnd[0];
  } else {
    at = std::copy(LineEnd.begin(), LineEnd.end(), at);
  }
  std::memcpy(at, tag, TagLength);
  return at + TagLength;
}

void AppendItem(STableText& out, const Tag& tag, std::string_view value) {
  char* const start = RoomAtEnd(out, LineEnd.size() + TagLength + value.size());
  char* const at = WriteItemStart(start, tag);
  std::memcpy(at, value.data(), value.size());
  out.length += static_cast<std::size_t>(at - start) + value.size();
}

// The most common item: "0x" and the value in four or more hex digits.
void AppendHexItem(STableText& out, const Tag& tag, int value) {
  char* const start = RoomAtEnd(out, LineEnd.size() + TagLength + 2 + MaxHexDigits);
  char* at = WriteItemStart(start, tag);
  *at++ = '0';
  *at++ = 'x';
  at = WriteLowerHex(at, static_cast<unsigned>(value), 4);
  out.length += static_cast<std::size_t>(at - start);
}

void AppendDecimal(STableText& out, int value) {
  char digits[16];
  const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
  Append(out, std::string_view(digits, static_cast<std::size_t>(end.ptr - digits)));
}

// Decimal, zero-filled to `width` characters, a minus sign counted among them.
void AppendZeroFilledDecimal(STableText& out, int value, std::size_t width) {
  char digits[16];
  const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
  const std::size_t length = static_cast<std::size_t>(end.ptr - digits);
  const std::size_t sign = value < 0 ? 1 : 0;
  Append(out, std::string_view(digits, sign));
  for (std::size_t i = length; i < width; ++i) Append(out, '0');
  Append(out, std::string_view(digits + sign, length - sign));
}

void AppendEsfAttribute(STableText& out, const SOpObject* object, EEsfColumn column) {
  const auto found = object->esfAttributes.find(EsfColumns()[column]);
  if (found != object->esfAttributes.end()) Append(out, found->second);
}

// Records a group-address key for the table; a key written before ends the run.
void RememberAddress(int key, const SOpObject* address, std::unordered_set<int>* seenAddresses) {
  if (seenAddresses == nullptr) return;
  if (!seenAddresses->insert(key).second)
    ApplicationError(DuplicateAddressDefinitionError,
                     TranslateTypes("Gruppenadresse wurde doppelt definiert:") + address->name);
}

// --- Address table ---------------------------------------------------------------

// After the compile, the program's input(...) of an address knows the type the
// program reads it with; before that, the address itself is all there is.
const SOpObject* AddressTypeSource(const SOpObject* address) {
  const auto found = VariableMap.find(InputKey(address->name));
  return found != VariableMap.end() && found->second != nullptr ? found->second : address;
}

// Ten fields between tabs; the seventh is always empty.
void AppendAddressTableLine(STableText& out, const SOpObject* address, std::unordered_set<int>* seenAddresses) {
  const int key = GroupAddressNumber(address);
  RememberAddress(key, address, seenAddresses);
  const SOpObject* typeSource = AddressTypeSource(address);
  Append(out, address->name);
  Append(out, '\t');
  Append(out, BitLenDigits(typeSource->bitLen));
  Append(out, '\t');
  Append(out, TypeName(typeSource->calcType, address->bitLen));
  Append(out, '\t');
  AppendEsfAttribute(out, address, EsfMainGroup);
  Append(out, '\t');
  AppendEsfAttribute(out, address, EsfMiddleGroup);
  Append(out, '\t');
  AppendEsfAttribute(out, address, EsfName);
  Append(out, "\t\t");
  AppendDecimal(out, key >> 11);
  Append(out, '\t');
  AppendDecimal(out, (key & 0x700) >> 8);
  Append(out, '\t');
  AppendDecimal(out, key & 0xff);
}

// --- Controller-file record --------------------------------------------------------

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xc0) == 0x80; }

// A cut before text[length] keeps whole characters.
bool IsCharBoundary(const std::string& text, std::size_t length) {
  return length >= text.size() || !IsContinuationByte(text[length]);
}

// Controller files have always been cut to 46 bytes when the 48th byte is not
// ASCII; that cut stays wherever it ends on a character boundary, so those names do
// not change. Where it would split a character (three- and four-byte characters, or
// two two-byte characters in a row) the cut goes to the last boundary at or before
// the 48th byte. The length kept of a text longer than MaxNameItem.
std::size_t ShortenedLength(const std::string& text) {
  const bool wideCharAtCut = static_cast<unsigned char>(text[CutNameItem - 1]) >= 0x80;
  std::size_t length = wideCharAtCut ? CutBeforeTwoByteChar : CutNameItem;
  if (!IsCharBoundary(text, length)) {
    // A character has at most three continuation bytes; text that is no UTF-8
    // there keeps the old cut.
    std::size_t boundary = CutNameItem;
    while (boundary > CutNameItem - MaxContinuationBytes && !IsCharBoundary(text, boundary)) --boundary;
    if (IsCharBoundary(text, boundary)) length = boundary;
  }
  return length;
}

void AppendNameItem(STableText& out, const SOpObject* object) {
  if (Options.developerMode ||
      IsOneOfKinds(object->kind, {KindNone, KindConstant, KindInput, KindVariable, KindGroupAddress})) {
    AppendItem(out, "NAM:", object->name);
    return;
  }
  const std::string& text = object->exprText;
  if (text.empty()) return;
  if (text.size() <= MaxNameItem) {
    AppendItem(out, "NAM:", text);
    return;
  }
  AppendItem(out, "NAM:", std::string_view(text).substr(0, ShortenedLength(text)));
  Append(out, "..");
}

// The table index of every trigger is looked up, a passive consumer's too; only
// the triggers that are no passive consumers are written.
void AppendTriggerItems(STableText& out, const SOpObject* object) {
  const auto& passive = object->passiveConsumers;
  for (const SOpObject* trigger : object->triggers) {
    const int index = TableIndexOf(trigger);
    if (std::find(passive.begin(), passive.end(), trigger) != passive.end()) continue;
    AppendHexItem(out, "DEP:", index);
  }
}

// A group-address record always has the type u16 of its 16-bit number, whatever
// type the program uses the address with.
void AppendGroupAddressItems(STableText& out, const SOpObject* object, int number) {
  AppendHexItem(out, "LEN:", NEibHelfer::BitLen16Bit);
  AppendHexItem(out, "CAL:", NEibHelfer::CalcUnsigned);
  AppendTriggerItems(out, object);
  AppendItem(out, "DEF:", "");
  AppendZeroFilledDecimal(out, number, 5);
  if (object->initialRead) AppendItem(out, "IRD:", "1");
}

// An expression without a value is written with the type u08.
void AppendTypeItems(STableText& out, const SOpObject* object) {
  if (object->bitLen == NEibHelfer::BitLenVoid) {
    AppendHexItem(out, "LEN:", NEibHelfer::BitLen8Bit);
    AppendHexItem(out, "CAL:", NEibHelfer::CalcUnsigned);
    return;
  }
  const int calcType = object->calcType == NEibHelfer::CalcNone ? DefaultCalcType(object->bitLen) : object->calcType;
  AppendHexItem(out, "LEN:", object->bitLen);
  AppendHexItem(out, "CAL:", calcType);
}

// The table index of every input, in order; an input without a value ends the run
// unless the object sends a bus message.
void FindInputIndexes(const SOpObject* object, std::vector<int>& indexes) {
  indexes.clear();
  for (const SOpObject* input : object->inputs) {
    const int index = TableIndexOf(input);
    if (input->bitLen == NEibHelfer::BitLenVoid && object->kind != KindMessageOutput) {
      ApplicationError(NoReturnValueError, TranslateTypes("Funktion oder Ausdruck hat keinen Rückgabewert") + ": " +
                                               object->exprText + " <=" + input->name);
    }
    indexes.push_back(index);
  }
}

void AppendStringLengthItem(STableText& out, const SOpObject* object) {
  if (object->calcType != NEibHelfer::CalcText || object->stringLength == 0 ||
      object->bitLen == NEibHelfer::BitLen14Byte)
    return;
  AppendHexItem(out, "CLN:", object->stringLength + 1);
}

// A string constant's value is its literal between the "$" signs of its name.
std::string_view StringValue(const SOpObject* object) {
  const std::string_view name = object->name;
  if (name.size() < 2) InternalError(ShortStringNameError);
  const std::size_t lastDollar = name.rfind('$');
  if (lastDollar == std::string_view::npos || lastDollar == 0) return name.substr(1);
  return name.substr(1, lastDollar - 1);
}

// Room for the digits of the widest real.
constexpr std::size_t FloatDigitsSize = 64;

// Real values go out with all the digits the widest real holds, trailing zeros removed.
std::string_view FloatValue(const std::string& text, std::size_t length, char (&digits)[FloatDigitsSize]) {
  const std::string number = text.substr(0, length);
  char* end = nullptr;
  const long double value = std::strtold(number.c_str(), &end);
  if (number.empty() || end != number.c_str() + number.size()) InternalError(FloatValueError);
  std::snprintf(digits, sizeof digits, "%.20Lg", value);
  return digits;
}

// The value of the "DEF:" item; false when the object has none. A float value is
// written into `digits`.
bool InitialValue(const SOpObject* object, char (&digits)[FloatDigitsSize], std::string_view& value) {
  const std::string& text = object->valueText;
  if (text.empty()) {
    if (object->kind != KindPing) return false;
    value = "255";
    return true;
  }
  if (object->calcType == NEibHelfer::CalcText) {
    value = StringValue(object);
    return true;
  }
  value = text;
  if (text.size() <= TypeSuffixLength) return true;
  if (!EndsInTypeSuffix(text)) return object->kind == KindConstant;
  const std::size_t length = text.size() - TypeSuffixLength;
  value = object->calcType == NEibHelfer::CalcFloat ? FloatValue(text, length, digits) : value.substr(0, length);
  return true;
}

// An operand whose type nothing settled cannot be written for the controller.
void CheckOperandTypes(const SOpObject* object) {
  if (IsOneOfKinds(object->kind, {KindInput, KindMessageOutput, KindGroupAddress})) return;
  if (!object->name.empty() && object->name[0] == '$') return;
  for (const SOpObject* input : object->inputs) {
    if (input->calcType == NEibHelfer::CalcNone && input->kind != KindGroupAddress) {
      ApplicationError(UntypedOperandError, TranslateTypes("Datentyp konnte nicht ermittelt werden. Bitte ergänzen.") +
                                                "\n  in " + object->exprText);
    }
  }
}

// The input indexes of the record being written, kept for the next record.
std::vector<int> InputIndexes;

void AppendProgramRecord(STableText& out, const SOpObject* object) {
  AppendNameItem(out, object);
  AppendHexItem(out, "TYP:", object->kind);
  if (object->gate != nullptr) AppendHexItem(out, "GTE:", TableIndexOf(object->gate));
  if (object->kind <= KindNone || object->kind >= KindUnset) InternalError(UnsetKindError);
  const int addressNumber = GroupAddressNumber(object);
  if (addressNumber <= MaxGroupAddressNumber) {
    AppendGroupAddressItems(out, object, addressNumber);
    return;
  }
  if (Options.developerMode && !object->exprText.empty()) AppendItem(out, "AUS:", object->exprText);
  // Of two faults in one record, the value is reported before the inputs and the
  // inputs before the triggers.
  char digits[FloatDigitsSize];
  std::string_view value;
  const bool hasValue = InitialValue(object, digits, value);
  FindInputIndexes(object, InputIndexes);
  AppendTypeItems(out, object);
  AppendTriggerItems(out, object);
  for (int index : InputIndexes) AppendHexItem(out, "INP:", index);
  AppendStringLengthItem(out, object);
  if (hasValue) AppendItem(out, "DEF:", value);
  CheckOperandTypes(object);
}

// --- Editor tables ---------------------------------------------------------------------

void AppendTableEntry(STableText& out, const std::string& name, int index) {
  Append(out, name);
  Append(out, "\t0x");
  AppendHex(out, static_cast<unsigned>(index), 4);
  Append(out, '\n');
}

void AppendDebugTableLine(STableText& out, const SOpObject* object, int index) {
  if (object->kind == KindVariable) {
    if ((!object->name.empty() && object->name[0] == '$') || object->name == "comobject") return;
    AppendTableEntry(out, object->name, index);
  } else if (object->kind == KindInput) {
    if (object->name == "address" || object->inputs.empty()) return;
    AppendTableEntry(out, object->inputs.front()->name, index);
  }
}

void AppendEventLogLine(STableText& out, const SOpObject* object, int index) {
  if (object->exprText.empty()) return;
  AppendHex(out, static_cast<unsigned>(index), 4);
  Append(out, '\t');
  Append(out, object->exprText);
  Append(out, '\n');
}

// An address read by the program under one number must have one bit length,
// whether the program names it by an imported name or by its plain number.
// An input object that reads no group address (an address call watched by an
// event function) has no entry.
void AppendAssignmentEntry(STableText& out, const SOpObject* object, std::unordered_set<int>* seenAddresses,
                           std::map<int, int>* addressTypes) {
  if (object->kind != KindInput || object->inputs.empty()) return;
  const SOpObject* address = object->inputs.front();
  if (address->kind != KindGroupAddress) return;
  const int number = GroupAddressNumber(address);
  const int key = HasEsfAttribute(address, EsfAddress) ? number : number + NotImportedFlag;
  RememberAddress(key, address, seenAddresses);
  if (addressTypes != nullptr) {
    // The partner is the other use of the same number, whichever came first.
    const int partnerKey = key >= NotImportedFlag ? key - NotImportedFlag : key + NotImportedFlag;
    const auto partner = addressTypes->find(partnerKey);
    if (partner != addressTypes->end() && partner->second != object->bitLen)
      ApplicationError(AmbiguousAddressTypeError,
                       TranslateTypes("Datentyp der Gruppenadresse ist nicht eindeutig") + "+: " + address->name);
    (*addressTypes)[key] = object->bitLen;
  }
  AppendDecimal(out, number);
  Append(out, " { {");
  Append(out, address->name);
  Append(out, "} \t0x");
  AppendHex(out, static_cast<unsigned>(object->bitLen), 4);
  Append(out, " \t0x");
  AppendHex(out, static_cast<unsigned>(object->calcType), 4);
  Append(out, " } ");
}

}  // namespace

std::string ShortenedExpression(const std::string& text) {
  if (text.size() <= MaxNameItem) return text;
  return text.substr(0, ShortenedLength(text)) + "..";
}

std::string EsfAttribute(const SOpObject* object, int column) {
  const auto found = object->esfAttributes.find(EsfColumns()[column]);
  return found != object->esfAttributes.end() ? found->second : std::string();
}

std::string Hex4(int value) {
  std::string digits;
  AppendLowerHex(digits, static_cast<unsigned>(value), 4);
  return digits;
}

void AppendObjectRecord(STableText& out, const SOpObject* object, EObjectRecordMode mode, int index,
                        std::unordered_set<int>* seenAddresses, std::map<int, int>* addressTypes) {
  switch (mode) {
    case AddressTableLine:
      AppendAddressTableLine(out, object, seenAddresses);
      break;
    case ProgramRecord:
      AppendProgramRecord(out, object);
      break;
    case DebugTableLine:
      AppendDebugTableLine(out, object, index);
      break;
    case EventLogLine:
      AppendEventLogLine(out, object, index);
      break;
    case AssignmentTableLine:
      AppendAssignmentEntry(out, object, seenAddresses, addressTypes);
      break;
  }
}

std::string FormatObjectRecord(const SOpObject* object, EObjectRecordMode mode, int index,
                               std::unordered_set<int>* seenAddresses, std::map<int, int>* addressTypes) {
  STableText text;
  AppendObjectRecord(text, object, mode, index, seenAddresses, addressTypes);
  return std::string(TextOf(text));
}
