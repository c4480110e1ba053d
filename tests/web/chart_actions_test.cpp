/*
 * Tests the chart web actions through WebActionTest. Each case puts one record on the code stack,
 * runs an action on the matched text, and compares either the top record or the diagnostic, which
 * starts with "!". Values in parentheses become two hex digits, taken from a literal or from the
 * u08 variable table filled in SetUp. Compact mode accepts on/off words, numbers or variable
 * names. Graph types and positions turn words or digits into codes.
 */
#include <string>

#include "web_action_fixture.h"

namespace {

// Shared prefix of the chart-argument diagnostic; each case appends the offending text, in lower
// case, and a closing "<".
const std::string BadChart = "!54 Das Chart-Argument ist nicht vorhanden oder ungültig. => >";

class ChartActionTest : public WebActionTest {
 protected:
  void SetUp() override {
    WebActionTest::SetUp();
    // "Kompakt" and "kompakt" hold different values, which shows that the exact spelling is looked
    // up before the lower-case one. "Viel" holds 60, one above the 0..59 range.
    VariableValuesU08 = {{"Kompakt", "1"}, {"kompakt", "0"}, {"Dicht", "1"}, {"Viel", "60"}};
  }

  // The compact mode after `compact` with the text, starting from `before`; or the diagnostic.
  static std::string CompactAfter(const std::string& text, bool before) {
    // Starts from the opposite state, so an action that left compactMode unchanged would fail the
    // comparison.
    WebState.page.compactMode = before;
    const std::string outcome = Outcome(SetCompactMode, "", text);
    // Diagnostics start with "!", so they are returned as they are instead of the flag.
    if (outcome.rfind("!", 0) == 0) return outcome;
    return WebState.page.compactMode ? "on" : "off";
  }
};

TEST_F(ChartActionTest, ValuesInParentheses) {
  // Literals become zero-padded hex: 59 gives "3b" and 5 gives "05". "Dicht" resolves to 1 and
  // gives "01", while 60 is outside 0..59.
  ExpectOutcomes({
      {AppendParenValue, "W00:CS01:RS01:S:", "(59)", "W00:CS01:RS01:S:3b"},
      {AppendParenValue, "HDR:0x", "(5)", "HDR:0x05"},
      {AppendParenValue, "W00:CS01:RS01:S:", "(Dicht)", "W00:CS01:RS01:S:01"},
      {AppendParenValue, "W00:CS01:RS01:S:", "(60)",
       "!62 Vorgabewert zu groß für gegebenen Datentyp [0:59] >60<"},
  });
  // The action also keeps the two hex digits in elementValueText: 11 gives "0b".
  Outcome(AppendParenValue, "FTR:0x", "(11)");
  EXPECT_EQ(WebState.run.elementValueText, "0b");
}

TEST_F(ChartActionTest, CompactMode) {
  const std::string unknown = "!62 Variable unbekannt, falscher Datentyp oder keine konstante Initialisierung >";
  const std::pair<std::string, bool> switches[] = {
      {"(on)", true},   {"(EIN)", true},  {"(1)", true},     {"(12)", true}, {"(off)", false},
      {"(aus)", false}, {"(0)", false},   {"(AUS)", false},  {"(Dicht)", true},
      // A name is looked for as written first, then in lower case.
      {"(Kompakt)", true}, {"(KOMPAKT)", false},
  };
  // Every case starts from the state opposite to the one it expects, so each switch has to change
  // the flag.
  for (const auto& test : switches) {
    SCOPED_TRACE(test.first);
    EXPECT_EQ(CompactAfter(test.first, !test.second), test.second ? "on" : "off");
  }
  // The message quotes the text in lower case.
  EXPECT_EQ(CompactAfter("(60)", false), "!62 Vorgabewert zu groß für gegebenen Datentyp [0:59] >60<");
  // "Viel" resolves to 60 and is refused, but the message quotes the lower-cased name.
  EXPECT_EQ(CompactAfter("(Viel)", false), "!62 Vorgabewert zu groß für gegebenen Datentyp [0:59] >viel<");
  EXPECT_EQ(CompactAfter("(Fast)", false), unknown + "fast<");
}

// A syntax-error report shows the line from the match end: compact leaves it
// where the statement before it put it, a graph type moves it even when it fails.
TEST_F(ChartActionTest, CompactLeavesTheMatchEndAlone) {
  const char* const before = "x";
  WebState.text.matchEnd = before;
  const std::string compact = "(on)";
  // The matched text is passed as a begin/end pair, and a successful switch must not move matchEnd
  // away from the value set before.
  RunWebAction(ActSetCompactMode, compact.data(), compact.data() + compact.size());
  EXPECT_EQ(WebState.text.matchEnd, before);
  EXPECT_TRUE(WebState.page.compactMode);
  const std::string type = "zigzag";
  // A graph type that is refused still throws only after it has moved matchEnd to the end of its
  // text.
  EXPECT_THROW(RunWebAction(ActAppendGraphType, type.data(), type.data() + type.size()), NMeldungen::CSyntaxError);
  EXPECT_EQ(WebState.text.matchEnd, type.data() + type.size());
}

TEST_F(ChartActionTest, GraphTypesAndPositions) {
  // The position goes after the type tag and is followed by the old value field "0a"; the trailing
  // ":1" is not kept.
  const std::string chart = "W05:CS02:RS04:M:0a:1";
  // Type names are matched without regard to case: "Dots" and "1" both give ":1". Refused text is
  // quoted in lower case, so "LINE2" is shown as "line2".
  ExpectOutcomes({
      {AppendGraphType, "", "Dots", ":1"},
      {AppendGraphType, "", "1", ":1"},
      {AppendGraphType, "", "column", ":3"},
      {AppendGraphType, "", "4", BadChart + "4<"},
      {AppendGraphType, "", "LINE2", BadChart + "line2<"},
      {AppendGraphType, "", "zigzag", BadChart + "zigzag<"},
      {AppendGraphType, "", "-1", BadChart + "-1<"},
      {AppendGraphPosition, chart, "xy", "W05:CS02:RS04:M:18:0a"},
      {AppendGraphPosition, chart, "XY", "W05:CS02:RS04:M:18:0a"},
      {AppendGraphPosition, chart, "8", "W05:CS02:RS04:M:18:0a"},
      {AppendGraphPosition, "W00:CS01:RS02:M:03:2", "leftgraf", "W00:CS01:RS02:M:20:03"},
      {AppendGraphPosition, chart, "3", BadChart + "3<"},
  });
}

}  // namespace
