// The message catalogue: German texts at every raising place, English on demand.
#pragma once

#include <map>
#include <string>
#include <vector>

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

class CMessageCatalog {
 public:
  std::string Translate(int catalog, const std::string& germanText);
  int SetLanguage(const std::string& name);

  std::string languageName;  // empty: German
  std::vector<std::map<std::string, std::string>> maps;
};

extern CMessageCatalog Catalog;

std::string TranslateSyntax(const std::string& germanText);
std::string TranslateParser(const std::string& germanText);
std::string TranslateGeneral(const std::string& germanText);
std::string TranslateOutput(const std::string& germanText);
std::string TranslateTypes(const std::string& germanText);
std::string TranslateMacro(const std::string& germanText);
std::string TranslateWeb(const std::string& germanText);
std::string TranslateStatistics(const std::string& germanText);

int SelectLanguage(const std::string& name);

// Brings maps to eight catalogues and fills catalogue `catalog` with its English pairs.
// Returns 1; 0 for id 8 or a negative id; -1 (after a notice) for an id above 8.
int FillCatalog(std::vector<std::map<std::string, std::string>>& maps, int catalog);

// The (German, English) pairs of one catalogue, 0 to 7.
struct SMessagePair {
  const char* german;
  const char* english;
};
const std::vector<SMessagePair>& EnglishTexts(int catalog);
