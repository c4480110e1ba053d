#include "output/record_formatter.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "diagnostics/error_exits.h"
#include "diagnostics/error_numbers.h"
#include "diagnostics/message_catalog.h"
#include "driver/settings.h"
#include "language/language_tables.h"

namespace {

// Object kinds with a role in the records.
constexpr int KindNone = 0;
constexpr int KindPing = 142;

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

std::string Item(const std::string& tag, const std::string& value) { return LineEnd + tag + value; }

std::string HexItem(const std::string& tag, int value) { return Item(tag + "0x", Hex4(value)); }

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

std::string FormatAddressTableLine(const SOpObject* address, std::unordered_set<int>* seenAddresses) {
  const int key = GroupAddressNumber(address);
  RememberAddress(key, address, seenAddresses);
  const SOpObject* typeSource = AddressTypeSource(address);
  const std::vector<std::string> fields = {
      address->name,
      BitLenDigits(typeSource->bitLen),
      TypeName(typeSource->calcType, address->bitLen),
      EsfAttribute(address, EsfMainGroup),
      EsfAttribute(address, EsfMiddleGroup),
      EsfAttribute(address, EsfName),
      "",
      std::to_string(key >> 11),
      std::to_string((key & 0x700) >> 8),
      std::to_string(key & 0xff),
  };
  std::string line = fields.front();
  for (std::size_t i = 1; i < fields.size(); ++i) line += "\t" + fields[i];
  return line;
}

// --- Controller-file record --------------------------------------------------------

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xc0) == 0x80; }

// A cut before text[length] keeps whole characters.
bool IsCharBoundary(const std::string& text, std::size_t length) {
  return length >= text.size() || !IsContinuationByte(text[length]);
}

}  // namespace

// Controller files have always been cut to 46 bytes when the 48th byte is not
// ASCII; that cut stays wherever it ends on a character boundary, so those names do
// not change. Where it would split a character (three- and four-byte characters, or
// two two-byte characters in a row) the cut goes to the last boundary at or before
// the 48th byte.
std::string ShortenedExpression(const std::string& text) {
  if (text.size() <= MaxNameItem) return text;
  const bool wideCharAtCut = static_cast<unsigned char>(text[CutNameItem - 1]) >= 0x80;
  std::size_t length = wideCharAtCut ? CutBeforeTwoByteChar : CutNameItem;
  if (!IsCharBoundary(text, length)) {
    // A character has at most three continuation bytes; text that is no UTF-8
    // there keeps the old cut.
    std::size_t boundary = CutNameItem;
    while (boundary > CutNameItem - MaxContinuationBytes && !IsCharBoundary(text, boundary)) --boundary;
    if (IsCharBoundary(text, boundary)) length = boundary;
  }
  return text.substr(0, length) + "..";
}

namespace {

std::string NameItem(const SOpObject* object) {
  if (Settings.developerMode ||
      IsOneOfKinds(object->kind, {KindNone, KindConstant, KindInput, KindVariable, KindGroupAddress}))
    return Item("NAM:", object->name);
  if (object->exprText.empty()) return "";
  return Item("NAM:", ShortenedExpression(object->exprText));
}

std::string TriggerItems(const SOpObject* object) {
  std::string items;
  for (const SOpObject* trigger : object->triggers) {
    const int index = TableIndexOf(trigger);
    const auto& passive = object->passiveConsumers;
    if (std::find(passive.begin(), passive.end(), trigger) != passive.end()) continue;
    items += HexItem("DEP:", index);
  }
  return items;
}

// A group-address record always has the type u16 of its 16-bit number, whatever
// type the program uses the address with.
std::string GroupAddressItems(const SOpObject* object, int number) {
  char decimal[16];
  std::snprintf(decimal, sizeof decimal, "%05d", number);
  std::string items = HexItem("LEN:", NEibHelfer::BitLen16Bit) + HexItem("CAL:", NEibHelfer::CalcUnsigned);
  items += TriggerItems(object) + Item("DEF:", decimal);
  if (object->initialRead) items += Item("IRD:", "1");
  return items;
}

// An expression without a value is written with the type u08.
std::string TypeItems(const SOpObject* object) {
  if (object->bitLen == NEibHelfer::BitLenVoid)
    return HexItem("LEN:", NEibHelfer::BitLen8Bit) + HexItem("CAL:", NEibHelfer::CalcUnsigned);
  const int calcType = object->calcType == NEibHelfer::CalcNone ? DefaultCalcType(object->bitLen) : object->calcType;
  return HexItem("LEN:", object->bitLen) + HexItem("CAL:", calcType);
}

std::string InputItems(const SOpObject* object) {
  std::string items;
  for (const SOpObject* input : object->inputs) {
    const int index = TableIndexOf(input);
    if (input->bitLen == NEibHelfer::BitLenVoid && object->kind != KindMessageOutput) {
      ApplicationError(NoReturnValueError, TranslateTypes("Funktion oder Ausdruck hat keinen Rückgabewert") + ": " +
                                               object->exprText + " <=" + input->name);
    }
    items += HexItem("INP:", index);
  }
  return items;
}

std::string StringLengthItem(const SOpObject* object) {
  if (object->calcType != NEibHelfer::CalcText || object->stringLength == 0 ||
      object->bitLen == NEibHelfer::BitLen14Byte)
    return "";
  return HexItem("CLN:", object->stringLength + 1);
}

// A string constant's value is its literal between the "$" signs of its name.
std::string StringValue(const SOpObject* object) {
  const std::string& name = object->name;
  if (name.size() < 2) InternalError(ShortStringNameError);
  const std::size_t lastDollar = name.rfind('$');
  if (lastDollar == std::string::npos || lastDollar == 0) return name.substr(1);
  return name.substr(1, lastDollar - 1);
}

// Real values go out with all the digits the widest real holds, trailing zeros removed.
std::string FloatValue(const std::string& text) {
  char* end = nullptr;
  const long double value = std::strtold(text.c_str(), &end);
  if (text.empty() || end != text.c_str() + text.size()) InternalError(FloatValueError);
  char digits[64];
  std::snprintf(digits, sizeof digits, "%.20Lg", value);
  return digits;
}

std::string InitialValueItem(const SOpObject* object) {
  const std::string& value = object->valueText;
  if (value.empty()) return object->kind == KindPing ? Item("DEF:", "255") : "";
  if (object->calcType == NEibHelfer::CalcText) return Item("DEF:", StringValue(object));
  if (value.size() <= TypeSuffixLength) return Item("DEF:", value);
  if (!EndsInTypeSuffix(value)) return object->kind == KindConstant ? Item("DEF:", value) : "";
  const std::string number = WithoutTypeSuffix(value);
  return Item("DEF:", object->calcType == NEibHelfer::CalcFloat ? FloatValue(number) : number);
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

std::string FormatProgramRecord(const SOpObject* object) {
  std::string record = NameItem(object) + HexItem("TYP:", object->kind);
  if (object->gate != nullptr) record += HexItem("GTE:", TableIndexOf(object->gate));
  if (object->kind < 1 || object->kind > 0xfffe) InternalError(UnsetKindError);
  const int addressNumber = GroupAddressNumber(object);
  if (addressNumber <= MaxGroupAddressNumber) return record + GroupAddressItems(object, addressNumber);
  if (Settings.developerMode && !object->exprText.empty()) record += Item("AUS:", object->exprText);
  record += TypeItems(object) + TriggerItems(object) + InputItems(object) + StringLengthItem(object) +
            InitialValueItem(object);
  CheckOperandTypes(object);
  return record;
}

// --- Editor tables ---------------------------------------------------------------------

std::string TableEntry(const std::string& name, int index) { return name + "\t0x" + Hex4(index) + "\n"; }

std::string FormatDebugTableLine(const SOpObject* object, int index) {
  if (object->kind == KindVariable) {
    if ((!object->name.empty() && object->name[0] == '$') || object->name == "comobject") return "";
    return TableEntry(object->name, index);
  }
  if (object->kind == KindInput) {
    if (object->name == "address" || object->inputs.empty()) return "";
    return TableEntry(object->inputs.front()->name, index);
  }
  return "";
}

std::string FormatEventLogLine(const SOpObject* object, int index) {
  if (object->exprText.empty()) return "";
  return Hex4(index) + "\t" + object->exprText + "\n";
}

// An address read by the program under one number must have one bit length,
// whether the program names it by an imported name or by its plain number.
// An input object that reads no group address (an address call watched by an
// event function) has no entry.
std::string FormatAssignmentEntry(const SOpObject* object, std::unordered_set<int>* seenAddresses,
                                  std::map<int, int>* addressTypes) {
  if (object->kind != KindInput || object->inputs.empty()) return "";
  const SOpObject* address = object->inputs.front();
  if (address->kind != KindGroupAddress) return "";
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
  return std::to_string(number) + " { " + "{" + address->name + "} " + "\t0x" + Hex4(object->bitLen) + " \t0x" +
         Hex4(object->calcType) + " } ";
}

}  // namespace

std::string EsfAttribute(const SOpObject* object, int column) {
  const auto found = object->esfAttributes.find(EsfColumns()[column]);
  return found != object->esfAttributes.end() ? found->second : std::string();
}

std::string Hex4(int value) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%04x", static_cast<unsigned>(value));
  return digits;
}

std::string FormatObjectRecord(const SOpObject* object, EObjectRecordMode mode, int index,
                               std::unordered_set<int>* seenAddresses, std::map<int, int>* addressTypes) {
  switch (mode) {
    case AddressTableLine:
      return FormatAddressTableLine(object, seenAddresses);
    case ProgramRecord:
      return FormatProgramRecord(object);
    case DebugTableLine:
      return FormatDebugTableLine(object, index);
    case EventLogLine:
      return FormatEventLogLine(object, index);
    case AssignmentTableLine:
      return FormatAssignmentEntry(object, seenAddresses, addressTypes);
  }
  return "";
}
