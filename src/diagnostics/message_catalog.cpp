/*
 * Translates German message texts into English through per-module catalogues held by the global
 * Catalog. SelectLanguage hands any name but "de" to SetLanguage, which for the three English
 * names fills all eight maps through FillCatalog from the EnglishTexts tables and only then sets
 * languageName. Translate returns the German text while languageName is empty. Once it is set,
 * Translate looks the text up in the catalogue's map, ends the process on an id outside the maps,
 * and prints a notice and keeps the German text when there is no entry. Each wrapper fixes the
 * catalogue id for its module.
 */
#include "diagnostics/message_catalog.h"

#include <iostream>

#include "diagnostics/error_exits.h"
#include "diagnostics/error_numbers.h"

CMessageCatalog Catalog;

namespace {

constexpr int CatalogCount = 8;

// Where a user reports a German text that has no English entry.
const char* const MissingTextReportLine =
    "Please report the missing text to the VantoComp support, so that it can be translated.";

// A catalogue id outside the table is a fault of the calling code, not of the user's input.
[[noreturn]] void ExitOnUndefinedCatalog(int catalog) {
  std::cout << "\niCatalog-id " << catalog << " not defined\n";
  EndProcess(UndefinedCatalogError);
}

void PrintMissingEntryNotice(const std::string& languageName, int catalog,
                             const std::string& germanText) {
  std::cout << "\nCatalog for " << languageName << " not fully present in " << catalog
            << ". Missing: \"" << germanText << "\"\n"
            << MissingTextReportLine << "\n";
  std::cout.flush();
}

}  // namespace

std::string CMessageCatalog::Translate(int catalog, const std::string& germanText) {
  // While German is selected the catalogue id is never checked, so even an undefined id returns
  // the text unchanged.
  if (languageName.empty()) return germanText;
  if (catalog < 0 || catalog >= static_cast<int>(maps.size())) ExitOnUndefinedCatalog(catalog);
  const auto& map = maps[catalog];
  const auto found = map.find(germanText);
  if (found != map.end()) return found->second;
  // The notice is printed on every lookup of a missing text, not only the first.
  PrintMissingEntryNotice(languageName, catalog, germanText);
  return germanText;
}

int CMessageCatalog::SetLanguage(const std::string& name) {
  if (name != "usa" && name != "en_us" && name != "en_gb") return 1;
  // All eight maps are filled before languageName is set, so Translate never sees English selected
  // while its maps are unfilled.
  for (int id = 0; id < CatalogCount; ++id)
    if (FillCatalog(maps, id) == 0) InternalError(CatalogFillError);
  languageName = name;
  return 1;
}

int SelectLanguage(const std::string& name) {
  if (name == "de") return 1;
  return Catalog.SetLanguage(name);
}

int FillCatalog(CatalogMaps& maps, int catalog) {
  // The resize comes first, so even an invalid id leaves eight maps behind.
  maps.resize(CatalogCount);
  if (catalog > CatalogCount) {
    std::cout << "\nInternal error: No iCatalog-id" << catalog << "\n"
              << " Please report this bug" << "\n";
    return -1;
  }
  if (catalog == CatalogCount || catalog < 0) return 0;
  // A German text listed twice keeps the English of its last pair.
  for (const SMessagePair& pair : EnglishTexts(catalog)) maps[catalog][pair.german] = pair.english;
  return 1;
}

std::string TranslateSyntax(const std::string& germanText) {
  return Catalog.Translate(CatalogSyntax, germanText);
}
std::string TranslateParser(const std::string& germanText) {
  return Catalog.Translate(CatalogParser, germanText);
}
std::string TranslateGeneral(const std::string& germanText) {
  return Catalog.Translate(CatalogGeneral, germanText);
}
std::string TranslateOutput(const std::string& germanText) {
  return Catalog.Translate(CatalogOutput, germanText);
}
std::string TranslateTypes(const std::string& germanText) {
  return Catalog.Translate(CatalogTypes, germanText);
}
std::string TranslateMacro(const std::string& germanText) {
  return Catalog.Translate(CatalogMacro, germanText);
}
std::string TranslateWeb(const std::string& germanText) {
  return Catalog.Translate(CatalogWeb, germanText);
}
std::string TranslateStatistics(const std::string& germanText) {
  return Catalog.Translate(CatalogStatistics, germanText);
}
