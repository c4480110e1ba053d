/*
 * Checks the message catalogue from its callers' side. In German mode any text comes back
 * unchanged and silent. The English tables hold a fixed number of pairs per catalogue, with no
 * repeated or empty key. Selecting one of three English names fills eight maps that every wrapper
 * translates through. A key missing from the asked catalogue prints a notice and returns the
 * German text. FillCatalog fills only the id it is given. Tests that select a language use the
 * GlobalCatalog fixture, and ConsoleCapture collects the console so that silence and notices can
 * be compared exactly.
 */
#include <gtest/gtest.h>

#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "diagnostics/message_catalog.h"
#include "support/test_support.h"

namespace {

// The wrappers act on the global Catalog; every test here leaves it as it found it.
class GlobalCatalog : public ::testing::Test {
 protected:
  // The whole global catalogue is copied, language name and maps alike, so a language selected by
  // the test cannot leak into the next one.
  void SetUp() override { saved_ = Catalog; }
  // Runs after the test body, so the copy comes back even when an expectation in between has
  // failed.
  void TearDown() override { Catalog = saved_; }

 private:
  CMessageCatalog saved_;
};

// Builds the exact notice a missing key prints, with the language as it was selected and the
// catalogue as its number. For example ("usa", 3, "Datei:") gives a text that begins "\nCatalog
// for usa not fully present in 3. Missing: \"Datei:\"".
std::string MissingNotice(const std::string& language, int catalog, const std::string& text) {
  return "\nCatalog for " + language + " not fully present in " + std::to_string(catalog) +
         ". Missing: \"" + text + "\"\n" +
         "Please report the missing text to the VantoComp support, so that it can be translated.\n";
}

}  // namespace

// A default-constructed catalogue is in German mode: the id is not checked at all, so 3 and 42
// both just hand the text back.
TEST(MessageCatalog, GermanModeReturnsTextUnchanged) {
  CMessageCatalog catalog;
  EXPECT_EQ(catalog.Translate(3, "Datei: "), "Datei: ");
  EXPECT_EQ(catalog.Translate(42, "beliebig"), "beliebig");
}

// Ids outside 0 to 7 (-1, 8, 100) print no notice either, and the maps stay empty, so German mode
// never fills anything on demand.
TEST(MessageCatalog, GermanModePrintsNothingForAnyId) {
  CMessageCatalog catalog;
  ConsoleCapture console;
  for (int id : {-1, 0, 7, 8, 100}) EXPECT_EQ(catalog.Translate(id, "Seite:"), "Seite:");
  EXPECT_EQ(console.Text(), "");
  EXPECT_TRUE(catalog.maps.empty());
}

// The number of pairs each catalogue must hold: the published texts, plus the
// messages of the include-cycle, version and macro-recursion checks, of the
// limits of a statement's nesting and size and of what a run reads, and of the
// output files the compiler checks (a file announced that a failed run left as it was).
TEST(EnglishTexts, EveryCatalogueHoldsAllItsPairs) {
  // Indexed by catalogue id. For example, catalogue 3 must hold 11 + 4 = 15 pairs, the same count
  // FillCatalog is expected to put into maps[3] further down, and catalogue 0 holds a single pair.
  const std::vector<std::size_t> expected = {1, 62 + 3 + 2 + 2 + 1, 40 + 1, 11 + 4, 55 + 1, 17 + 1 + 1, 42 + 3, 18};
  for (int id = 0; id < 8; ++id) EXPECT_EQ(EnglishTexts(id).size, expected[id]) << "catalogue " << id;
  // Ids just past the range and below it give an empty table rather than failing.
  EXPECT_EQ(EnglishTexts(8).size, 0u);
  EXPECT_EQ(EnglishTexts(-1).size, 0u);
}

// A key listed twice would silently lose one English text when the map is filled.
TEST(EnglishTexts, NoCatalogueListsAGermanKeyTwice) {
  // std::set::insert reports false for a key it already holds, which names the repeated German
  // text in the failure.
  for (int id = 0; id < 8; ++id) {
    std::set<std::string> keys;
    for (const SMessagePair& pair : EnglishTexts(id))
      EXPECT_TRUE(keys.insert(pair.german).second) << "catalogue " << id << ": " << pair.german;
  }
}

// The pairs hold C strings, so EXPECT_STRNE compares their contents, not their addresses.
TEST(EnglishTexts, NoEntryIsEmpty) {
  for (int id = 0; id < 8; ++id)
    for (const SMessagePair& pair : EnglishTexts(id)) {
      EXPECT_STRNE(pair.german, "") << "catalogue " << id;
      EXPECT_STRNE(pair.english, "") << "catalogue " << id << ": " << pair.german;
    }
}

// Each wrapper is bound to its own catalogue. "Syntax-Fehler" is found through both the syntax and
// the parser wrapper, and the empty console shows that no lookup fell back to German.
TEST_F(GlobalCatalog, EnglishSelectionTranslatesThroughEveryWrapper) {
  SelectLanguage("usa");
  ConsoleCapture console;
  EXPECT_EQ(TranslateSyntax("Syntax-Fehler"), "Syntax Error");
  EXPECT_EQ(TranslateParser("Syntax-Fehler"), "Syntax Error");
  EXPECT_EQ(TranslateParser("Ungültiger Variablenname"), "invalid name");
  EXPECT_EQ(TranslateGeneral(" wurde mit Fehler beendet."), " ended with an error");
  EXPECT_EQ(TranslateOutput("Datei: "), "File: ");
  EXPECT_EQ(TranslateTypes("Falscher Datentyp"), "wrong datatype");
  EXPECT_EQ(TranslateMacro("Makro nicht definiert"), "Macro is not defined");
  EXPECT_EQ(TranslateWeb("Zu viele Argumente."), "Too many arguments");
  EXPECT_EQ(TranslateStatistics("Schaltuhr"), "Time Switch");
  EXPECT_EQ(console.Text(), "");
}

// One key to be translated through Catalog.Translate with an explicit catalogue id, and the
// English text it must give byte for byte.
struct STrickyKey {
  int catalog;
  std::string german;
  std::string english;
};

// Keys whose blanks, line breaks, backslashes, quotes or umlauts are easy to get wrong,
// and near-duplicates that differ only in a trailing blank or full stop.
TEST_F(GlobalCatalog, TrickyKeysTranslateByteForByte) {
  // Pairs such as "Datei: " and "Datei:\"", or the then-branch text with and without its trailing
  // blank, must stay distinct keys. The escapes are written as C++ sees them: ">\\<" in the key is
  // a single backslash, and "'\\\\'" in the English text is two.
  const std::vector<STrickyKey> cases = {
      {CatalogOutput, "Datei: ", "File: "},
      {CatalogOutput, "Datei: \"", "File: \""},
      {CatalogOutput, "\" nicht gefunden", "\" not found"},
      {CatalogOutput, " nicht gefunden", " not found"},
      {CatalogOutput, "Seite:", "Page: "},
      {CatalogOutput, "#endif fehlt in Datei ", "#endif is missing in file"},
      {CatalogParser, "Zeilenumbruch erfolgt mit zwei >\\<-Zeichen am Ende ",
       "Last element for new line must be '\\\\' "},
      {CatalogParser, "Zeilenumbruch mit exakt zwei >\\<-Zeichen am Ende (Leerzeichen beachten)",
       "Last element for new line must be '\\' (watch spaces)"},
      {CatalogParser, "Funktion darf nur im then-Zweig stehen:", "Function must depend on then-branch:"},
      {CatalogParser, "Funktion darf nur im then-Zweig stehen: ", "Function must depend on then-branch:"},
      {CatalogParser, "Keine after-Funktion im then/else Zweig ",
       " after-function is not allowed in then/else branch"},
      {CatalogParser, " in der Datei \"", " in file \""},
      {CatalogParser, "\"endif\" fehlt.", "\"endif\" is missing"},
      {CatalogParser, "Zu viele \"{}\"-Klammern geschlossen", "Too many \"{}\"-braces are closed"},
      {CatalogParser, "Laufzeitfehler", "Runtime error"},
      {CatalogTypes, "Laufzeitfehler", "Runtime error"},
      {CatalogParser, "Entweder fehlt \":return\" oder letzte Makro-Zeile enthält keine Anweisung im Makro",
       "Either \":return\" missing or last macro-line contains no variable or function."},
      {CatalogGeneral, "\n!! Anwendungsfehler !!\n", "\n!! User Error !!\n"},
      {CatalogGeneral, "!! Fehler !!\n  Ausgabedatei muss in [Output] definiert werden.",
       " !! Error !!\n   No outputfile defined in [Output]"},
      {CatalogGeneral, "\n\n !!**!! Falsche Version VantoDesk (VantoComp). Upgrade erforderlich !!**!! \n\n",
       "\n\n !!**!! Wrong version of VantoDesk (VantoComp). Please Upgrade !!**!! \n\n"},
      {CatalogGeneral, "\n  Sektion [Ports] hat zu viele Einträge", "\n  Sektion [Ports] has too many data sets"},
      {CatalogGeneral, " Setze UDP Ausgangsport auf: ", " Setting UDP Outport to: "},
      {CatalogGeneral, " Setze UDP Ausgangssport auf: ", " Setting UDP Outport to: "},
      {CatalogGeneral, "  Sektion [ModBusTCP] enthält unbekannte Eib-Adresse",
       "  section [ModBusTCP] contains unkown Eib-address"},
      {CatalogTypes, "Benutzten Sie Konvertierungsfunktionen:\n Datentyp der Parameter nicht gleich. "
                     "Kontrollieren Sie auch die Zuweisung der Funktionsrückgabe.",
       "Make use of convert-functions:\nDatatypes of parameters are not the same, please controll the "
       "return value, too."},
      {CatalogTypes, "Falscher Datentyp oder nicht konstant ", "Wrong datatype or not constant dataype"},
      {CatalogTypes, "Vorgabewert zu groß für gegebenen Datentyp", "Default value is too big for given data type"},
      {CatalogMacro, "\" trat folgender Fehler auf:\n ", "\" the error occured:\n "},
      {CatalogMacro, "Die Konfiguration der Webseite beginnt nach der ersten page-Defintion.\n    Folgendes "
                     "Kommando bitte hinter die erste Page-Definition setzten:",
       "The configuration of the webserver starts after 1st page-Defintion.\n   Place the following "
       "command right after the page-definition:"},
      {CatalogWeb, "6-Stelligen Farbcode in der Form #10FF56 erwartet", "6-digit color code expected as e.g.  #10FF56"},
      {CatalogWeb, "6-Stelligen Farbcode in der Form #10FF56 erwartet.", "6-digit color code expected as e.g.  #10FF56"},
      {CatalogWeb, "Beschriftungstext muss  mit $-Zeichen eingerahmt werden.",
       "Header must be included between two $-characters."},
      {CatalogWeb, "Größenangabe des Webelements ungültig", "size of webelement is unkown"},
      {CatalogStatistics, " Webseiten)", " webpages)"},
      {CatalogStatistics, "Summe ", "Sum "},
  };
  // "en_gb" is used here, so the table must not depend on which of the English names was chosen.
  SelectLanguage("en_gb");
  ConsoleCapture console;
  for (const STrickyKey& c : cases) EXPECT_EQ(Catalog.Translate(c.catalog, c.german), c.english) << c.german;
  EXPECT_EQ(console.Text(), "");
}

// Some English texts equal their German key; they come back without a notice.
TEST_F(GlobalCatalog, EntriesThatStayGermanPrintNoNotice) {
  // These entries are found in the table even though their English text equals the German one,
  // which is why no missing-entry notice appears.
  SelectLanguage("usa");
  ConsoleCapture console;
  const std::string direro =
      "Die RS232-Schnittstelle des Direro wird von der FT1.2 Schnittstelle bereits belegt. "
      "Ändern Sie bitte Ihre Konfiguration.";
  EXPECT_EQ(TranslateTypes(direro), direro);
  for (const char* label : {"Timer", "Timebuffer", "Flash", "if/else"})
    EXPECT_EQ(TranslateStatistics(label), label);
  EXPECT_EQ(console.Text(), "");
}

// Without its colon and blank "Datei" is a key of its own. EXPECT_NE checks only that some English
// text exists for the other three, without pinning its wording.
TEST_F(GlobalCatalog, EntriesLeftToUsHaveAnEnglishText) {
  SelectLanguage("usa");
  ConsoleCapture console;
  EXPECT_EQ(TranslateOutput("Datei"), "File");
  EXPECT_NE(TranslateParser("Doppelte Eib-Variablendefinition von"), "Doppelte Eib-Variablendefinition von");
  EXPECT_NE(TranslateGeneral("\n  Eib-Adresse erwartet"), "\n  Eib-Adresse erwartet");
  EXPECT_NE(TranslateWeb("Variable unbekannt oder keine konstante Initialisierung"),
            "Variable unbekannt oder keine konstante Initialisierung");
  EXPECT_EQ(console.Text(), "");
}

// "Datei:" without the trailing blank is not a key, although "Datei: " is: the lookup is exact, so
// the notice names the text and catalogue 3.
TEST_F(GlobalCatalog, MissingEntryPrintsNoticeAndKeepsGerman) {
  SelectLanguage("usa");
  ConsoleCapture console;
  EXPECT_EQ(TranslateOutput("Datei:"), "Datei:");
  EXPECT_EQ(console.Text(), MissingNotice("usa", 3, "Datei:"));
}

// A text known to another catalogue is still missing in the one asked.
TEST_F(GlobalCatalog, LookupIsPerCatalogue) {
  // "Syntax-Fehler" is held by the syntax and parser catalogues but not by catalogue 6, so the web
  // wrapper reports it missing.
  SelectLanguage("en_us");
  ConsoleCapture console;
  EXPECT_EQ(TranslateWeb("Syntax-Fehler"), "Syntax-Fehler");
  EXPECT_EQ(console.Text(), MissingNotice("en_us", 6, "Syntax-Fehler"));
}

// Each English name fills all eight maps on a fresh catalogue and is stored as given.
TEST_F(GlobalCatalog, OnlyTheThreeEnglishNamesSelectEnglish) {
  for (const char* name : {"usa", "en_us", "en_gb"}) {
    CMessageCatalog catalog;
    EXPECT_EQ(catalog.SetLanguage(name), 1);
    EXPECT_EQ(catalog.languageName, name);
    EXPECT_EQ(catalog.maps.size(), 8u);
    EXPECT_EQ(catalog.Translate(CatalogOutput, "Datei: "), "File: ");
  }
  ConsoleCapture console;
  // The names are compared exactly, so "USA", "DE" and "en" stay German. The call still returns 1,
  // and the catalogue keeps an empty name, empty maps and a silent console.
  for (const char* name : {"de", "DE", "USA", "fr", "en", ""}) {
    EXPECT_EQ(SelectLanguage(name), 1);
    EXPECT_EQ(Catalog.languageName, "") << name;
    EXPECT_TRUE(Catalog.maps.empty()) << name;
  }
  EXPECT_EQ(console.Text(), "");
}

// A German name given after an English one does not switch back: the name and the maps stay
// English.
TEST_F(GlobalCatalog, GermanNameAfterEnglishKeepsEnglish) {
  SelectLanguage("en_gb");
  EXPECT_EQ(SelectLanguage("de"), 1);
  EXPECT_EQ(Catalog.languageName, "en_gb");
  EXPECT_EQ(TranslateOutput("Datei: "), "File: ");
}

// Selecting English a second time rebuilds the same maps and only replaces the stored name.
TEST_F(GlobalCatalog, SecondEnglishSelectionRefillsAndRenames) {
  SelectLanguage("usa");
  const CatalogMaps first = Catalog.maps;
  SelectLanguage("en_gb");
  EXPECT_EQ(Catalog.languageName, "en_gb");
  EXPECT_EQ(Catalog.maps, first);
}

// Starting from an empty vector, FillCatalog resizes it to eight maps and fills only maps[3], with
// the 15 pairs the count test expects.
TEST(FillCatalog, FillsOnlyTheGivenCatalogue) {
  CatalogMaps maps;
  EXPECT_EQ(FillCatalog(maps, 3), 1);
  ASSERT_EQ(maps.size(), 8u);
  for (int id = 0; id < 8; ++id) EXPECT_EQ(maps[id].empty(), id != 3) << id;
  EXPECT_EQ(maps[3].size(), 15u);
  EXPECT_EQ(maps[3]["Datei: "], "File: ");
}

// Filling a map that already holds the pairs changes nothing, since the keys are the same.
TEST(FillCatalog, FillingTwiceKeepsTheSamePairs) {
  CatalogMaps once;
  FillCatalog(once, 6);
  CatalogMaps twice = once;
  EXPECT_EQ(FillCatalog(twice, 6), 1);
  EXPECT_EQ(twice, once);
}

// The vector is cut back to eight maps, so maps[8] and maps[9] are gone together with their
// content.
TEST(FillCatalog, ExtraMapsAreDropped) {
  CatalogMaps maps(10);
  maps[9]["x"] = "y";
  EXPECT_EQ(FillCatalog(maps, 0), 1);
  EXPECT_EQ(maps.size(), 8u);
}

// Ids 8 and -1 return 0 without printing anything, yet the vector is still sized to eight empty
// maps.
TEST(FillCatalog, IdEightOrNegativeIsRefusedSilently) {
  ConsoleCapture console;
  for (int id : {8, -1}) {
    CatalogMaps maps;
    EXPECT_EQ(FillCatalog(maps, id), 0);
    EXPECT_EQ(maps.size(), 8u);
    for (const auto& map : maps) EXPECT_TRUE(map.empty());
  }
  EXPECT_EQ(console.Text(), "");
}

// An id above eight returns -1 and prints an internal-error notice, and the vector is still sized
// to eight.
TEST(FillCatalog, IdAboveEightPrintsInternalErrorNotice) {
  ConsoleCapture console;
  CatalogMaps maps;
  EXPECT_EQ(FillCatalog(maps, 9), -1);
  EXPECT_EQ(maps.size(), 8u);
  EXPECT_EQ(console.Text(), "\nInternal error: No iCatalog-id9\n Please report this bug\n");
}
