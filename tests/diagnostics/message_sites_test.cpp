// The message-text scan on small made-up sources, one per form in which the code
// brings a text to a wrapper, and the forms it must refuse to guess.
#include "message_sites.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "diagnostics/message_catalog.h"

namespace {

// One scan case: the form names the case in failure output, the source is scanned as given, and
// both expectations are sets, so neither the order nor repeats of scan results affect the
// comparison.
struct SScanCase {
  const char* form;
  const char* source;
  // The catalogue is written as its number, as in the first case, where the text "Eins" passed to
  // TranslateWeb is expected as "6:Eins".
  std::set<std::string> texts;       // "catalogue:text"
  std::set<std::string> unfollowed;  // the expressions reported as not followed
};

// Flattens each found text to the "catalogue:text" form of SScanCase::texts and drops its site, so
// a case checks which texts reach which catalogue but not where they were found.
std::set<std::string> Texts(const SMessageScan& scan) {
  std::set<std::string> texts;
  for (const SMessageText& text : scan.texts) texts.insert(std::to_string(text.catalog) + ":" + text.text);
  return texts;
}

// Keeps only each reported expression, spelled as the scan writes it back with its tokens
// separated by blanks; the last case therefore expects "Names [ i ]" for the argument Names[i].
std::set<std::string> Unfollowed(const SMessageScan& scan) {
  std::set<std::string> expressions;
  for (const SUnfollowedArgument& argument : scan.unfollowed) expressions.insert(argument.expression);
  return expressions;
}

}  // namespace

// The cases cover each way a text reaches a wrapper: a literal, a named constant, a conditional, a
// parameter traced to its callers, or a record field. A final case lists arguments the scan cannot
// resolve; these must be reported rather than guessed.
TEST(MessageSites, FollowsEveryFormTheCodeUses) {
  const std::vector<SScanCase> cases = {
      {"literal", R"(void F() { Fail(TranslateWeb("Eins")); })", {"6:Eins"}, {}},
      {"adjacent literals over lines, escapes decoded",
       "void F() {\n  TranslateTypes(\"Ein\"\n      \"s:\\n \\\"x\\\"\");\n}",
       {"4:Eins:\n \"x\""},
       {}},
      {"Catalog.Translate with a catalogue name",
       R"(void F() { std::cerr << Catalog.Translate(CatalogOutput, "Eins"); })",
       {"3:Eins"},
       {}},
      {"named constant", R"(const char* const Text = "Eins"; void F() { TranslateParser(Text); })", {"1:Eins"}, {}},
      {"constant defined after its use",
       "extern const char* const Shared;\nvoid F() { TranslateGeneral(Shared); }\n"
       "const char* const Shared = \"Eins\";",
       {"2:Eins"},
       {}},
      {"local conditional",
       R"(void F(bool b) { const char* text = b ? "Eins" : "Zwei"; TranslateTypes(text); })",
       {"4:Eins", "4:Zwei"},
       {}},
      {"conditional in the argument",
       R"(void F(bool b) { TranslateMacro(b ? "Eins" : ("Zwei")); })",
       {"5:Eins", "5:Zwei"},
       {}},
      {"parameter followed to every call",
       R"(namespace { void Fail(const char* message) { TranslateWeb(message); } }
          const char* const Other = "Zwei";
          void G() { Fail("Eins"); Fail(Other); })",
       {"6:Eins", "6:Zwei"},
       {}},
      {"parameter over two calls",
       R"(void Inner(int id, const std::string& text) { TranslateTypes(text); }
          void Outer(const std::string& title) { Inner(1, title); }
          void G() { Outer("Eins"); })",
       {"4:Eins"},
       {}},
      {"a function that calls itself",
       R"(void Repeat(const char* text, int n) { if (n) Repeat(text, n - 1); TranslateWeb(text); }
          void G() { Repeat("Eins", 2); })",
       {"6:Eins"},
       {}},
      {"field of named records and arrays of them",
       R"(struct SRule { int id; const char* text; };
          const SRule One = {1, "Eins"};
          const SRule Rules[] = {{2, "Zwei"}, {3, Three}};
          const char* const Three = "Drei";
          void F(const SRule& rule) { TranslateGeneral(rule.text); })",
       {"2:Eins", "2:Zwei", "2:Drei"},
       {}},
      {"field of an array element",
       R"(struct SPort { const char* tag; const char* label; };
          const SPort Ports[] = {{"A:", "Eins"}, {"B:", "Zwei"}};
          void F() { for (std::size_t i = 0; i < 2; ++i) TranslateGeneral(Ports[i].label); })",
       {"2:Eins", "2:Zwei"},
       {}},
      {"field of a vector element, after a function-pointer field",
       R"(struct SCheck { bool (*test)(const std::string& text); std::vector<std::string> accepted; const char* message; };
          const std::vector<SCheck>& Checks() {
            static const std::vector<SCheck> checks = {{IsA, {"1", "2"}, "Eins"}, {IsB, {}, "Zwei"}};
            return checks;
          }
          void F() { const std::vector<SCheck>& checks = Checks(); TranslateTypes(checks[0].message); })",
       {"4:Eins", "4:Zwei"},
       {}},
      {"field of a range-for variable",
       R"(struct SSource { const char* code; const char* name; };
          const SSource Sources[] = {{"a", "Eins"}};
          void F() { for (const SSource& source : Sources) TranslateTypes(source.name); })",
       {"4:Eins"},
       {}},
      {"field of a brace-built argument",
       R"(struct STextRule { const std::string& kind; int margin; const char* message; };
          void Check(const std::string& text, const STextRule& rule) { TranslateWeb(rule.message); }
          void G() { Check("x", {Kind, 2, "Eins"}); Check("y", {.kind = Kind, .margin = 0, .message = "Zwei"}); })",
       {"6:Eins", "6:Zwei"},
       {}},
      {"comments, preprocessor lines and declarations hold no call",
       "// TranslateWeb(\"Nein\")\n/* TranslateWeb(\"Nein\") */\n#define X TranslateWeb(\"Nein\")\n"
       "std::string TranslateWeb(const std::string& germanText);\n"
       "std::string TranslateWeb(const std::string& germanText) { return Catalog.Translate(CatalogWeb, germanText); }",
       {},
       {}},
      {"forms not followed are reported",
       R"(std::vector<std::string> Names;
          void F(const std::string& s, std::size_t i) { TranslateWeb(s + "x"); TranslateWeb(Names[i]); }
          void G(const char* lonely) { TranslateWeb(lonely); TranslateWeb(Unknown); }
          void H(auto& item) { TranslateWeb(item.text); Catalog.Translate(catalog, "Eins"); })",
       {},
       {"s + \"x\"", "Names [ i ]", "lonely", "Unknown", "item", "catalog , \"Eins\""}},
  };
  // Each case is scanned alone, as a single file named fixture.cpp, so a constant or call in one
  // case never resolves an argument in another; streaming the form label into each expectation
  // names the failing case.
  for (const SScanCase& c : cases) {
    const SMessageScan scan = ScanMessageTexts({{"fixture.cpp", c.source}});
    EXPECT_EQ(Texts(scan), c.texts) << c.form;
    EXPECT_EQ(Unfollowed(scan), c.unfollowed) << c.form;
  }
}

// Every text carries the place of the wrapper call that receives it.
TEST(MessageSites, TextsNameTheirWrapperCall) {
  // The constant T is defined in a.cpp and used only in web/b.cpp, so the text is resolved across
  // files; the reported site is where the call is, not where the text is.
  const SMessageScan scan = ScanMessageTexts(
      {{"a.cpp", "const char* const T = \"Eins\";\n"}, {"web/b.cpp", "void F() {\n\n  TranslateWeb(T);\n}\n"}});
  // An ASSERT rather than an EXPECT, so texts[0] is read only when exactly one text was found.
  ASSERT_EQ(scan.texts.size(), 1u);
  EXPECT_EQ(scan.texts[0].site, "web/b.cpp:3");
  // The catalogue comes from the wrapper that receives the text, TranslateWeb here, not from the
  // file that defines the constant.
  EXPECT_EQ(scan.texts[0].catalog, CatalogWeb);
}
