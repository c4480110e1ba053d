/*
 * Checks the web statement grammar by replacing every entry of the action table with a recorder,
 * parsing single lines and comparing the ordered action names and the text each received with
 * expected lists. SetUp installs the recorders and empties the log; TearDown puts the real actions
 * back and resets the compile state. Parse empties the log before each line, so each expectation
 * covers one line only. Other tests check that every parse runs the per-line reset, where a
 * partial match stops, and that the step count of a long line grows in proportion to its length.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "driver/compile_state.h"
#include "web/web_actions.h"
#include "web/web_grammar.h"
#include "web/web_state.h"

namespace {

using Call = std::pair<std::string, std::string>;  // action, the text it received
using Calls = std::vector<Call>;

// Log shared by all recorders, one pair per action call in call order; it is a global since each
// recorder receives only the two text pointers.
Calls Recorded;

// One instance per table index, so each recorder knows the name to log from its template argument
// alone.
template <int Index>
void Record(const char* first, const char* last) {
  // Copies the half-open range [first, last), so an empty range logs an empty string, as
  // CheckColourCode does for "timechartcolor 2#".
  Recorded.emplace_back(WebActionNames[Index], std::string(first, last));
}

// The comma fold over the index pack assigns Record<i> to slot i for each index the sequence
// holds; with make_integer_sequence<int, WebActionCount> that is every slot from 0 to
// WebActionCount - 1.
template <int... Indexes>
void InstallRecorders(std::integer_sequence<int, Indexes...>) {
  ((WebActionTable[Indexes] = Record<Indexes>), ...);
}

class WebGrammarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every slot gets a recorder before any parse, so no real action runs during these tests.
    InstallRecorders(std::make_integer_sequence<int, WebActionCount>());
    // Empties what an earlier test left in the shared log.
    Recorded.clear();
  }
  // Real actions go back before the reset, and the reset undoes what the parses did to the compile
  // state, such as the per-line reset each parse runs.
  void TearDown() override {
    RestoreWebActions();
    ResetCompileState();
  }

  // Reports only whether the whole line matched; the calls made before a mismatch stay in
  // Recorded, and the cases compare them too.
  bool Parse(const std::string& line) {
    Recorded.clear();
    // The line is passed as a pointer range, so an empty string gives an empty range and bytes of
    // any value reach the parser.
    const SWebParseResult result = ParseWebStatement(parser, line.data(), line.data() + line.size());
    return result.full;
  }

  // Kept for the whole test: the linear-time test parses two lines with the same parser object.
  NWebIntern::SWebParser parser;
};

// One table row: the line, whether it must match to its end, and every expected action call in
// order.
struct SGrammarCase {
  const char* line;
  bool accepted;
  Calls calls;
};

// Calls for a button of value 1 with text $Licht$; the keyword action gets the keyword as written,
// letter case kept, and PlaceWebElement gets the whole statement text, blanks included.
const Calls ButtonLicht(const std::string& keyword, const std::string& whole) {
  return {{"EmitWebElement:button", keyword},
          {"AppendElementValue", "(1)"},
          {"AppendButtonText", "$Licht$"},
          {"PlaceWebElement", whole}};
}

// Actions fire as each piece of a statement matches, not after the line is accepted, so a rejected
// line still logs what matched before it failed: "buttons(1)$A$" logs the keyword action with
// "button" and fails at the "s".
TEST_F(WebGrammarTest, LinesGiveTheirActionsInOrder) {
  // Some actions get their text with its delimiters ("$A$", "(1)") and others without
  // (AppendLongText gets "ziel.htm"). A bracketed long text ends at the first "$]":
  // "frame[$$home$]" gives "$home", and in "dframe[$x$] $y$]" the statement ends after "[$x$]" and
  // the leftover " $y$]" rejects the line. In the rejected eslider and peslider cases the log
  // stops after the last value that matched.
  const std::vector<SGrammarCase> cases = {
      // Keywords in any letter case, blanks between the pieces.
      {"BUTTON(1)$Licht$", true, ButtonLicht("BUTTON", "BUTTON(1)$Licht$")},
      {"Button (1) $Licht$", true, ButtonLicht("Button", "Button (1) $Licht$")},
      {"button(1)$Licht$", true, ButtonLicht("button", "button(1)$Licht$")},
      // An icon list and a label, or the label alone.
      {"button(1)[info]$Licht$",
       true,
       {{"EmitWebElement:button", "button"},
        {"AppendElementValue", "(1)"},
        {"AppendIconList", "[info]"},
        {"AppendLabelText", "$Licht$"},
        {"PlaceWebElement", "button(1)[info]$Licht$"}}},
      // Two elements on one line, without a blank between them.
      {"button(1)$A$button(2)$B$",
       true,
       {{"EmitWebElement:button", "button"},
        {"AppendElementValue", "(1)"},
        {"AppendButtonText", "$A$"},
        {"PlaceWebElement", "button(1)$A$"},
        {"EmitWebElement:button", "button"},
        {"AppendElementValue", "(2)"},
        {"AppendButtonText", "$B$"},
        {"PlaceWebElement", "button(2)$B$"}}},
      // Comments.
      {"// button(1)$A$", true, {}},
      {"button(1)$A$ // note",
       true,
       {{"EmitWebElement:button", "button"},
        {"AppendElementValue", "(1)"},
        {"AppendButtonText", "$A$"},
        {"PlaceWebElement", "button(1)$A$"}}},
      {"/* x */ button(1)$A$", false, {}},
      {"button(1)$A$ /* x */",
       true,
       {{"EmitWebElement:button", "button"},
        {"AppendElementValue", "(1)"},
        {"AppendButtonText", "$A$"},
        {"PlaceWebElement", "button(1)$A$"}}},
      // After the keyword the grammar needs "("; the keyword's action has run.
      {"buttons(1)$A$", false, {{"EmitWebElement:button", "button"}}},
      // Blanks inside a text stay, blanks at its ends do not.
      {"button(1)$ Li cht $",
       true,
       {{"EmitWebElement:button", "button"},
        {"AppendElementValue", "(1)"},
        {"AppendButtonText", "$ Li cht $"},
        {"PlaceWebElement", "button(1)$ Li cht $"}}},
      {"link(1)[info][$ziel.htm$]$L$",
       true,
       {{"EmitWebElement:link", "link"},
        {"AppendParenValue", "(1)"},
        {"AppendIconList", "[info]"},
        {"AppendLongText", "ziel.htm"},
        {"AppendLabelText", "$L$"},
        {"PlaceWebElement", "link(1)[info][$ziel.htm$]$L$"}}},
      {"frame[$ a b $]",
       true,
       {{"EmitWebElement:frame", "frame"}, {"AppendLongText", "a b"}, {"PlaceWebElement", "frame[$ a b $]"}}},
      // A bracketed text ends at the first closing literal.
      {"frame[$$home$]",
       true,
       {{"EmitWebElement:frame", "frame"}, {"AppendLongText", "$home"}, {"PlaceWebElement", "frame[$$home$]"}}},
      {"dframe[$x$] $y$]", false, {{"EmitWebElement:dframe", "dframe"}, {"AppendLongText", "x"},
                                   {"PlaceWebElement", "dframe[$x$]"}}},
      // eslider takes its middle value as f16, peslider all three as f32.
      {"eslider(1)[info](0,50f16,100)$S$$%$",
       true,
       {{"EmitWebElement:eslider", "eslider"},
        {"AppendParenValue", "(1)"},
        {"AppendIconList", "[info]"},
        {"AppendF32Value", "0"},
        {"AppendF16Value", "50"},
        {"AppendF32Value", "100"},
        {"AppendSliderLabel", "$S$"},
        {"AppendSliderUnit", "$%$"},
        {"PlaceWebElement", "eslider(1)[info](0,50f16,100)$S$$%$"}}},
      {"peslider(1)[info](0,50f16,100)$S$$%$",
       false,
       {{"EmitWebElement:peslider", "peslider"},
        {"AppendParenValue", "(1)"},
        {"AppendIconList", "[info]"},
        {"AppendF32Value", "0"},
        {"AppendF32Value", "50"}}},
      {"peslider(1)[info](-1.5f32, Grenze ,100.)$S$$%$",
       true,
       {{"EmitWebElement:peslider", "peslider"},
        {"AppendParenValue", "(1)"},
        {"AppendIconList", "[info]"},
        {"AppendF32Value", "-1.5"},
        {"AppendF32Value", "Grenze"},
        {"AppendF32Value", "100."},
        {"AppendSliderLabel", "$S$"},
        {"AppendSliderUnit", "$%$"},
        {"PlaceWebElement", "peslider(1)[info](-1.5f32, Grenze ,100.)$S$$%$"}}},
      // Only keywords ignore letter case.
      {"eslider(1)[info](0,50F16,100)$S$$%$",
       false,
       {{"EmitWebElement:eslider", "eslider"},
        {"AppendParenValue", "(1)"},
        {"AppendIconList", "[info]"},
        {"AppendF32Value", "0"},
        {"AppendF16Value", "50"}}},
      {"timechartcolor 2#10FF56",
       true,
       {{"EmitTimeChartColour", "timechartcolor"}, {"AppendColourGraph", "2"}, {"CheckColourCode", "10FF56"}}},
      {"timechartcolor 2#",
       true,
       {{"EmitTimeChartColour", "timechartcolor"}, {"AppendColourGraph", "2"}, {"CheckColourCode", ""}}},
      {"weboutput(1)[,]",
       true,
       {{"EmitWeboutput", "weboutput"},
        {"AppendElementValue", "(1)"},
        {"ApplyOutputSize", ""},
        {"AppendIconModeCode", ""},
        {"PlaceWebElement", "weboutput(1)[,]"}}},
      // A time chart needs at least one graph group.
      {"mtimechart(1)[double,scale,64,0,1,2,3]",
       false,
       {{"EmitMtimechart", "mtimechart"},
        {"AppendElementValue", "(1)"},
        {"ApplyTimeChartSize", "double"},
        {"AppendScaleCode", "scale"},
        {"AppendLengthValue", "64"},
        {"AppendF16Value", "0"},
        {"AppendF16Value", "1"},
        {"AppendF16Value", "2"},
        {"AppendF16Value", "3"}}},
      {"mtimechart(1)[double,scale,Laenge,0,1f16,2,-3.5]($T$,left,5u08,$U$,right,Hell)",
       true,
       {{"EmitMtimechart", "mtimechart"},
        {"AppendElementValue", "(1)"},
        {"ApplyTimeChartSize", "double"},
        {"AppendScaleCode", "scale"},
        {"AppendLengthValue", "Laenge"},
        {"AppendF16Value", "0"},
        {"AppendF16Value", "1"},
        {"AppendF16Value", "2"},
        {"AppendF16Value", "-3.5"},
        {"AppendTimeChartLabel", "$T$"},
        {"AppendAxisSideCode", "left"},
        {"AppendByteValue", "5u08"},
        {"AppendTimeChartLabel", "$U$"},
        {"AppendAxisSideCode", "right"},
        {"AppendByteValue", "Hell"},
        {"PlaceWebElement", "mtimechart(1)[double,scale,Laenge,0,1f16,2,-3.5]($T$,left,5u08,$U$,right,Hell)"}}},
      // An empty line, or blanks only.
      {"", true, {}},
      {" \t ", true, {}},
      {"button(1)$A$ \t",
       true,
       {{"EmitWebElement:button", "button"},
        {"AppendElementValue", "(1)"},
        {"AppendButtonText", "$A$"},
        {"PlaceWebElement", "button(1)$A$"}}},
      // webpoutput is a keyword but no statement.
      {"webpoutput(1)[single,icon]", false, {}},
      {"page(3)[$Heizung$,$Küche$]",
       true,
       {{"EmitPage", "page"},
        {"AppendPageNumber", "(3)"},
        {"EmitPageGroup", "[$Heizung$"},
        {"EmitPageName", "$Küche$]"}}},
      {"mbutton(1)[$a$, $b$][info]$L$",
       true,
       {{"EmitWebElement:mbutton", "mbutton"},
        {"AppendElementValue", "(1)"},
        {"AppendStateLabel", "$a$"},
        {"AppendStateLabel", "$b$"},
        {"InsertItemCount", "[$a$, $b$]"},
        {"AppendIconList", "[info]"},
        {"AppendLabelText", "$L$"},
        {"PlaceWebElement", "mbutton(1)[$a$, $b$][info]$L$"}}},
      {"mpshifter(2)[$a$][up,down]$L$",
       true,
       {{"EmitWebElement:mpshifter", "mpshifter"},
        {"AppendParenValue", "(2)"},
        {"AppendStateLabel", "$a$"},
        {"InsertItemCount", "[$a$]"},
        {"AppendShifterIcons", "[up,down]"},
        {"AppendLabelText", "$L$"},
        {"PlaceWebElement", "mpshifter(2)[$a$][up,down]$L$"}}},
      {"webinput(1)[info,password]$P$ webpinput(2)[info]$Q$",
       true,
       {{"EmitWebElement:webinput", "webinput"},
        {"AppendElementValue", "(1)"},
        {"AppendInputIcon", "[info,password]"},
        {"AppendLabelText", "$P$"},
        {"PlaceWebElement", "webinput(1)[info,password]$P$"},
        {"EmitWebElement:webpinput", "webpinput"},
        {"AppendParenValue", "(2)"},
        {"AppendInputIcon", "[info]"},
        {"AppendLabelText", "$Q$"},
        {"PlaceWebElement", "webpinput(2)[info]$Q$"}}},
      {"slider(1)[light]$Hell$ pslider(2)[light]$Hell$$%$",
       true,
       {{"EmitWebElement:slider", "slider"},
        {"AppendElementValue", "(1)"},
        {"AppendIconList", "[light]"},
        {"AppendSliderLabel", "$Hell$"},
        {"PlaceWebElement", "slider(1)[light]$Hell$"},
        {"EmitWebElement:pslider", "pslider"},
        {"AppendParenValue", "(2)"},
        {"AppendIconList", "[light]"},
        {"AppendSliderLabel", "$Hell$"},
        {"AppendSliderUnit", "$%$"},
        {"PlaceWebElement", "pslider(2)[light]$Hell$$%$"}}},
      {"chart(1)[$a$,$b$] pchart(2)[,]",
       true,
       {{"EmitWebElement:chart", "chart"},
        {"AppendElementValue", "(1)"},
        {"AppendChartLabels", "[$a$,$b$]"},
        {"PlaceWebElement", "chart(1)[$a$,$b$]"},
        {"EmitWebElement:pchart", "pchart"},
        {"AppendParenValue", "(2)"},
        {"AppendChartLabels", "[,]"},
        {"PlaceWebElement", "pchart(2)[,]"}}},
      {"mchart(1)[double,xy]($a$,line,$b$, dots)",
       true,
       {{"EmitMchart", "mchart"},
        {"AppendElementValue", "(1)"},
        {"ApplyMchartSize", "double"},
        {"AppendGraphPosition", "xy"},
        {"AppendGraphLabel", "$a$"},
        {"AppendGraphType", "line"},
        {"AppendGraphLabel", "$b$"},
        {"AppendGraphType", "dots"},
        {"PlaceWebElement", "mchart(1)[double,xy]($a$,line,$b$, dots)"}}},
      {"mpchart(1)[half,8]($a$,column)",
       true,
       {{"EmitPictureChart", "mpchart"},
        {"AppendParenValue", "(1)"},
        {"ApplyMchartSize", "half"},
        {"AppendGraphPosition", "8"},
        {"AppendGraphLabel", "$a$"},
        {"AppendGraphType", "column"},
        {"PlaceWebElement", "mpchart(1)[half,8]($a$,column)"}}},
      {"picture(2)[half,leftgraf]($Bild$,$http://x/y.png$)",
       true,
       {{"EmitPictureChart", "picture"},
        {"AppendElementValue", "(2)"},
        {"ApplyPictureSize", "half"},
        {"AppendGraphPosition", "leftgraf"},
        {"AppendGraphLabel", "$Bild$"},
        {"AppendLongText", "http://x/y.png"},
        {"PlaceWebElement", "picture(2)[half,leftgraf]($Bild$,$http://x/y.png$)"}}},
      {"plink(1)[info][ 12 ]$L$",
       true,
       {{"EmitWebElement:plink", "plink"},
        {"AppendParenValue", "(1)"},
        {"AppendIconList", "[info]"},
        {"AppendLinkPage", "[ 12 ]"},
        {"AppendLabelText", "$L$"},
        {"PlaceWebElement", "plink(1)[info][ 12 ]$L$"}}},
      {"link()[info][$x$]$L$", false, {{"EmitWebElement:link", "link"}}},
      {"pbutton(3)[info]$L$ shifter(1)[up]$S$ pshifter(2)[up]$S$",
       true,
       {{"EmitWebElement:pbutton", "pbutton"},
        {"AppendParenValue", "(3)"},
        {"AppendIconList", "[info]"},
        {"AppendLabelText", "$L$"},
        {"PlaceWebElement", "pbutton(3)[info]$L$"},
        {"EmitWebElement:shifter", "shifter"},
        {"AppendElementValue", "(1)"},
        {"AppendShifterIcons", "[up]"},
        {"AppendLabelText", "$S$"},
        {"PlaceWebElement", "shifter(1)[up]$S$"},
        {"EmitWebElement:pshifter", "pshifter"},
        {"AppendParenValue", "(2)"},
        {"AppendShifterIcons", "[up]"},
        {"AppendLabelText", "$S$"},
        {"PlaceWebElement", "pshifter(2)[up]$S$"}}},
      {"mpbutton(1)[$a$][info]$L$ mshifter(2)[$a$][up]$L$",
       true,
       {{"EmitWebElement:mpbutton", "mpbutton"},
        {"AppendParenValue", "(1)"},
        {"AppendStateLabel", "$a$"},
        {"InsertItemCount", "[$a$]"},
        {"AppendIconList", "[info]"},
        {"AppendLabelText", "$L$"},
        {"PlaceWebElement", "mpbutton(1)[$a$][info]$L$"},
        {"EmitWebElement:mshifter", "mshifter"},
        {"AppendElementValue", "(2)"},
        {"AppendStateLabel", "$a$"},
        {"InsertItemCount", "[$a$]"},
        {"AppendShifterIcons", "[up]"},
        {"AppendLabelText", "$L$"},
        {"PlaceWebElement", "mshifter(2)[$a$][up]$L$"}}},
      {"fastinit empty none",
       true,
       {{"NoteKeywordEnd", "fastinit"},
        {"NoteKeywordEnd", "empty"},
        {"PlaceWebElement", "empty"},
        {"EmitNone", "none"},
        {"PlaceWebElement", "none"}}},
      {"line $Text$", true, {{"EmitLine", "line"}, {"AppendLineText", "$Text$"}, {"StoreLineRecord", "$Text$"}}},
      {"line", true, {{"EmitLine", "line"}, {"StoreLineRecord", ""}}},
      {"header(1)$Hallo Welt$ footer(2)",
       true,
       {{"EmitHeader", "header"},
        {"AppendParenValue", "(1)"},
        {"AppendLongText", "Hallo Welt"},
        {"EmitFooter", "footer"},
        {"AppendParenValue", "(2)"}}},
      {"design $Blue$ [$style.css$]",
       true,
       {{"EmitDesign", "design"}, {"AppendDesign", "$Blue$"}, {"AppendLongText", "style.css"}}},
      {"design $$", false, {{"EmitDesign", "design"}}},
      {"mobilezoom(150) compact(Ein)",
       true,
       {{"PushMobileZoom", "(150)"}, {"SetCompactMode", "(Ein)"}}},
      {"mobilezoom(x)", false, {}},
      {"user $Anna$ [geheim 1] user $Bob$",
       true,
       {{"EmitUser", "$Anna$"}, {"AppendUserPassword", "[geheim 1]"}, {"EmitUser", "$Bob$"}}},
      // Bytes from 0x80 up are no letters.
      {"user $J\xc3\xbcrgen$", false, {}},
      {"compact(\xe4)", false, {}},
  };
  // SCOPED_TRACE names the line in each failure; the flag and the log are both compared even when
  // the flag already fails.
  for (const SGrammarCase& test : cases) {
    SCOPED_TRACE(test.line);
    EXPECT_EQ(Parse(test.line), test.accepted);
    EXPECT_EQ(Recorded, test.calls);
  }
}

// The lines before the parse move each per-line field off its start value; parsing even an empty
// line must set them back. The budget check also finds a "none" entry at 255, which the run
// reset's start-up budget lacks.
TEST_F(WebGrammarTest, EveryLineStartsFromThePerLineReset) {
  WebState.line.codeStack = {"left over"};
  // Place(column, rows, columns): one row high and three columns wide from column 0, so the column
  // moves to 3.
  WebState.cursor.Place(0, 1, 3);
  ASSERT_EQ(WebState.cursor.Column(), 3u);
  WebState.line.statementFlag = false;
  WebState.line.soleStatement = true;
  WebState.line.hasElement = true;
  // A spent budget entry; the reset must give it back the value 60.
  WebState.line.elementBudget["button"] = 0;
  EXPECT_TRUE(Parse(""));
  EXPECT_TRUE(WebState.line.codeStack.empty());
  EXPECT_EQ(WebState.cursor.Column(), 0u);
  EXPECT_TRUE(WebState.line.statementFlag);
  EXPECT_FALSE(WebState.line.soleStatement);
  EXPECT_FALSE(WebState.line.hasElement);
  EXPECT_EQ(WebState.line.elementBudget["button"], 60);
  EXPECT_EQ(WebState.line.elementBudget["none"], 255);
}

TEST_F(WebGrammarTest, ParseStopsWhereTheMatchEnds) {
  const std::string line = "button(1)$A$ ???";
  const SWebParseResult result = ParseWebStatement(parser, line.data(), line.data() + line.size());
  EXPECT_TRUE(result.hit);
  EXPECT_FALSE(result.full);
  EXPECT_EQ(result.stop, line.find('?'));
}

// The steps a parse of the line takes over its text; the line must match in full.
std::size_t StepsToParse(NWebIntern::SWebParser& parser, const std::string& line) {
  // EXPECT_TRUE records a failure but still returns the step count, which the caller then
  // compares.
  const SWebParseResult result = ParseWebStatement(parser, line.data(), line.data() + line.size());
  EXPECT_TRUE(result.full);
  return result.steps;
}

// Each copy of the statement is 23 characters with its trailing blank, so the lines are 23000 and
// 230000 characters long.
TEST_F(WebGrammarTest, ALineOfTenThousandStatementsParsesInLinearTime) {
  std::string small, large;
  for (int i = 0; i < 1000; ++i) small += "button(1)[info]$Licht$ ";
  for (int i = 0; i < 10000; ++i) large += "button(1)[info]$Licht$ ";
  const std::size_t smallSteps = StepsToParse(parser, small);
  // Empties the log so only the large parse is counted: five actions per statement, 50000 calls.
  Recorded.clear();
  const std::size_t largeSteps = StepsToParse(parser, large);
  EXPECT_EQ(Recorded.size(), 5u * 10000u);
  // Each statement steps over its characters a few times, wherever it stands:
  // ten times the text costs at most ten times the steps; a parse that went
  // over the line again for each statement would cost a hundred times.
  EXPECT_GE(smallSteps, small.size());
  // The streamed values print both step counts when the bound fails.
  EXPECT_LE(largeSteps, 10 * smallSteps) << smallSteps << " " << largeSteps;
}

}  // namespace
