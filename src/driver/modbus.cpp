#include "driver/modbus.h"

#include <iomanip>
#include <map>
#include <sstream>
#include <vector>

#include "diagnostics/data_types.h"
#include "diagnostics/error_exits.h"
#include "diagnostics/error_numbers.h"
#include "diagnostics/exceptions.h"
#include "diagnostics/message_catalog.h"
#include "diagnostics/value_range.h"
#include "driver/config_sections.h"
#include "driver/initga.h"
#include "driver/options.h"
#include "language/language_tables.h"
#include "program/configuration.h"

using NEibHelfer::EBitLen;
using NEibHelfer::ECalcType;

namespace {

// Positions of the values in an entry line; the group address is the last one read.
constexpr std::size_t GroupAddressPosition = 5;
constexpr std::size_t ValuePositions = 6;

const char* const IpAddressExpected =
    "IP Adresse in der Syntax NNN.NNN.NNN.NNN (NNN=0..255) oder als definierte Variable erwartet";
const char* const ByteValueExpected = "Wertvorgabe 0..255[u08] oder definierte Variable erwartet";
const char* const RealValueExpected = "Wertvorgabe Fliesskommazahl[f32] oder definierte Variable erwartet";
const char* const MalformedAddress = "EIB-Adresse fehlerhaft in ";
const char* const MalformedAddressType = "EIB-Adresse mit fehlerhaftem Datentyp in ";

const char* const ByteSuffix = "u08";
const char* const RealSuffix = "f32";
constexpr unsigned long long ByteLimit = 255;
constexpr unsigned long long Unsigned32Limit = 0xffffffffULL;

// A quote, at least the address, a quote and a three-letter type suffix: anything
// shorter cannot be read for an address or a type.
constexpr std::size_t MinAddressTokenLength = 10;
constexpr std::size_t TypeSuffixLength = 3;
// main/middle/sub
constexpr std::size_t AddressPieces = 3;

const std::string& SectionName() { return SectionNames()[SectionModBusTcp]; }

void Append(const std::string& value) { Configuration.modBusTcp.push_back(value); }

[[noreturn]] void ExitBadValue(int error, const char* expected, const std::string& token) {
  ApplicationError(error, TranslateGeneral(expected) + " >" + token + "< in [" + SectionName() + "]");
}

// Decimal digits only, any number of them, of a value no greater than limit.
bool ReadDecimal(const std::string& text, unsigned long long limit, unsigned long long& value) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
  value = 0;
  for (char digit : text) {
    value = value * 10 + static_cast<unsigned long long>(digit - '0');
    if (value > limit) return false;
  }
  return true;
}

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::string WithoutSuffix(const std::string& text, const std::string& suffix) {
  return EndsWith(text, suffix) ? text.substr(0, text.size() - suffix.size()) : text;
}

// The values of an entry line: separated by ":", ",", ";" or "#", each trimmed.
std::vector<std::string> SplitValues(const std::string& line) {
  std::vector<std::string> tokens = SplitDroppingEmpty(line, ":,;#");
  for (std::string& token : tokens) Trim(token);
  return tokens;
}

// A range failure of a value that has the right form otherwise.
template <typename T>
void CheckRange(const std::string& value, const char* typeName, const std::string& token) {
  try {
    CheckValueRange<T>(value, TypeRanges().at(typeName));
  } catch (const NMeldungen::CRuntimeError& error) {
    ApplicationError(error.id, "[" + SectionName() + "] : " + error.message + " in >" + token + "<");
  }
}

// --- Positions 0 to 4: literals or constant variables ------------------------

// Most significant byte first.
std::string DottedAddress(unsigned long long number) {
  return std::to_string(number >> 24) + "." + std::to_string((number >> 16) & 255) + "." +
         std::to_string((number >> 8) & 255) + "." + std::to_string(number & 255);
}

bool IsByteNumber(const std::string& text) {
  unsigned long long value = 0;
  return ReadDecimal(text, ByteLimit, value);
}

bool IsRealNumber(const std::string& text) {
  double value = 0;
  return ParseRealNumber(text, value);
}

void AppendIpAddress(const std::string& token, const SDataType& type) {
  std::string value;
  if (IsDefinedVariableOfType(token, value, type.calcType, type.bitLen)) {
    // A variable whose value is no address number (one not defined with a constant) gives no address.
    unsigned long long number = 0;
    if (!ReadDecimal(value, Unsigned32Limit, number)) ExitBadValue(IpAddressError, IpAddressExpected, token);
    Append(DottedAddress(number));
  } else if (IsDottedQuad(token)) {
    Append(token);
  } else {
    ExitBadValue(IpAddressError, IpAddressExpected, token);
  }
}

// A position that takes a number: the byte values and the real value.
struct SNumberPosition {
  int error;
  const char* expected;
  const char* suffix;  // optional after a literal; also the type whose range applies
  bool (*isNumber)(const std::string& text);
  void (*checkRange)(const std::string& value, const char* typeName, const std::string& token);
};

const SNumberPosition BytePosition = {ByteValueError, ByteValueExpected, ByteSuffix, IsByteNumber, CheckRange<int>};
const SNumberPosition RealPosition = {RealValueError, RealValueExpected, RealSuffix, IsRealNumber,
                                      CheckRange<double>};

// A literal is appended as written, suffix included; a variable gives its constant.
void AppendNumber(const SNumberPosition& position, const std::string& token, const SDataType& type) {
  std::string value;
  const bool defined = IsDefinedVariableOfType(token, value, type.calcType, type.bitLen);
  const std::string number = defined ? value : WithoutSuffix(token, position.suffix);
  // The range check lets pass what is no number at all: the empty value of a variable
  // not defined with a constant, say. A real number beyond the range of an f32 would
  // reach the controller as it stands.
  if (!position.isNumber(number)) ExitBadValue(position.error, position.expected, token);
  position.checkRange(number, position.suffix, token);
  Append(defined ? value : token);
}

void AppendByteValue(const std::string& token, const SDataType& type) { AppendNumber(BytePosition, token, type); }
void AppendRealValue(const std::string& token, const SDataType& type) { AppendNumber(RealPosition, token, type); }

using ValueReader = void (*)(const std::string& token, const SDataType& type);
// Indexed by position: IP address, three bytes, real number.
const ValueReader ValueReaders[] = {AppendIpAddress, AppendByteValue, AppendByteValue, AppendByteValue,
                                    AppendRealValue};

SDataType PositionType(std::size_t position) {
  SDataType type = NoType;
  ModbusKindType(static_cast<int>(position), type.calcType, type.bitLen);
  return type;
}

// --- Position 5: the group address -------------------------------------------

bool IsLetterOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// A single-quoted text with nothing after it, or a double-quoted text followed by
// letters and digits only. Gives the quoted part, quotes included.
bool SplitGroupAddressToken(const std::string& token, std::string& quoted) {
  if (token.empty() || (token[0] != '\'' && token[0] != '"')) return false;
  const std::size_t close = token.find(token[0], 1);
  if (close == std::string::npos) return false;
  quoted = token.substr(0, close + 1);
  if (token[0] == '\'') return close + 1 == token.size();
  for (std::size_t i = close + 1; i < token.size(); ++i)
    if (!IsLetterOrDigit(token[i])) return false;
  return true;
}

// A token too short for an address and a type suffix: the user's entry, not the
// compiler, is at fault, so the report names the entry; the number stays as it was.
void RequireAddressAndType(const std::string& token, const std::string& line) {
  if (token.size() < MinAddressTokenLength)
    ApplicationError(ShortAddressTokenError, TranslateGeneral("EIB-Adresse zu kurz für Adresse und Datentyp") + " >" +
                                                 token + "< in [" + SectionName() + "]: >" + line + "<");
}

// The number of an address written as "main/middle/sub" followed by a type suffix.
int NumberOfAddressText(const std::string& token, const std::string& line) {
  RequireAddressAndType(token, line);
  // Without the opening quote, the closing quote and the type suffix.
  const std::string address = token.substr(1, token.size() - 2 - TypeSuffixLength);
  const std::vector<std::string> pieces = SplitDroppingEmpty(address, "/");
  // Only whole numbers within their bits name the address meant; anything else (a
  // group-address name, say) would quietly give another one. Pieces after the third
  // are not looked at.
  std::vector<long long> parts;
  for (std::size_t i = 0; i < pieces.size() && i < AddressPieces; ++i) {
    std::string piece = pieces[i];
    Trim(piece);
    unsigned long long part = 0;
    if (!ReadDecimal(piece, Unsigned32Limit, part)) ExitBadValue(MalformedModBusAddressError, MalformedAddress, token);
    parts.push_back(static_cast<long long>(part));
  }
  int number = 0;
  if (!ComposeGroupAddress(parts, number)) ExitBadValue(MalformedModBusAddressError, MalformedAddress, token);
  return number;
}

const SOpObject* FindGroupAddress(const ObjectTable& objects, const std::string SOpObject::*field,
                                  const std::string& text) {
  for (const SOpObject* object : objects)
    if (object->kind == KindGroupAddress && object->*field == text) return object;
  return nullptr;
}

int AddressNumber(const ObjectTable& objects, const std::string& token, const std::string& quoted,
                  const std::string& line) {
  const SOpObject* address = FindGroupAddress(objects, &SOpObject::exprText, token);
  // An imported address is known by its quoted name; its exprText holds its groups.
  if (!address) address = FindGroupAddress(objects, &SOpObject::name, quoted);
  return address ? GroupAddressNumber(address) : NumberOfAddressText(token, line);
}

std::string HexAddressNumber(int number) {
  std::ostringstream text;
  text << "\t0x" << std::hex << std::setfill('0') << std::setw(4) << number;
  return text.str();
}

void AppendType(ECalcType calcType, EBitLen bitLen) {
  Append(std::to_string(calcType));
  Append(std::to_string(bitLen));
}

// The type of the object through which the program reads the address, else the suffix's.
void AppendAddressType(const ObjectTable& objects, const std::string& token, const std::string& line) {
  if (const SOpObject* reader = FindAddressReader(objects, token)) {
    AppendType(reader->calcType, reader->bitLen);
    return;
  }
  RequireAddressAndType(token, line);
  const std::string suffix = ToLowerAscii(token.substr(token.size() - TypeSuffixLength));
  if (!TypeRanges().count(suffix)) ExitBadValue(MalformedModBusAddressError, MalformedAddressType, token);
  AppendType(ParseCalcType(suffix), ParseBitLen(suffix));
}

[[noreturn]] void ExitGroupAddressExpected(const std::string& line) {
  ApplicationError(GroupAddressExpectedError, TranslateGeneral("\n  Eib-Adresse erwartet") + ": >" + line + "<");
}

void AppendGroupAddress(const ObjectTable& objects, const std::string& token, const std::string& line) {
  std::string quoted;
  if (!SplitGroupAddressToken(token, quoted)) ExitGroupAddressExpected(line);
  Append(HexAddressNumber(AddressNumber(objects, token, quoted, line)));
  AppendAddressType(objects, token, line);
}

void ReadEntryLine(const ObjectTable& objects, const std::string& line) {
  const std::vector<std::string> tokens = SplitValues(line);
  for (std::size_t position = 0; position < tokens.size() && position < ValuePositions; ++position) {
    if (position == GroupAddressPosition)
      AppendGroupAddress(objects, tokens[position], line);
    else
      ValueReaders[position](tokens[position], PositionType(position));
  }
  // A short line lacks its group address at least; its values would shift every
  // later item of the controller file.
  if (tokens.size() < ValuePositions) ExitGroupAddressExpected(line);
}

}  // namespace

int ReadModBusTcpSection(const ObjectTable& objects) {
  std::vector<std::string> entries;
  GetSectionEntries(SectionName(), entries);
  for (const std::string& line : entries) ReadEntryLine(objects, line);
  return 1;
}
