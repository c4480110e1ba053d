#include "driver/esf_import.h"

#include <algorithm>
#include <iostream>

#include "diagnostics/data_types.h"
#include "diagnostics/error_exits.h"
#include "diagnostics/error_numbers.h"
#include "diagnostics/message_catalog.h"
#include "diagnostics/position_text.h"
#include "language/language_tables.h"
#include "language/predefined.h"

namespace {

// The dotted position gives the first three fields of an address line.
constexpr int PositionFields = 3;

// A double quote would end the quoted name by which statements know the address.
std::string ReplaceDoubleQuotes(std::string text) {
  std::replace(text.begin(), text.end(), '"', '^');
  return text;
}

const std::string& Attribute(const SOpObject* object, EEsfColumn column) {
  return object->esfAttributes.at(EsfColumns()[column]);
}

[[noreturn]] void ExitDuplicateAddress(const std::string& name) {
  std::cout << TranslateParser("Doppelte Eib-Variablendefinition von") << " >" << name << "<"
            << "\n"
            << "ID:" << DuplicateImportedAddressError;
  ExitWithError(DuplicateImportedAddressError);
}

// A line of the user's export the import cannot take: the user's fault, not the
// compiler's, so the report names the line; the numbers stay what they always were.
[[noreturn]] void ExitBadLine(int number, std::string message, const std::string& line, const SLineRef* where) {
  if (where != nullptr)
    message += "\n" + TranslateParser("Syntaxfehler in Zeile:") + PositionText(where->file, where->line + 1);
  ApplicationError(number, message + "\n in >" + line + "<");
}

// The name by which the definition line and the program know an address: name and
// address column, quoted.
std::string ImportedAddressName(const std::vector<std::string>& fields) {
  return "\"" + fields[EsfName] + "-" + fields[EsfAddress] + "\"";
}

// Unlike the name column, the address column goes into the quoted name as it stands,
// so a double quote in it would end the name early and leave a definition line that
// cannot be compiled.
bool AddressFitsQuotedName(const std::vector<std::string>& fields) {
  return fields[EsfAddress].find('"') == std::string::npos;
}

}  // namespace

std::vector<std::string> SplitEsfLine(const std::string& line) {
  std::string text = line;
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  std::vector<std::string> fields;
  int count = 0;
  for (const std::string& piece : SplitDroppingEmpty(text, "\t.")) {
    if (count == PositionFields) break;
    fields.push_back(piece);
    ++count;
  }
  // The first column is the dotted position taken above; the others follow it.
  for (const std::string& piece : SplitDroppingEmpty(text, "\t")) {
    if (count != PositionFields) fields.push_back(ReplaceDoubleQuotes(piece));
    ++count;
  }
  return fields;
}

void ImportGroupAddress(SOpObject* object, const std::vector<std::string>& fields) {
  object->kind = KindGroupAddress;
  const std::vector<std::string>& columns = EsfColumns();
  if (fields.size() < columns.size()) InternalError(MissingEsfColumnError);
  for (std::size_t column = 0; column < columns.size(); ++column) object->esfAttributes[columns[column]] = fields[column];
  object->notImported = false;
  object->name = ImportedAddressName(fields);
  object->exprText =
      Attribute(object, EsfMainGroup) + "." + Attribute(object, EsfMiddleGroup) + "." + Attribute(object, EsfName);
  if (ImportedAddressMap.count(object->name)) ExitDuplicateAddress(object->name);
  ImportedAddressMap[object->name] = object;

  const std::string& typeColumn = Attribute(object, EsfType);
  object->bitLen = BitLenFromEsfSize(typeColumn);
  object->calcType = CalcTypeFromEis(typeColumn);
  // An unknown EIS type leaves the calculation type open for the code generator.
  if (object->calcType != NEibHelfer::CalcNone) object->calcTypeFixed = true;
  if (object->bitLen == NEibHelfer::BitLenNone) {
    std::cout << "\n"
              << " " << TranslateTypes("Warnung: Import einer Adresse nicht möglich") << " :>" << object->name << "<"
              << "\n";
  }
  object->bitLenFixed = true;
}

void ImportEsf(const std::vector<std::string>& lines, ObjectTable& objects, std::vector<int>& addressIndexList,
               const LineTable* lineTable) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const std::vector<std::string> fields = SplitEsfLine(line);
    if (fields.size() <= PositionFields) continue;
    const SLineRef* where = lineTable != nullptr && i < lineTable->size() ? &(*lineTable)[i] : nullptr;
    if (fields.size() < EsfColumns().size())
      ExitBadLine(MissingEsfColumnError, TranslateParser("Zeile der ESF-Datei hat weniger als sechs Spalten"), line,
                  where);
    if (!AddressFitsQuotedName(fields))
      ExitBadLine(MalformedImportedAddressError,
                  TranslateParser("EIB-Adresse fehlerhaft importiert oder falsche ETS3 Version") + ":>" +
                      ImportedAddressName(fields) + "<",
                  line, where);
    SOpObject* object = NewObject();
    objects.Append(object);
    ImportGroupAddress(object, fields);
    addressIndexList.push_back(static_cast<int>(objects.size()) - 1);
    AddIndexedPredefine(object->name, object->bitLen);
  }
}
