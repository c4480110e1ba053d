// The message catalogue: every message is German at the place that raises it and
// passes through the catalogue of its module, which gives the English text once
// English has been selected.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

// The eight module catalogues; the number is the index into CMessageCatalog::maps.
enum ECatalog {
  CatalogSyntax = 0,
  CatalogParser = 1,
  CatalogGeneral = 2,
  CatalogOutput = 3,
  CatalogTypes = 4,
  CatalogMacro = 5,
  CatalogWeb = 6,
  CatalogStatistics = 7,
};

using CatalogMaps = std::vector<std::map<std::string, std::string>>;

class CMessageCatalog {
 public:
  // The English text of germanText in catalogue `catalog`, or germanText itself
  // while German is selected. A text without an entry prints a notice and stays German.
  std::string Translate(int catalog, const std::string& germanText);
  // Selects English for "usa", "en_us" and "en_gb"; any other name changes nothing.
  int SetLanguage(const std::string& name);

  std::string languageName;  // empty: German
  CatalogMaps maps;          // empty while German; eight maps once English is selected
};

extern CMessageCatalog Catalog;

// One wrapper per module; message sites translate only through these.
std::string TranslateSyntax(const std::string& germanText);
std::string TranslateParser(const std::string& germanText);
std::string TranslateGeneral(const std::string& germanText);
std::string TranslateOutput(const std::string& germanText);
std::string TranslateTypes(const std::string& germanText);
std::string TranslateMacro(const std::string& germanText);
std::string TranslateWeb(const std::string& germanText);
std::string TranslateStatistics(const std::string& germanText);

// "de" keeps the current language; otherwise SetLanguage on Catalog. Returns 1.
int SelectLanguage(const std::string& name);

// Brings maps to eight catalogues and fills catalogue `catalog` with its English pairs.
// Returns 1; 0 for id 8 or a negative id; -1 (after a notice) for an id above 8.
int FillCatalog(CatalogMaps& maps, int catalog);

// One (German, English) pair of a catalogue.
struct SMessagePair {
  const char* german;
  const char* english;
};

// The pairs of one catalogue, as a range over constant data.
struct SMessageTable {
  const SMessagePair* first;
  std::size_t size;
  const SMessagePair* begin() const { return first; }
  const SMessagePair* end() const { return first + size; }
};

// The pairs of catalogue 0 to 7; an empty table for any other id.
SMessageTable EnglishTexts(int catalog);
