/*
 * Tests the web server block compiler and the emitters it calls. Compile turns source lines into a
 * line table and runs CompileWebServerBlock. The tests check the records it produces and its
 * console output: the warning for a block without a page, the page listing, element numbering,
 * filler and line records. Single emitters for fillers, page groups, colours, item counts and
 * users run directly against WebState.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program/options.h"
#include "support/test_support.h"
#include "web/page_grid.h"
#include "web/web_action_fixture.h"
#include "web/web_compiler.h"
#include "web/web_state.h"
#include "web/web_tables.h"

namespace {

class WebCompilerTest : public WebActionTest {
 protected:
  void SetUp() override {
    WebActionTest::SetUp();
    // The option is a global, so it is saved and cleared here and restored in TearDown to keep
    // other tests from seeing the change.
    savedInfo_ = Options.webBuildingInfo;
    Options.webBuildingInfo = false;
  }
  void TearDown() override {
    Options.webBuildingInfo = savedInfo_;
    WebActionTest::TearDown();
  }

  // Compiles one block whose lines all come from one file; returns its records.
  std::vector<std::string> Compile(const std::vector<std::string>& block) {
    // Each source line is its own entry of one physical line, and its length sits at the same
    // index.
    LineTable table;
    LineLengths lengths;
    for (std::size_t i = 0; i < block.size(); ++i) {
      SLineRef ref;
      ref.line = static_cast<int>(i);
      ref.file = "prog.txt";
      ref.firstLengthIndex = static_cast<int>(i);
      ref.physicalLineCount = 1;
      table.push_back(ref);
      lengths.push_back(static_cast<int>(block[i].size()));
    }
    std::vector<std::string> records;
    CompileWebServerBlock(block, records, table, lengths, 0);
    return records;
  }

 private:
  bool savedInfo_ = false;
};

// The exact warning text, with its frame of marks, that an old-style block prints.
const std::string Warning =
    "\n !! ** !!  ** !!  ** !!  ** !!  ** !!  ** !!  ** !!  ** !!  ** !!  ** !!  ** !!  ** !!  ** !! \n"
    " !Warnung: Nutzung des älteren Webservermodul 1.0 - keine Seite (page) definiert.\n";

TEST_F(WebCompilerTest, OldStyleBlockWarnsOnlyWhenItProducesRecords) {
  {
    ConsoleCapture console;
    // A block with only a comment or empty lines produces no records and no warning.
    EXPECT_TRUE(Compile({"// nur ein Kommentar", ""}).empty());
    EXPECT_EQ(console.Text(), "");
  }
  ConsoleCapture console;
  // Without a page line, the button is followed by a filler, a line break count and footer and
  // header records, and the warning is printed.
  const std::vector<std::string> records = Compile({"button(1)$A$"});
  EXPECT_EQ(records, (std::vector<std::string>{"W00:CS01:RS01:S:01:A", "W00:CS01:RS01:N1", "LBR:0x02",
                                                "FTR:0x01", "HDR:0x01"}));
  EXPECT_EQ(console.Text(), Warning);
}

TEST_F(WebCompilerTest, LinesBeforeTheFirstPageLineAreNotCompiled) {
  ConsoleCapture console;
  // The indented page line starts compilation, so "button(9)" before it leaves no record. The page
  // line emits a group record and a page record.
  const std::vector<std::string> records = Compile({"// Kopf", "button(9)$Weg$", "  PAGE(1)[$G$,$P$]", "button(1)$A$"});
  EXPECT_EQ(records, (std::vector<std::string>{"GRP:G", "PGE:0x01:P", "W00:CS01:RS01:S:01:A", "W00:CS01:RS01:N1",
                                                "LBR:0x02", "FTR:0x01", "HDR:0x01"}));
  EXPECT_EQ(console.Text(), "");
}

TEST_F(WebCompilerTest, PageListingCentresMarksInEvenColumns) {
  // With building info on, every page prints a grid listing of its elements.
  Options.webBuildingInfo = true;
  ConsoleCapture console;
  Compile({"page(1)[$G$,$P$]", "button(12)$A$ weboutput(1)[1x2,icon]"});
  EXPECT_EQ(console.Text(),
            "\n\n ====== Seite: 01/G  ======\n\n "
            "button (12)   weboutput (1)   \n "
            "      o              |        \n ");
}

TEST_F(WebCompilerTest, ElementsAfterAPagedElementKeepTheirOwnSpans) {
  ConsoleCapture console;
  // The pbutton spans one column, the slider two and the plain button one again; each gets the
  // next W number.
  const std::vector<std::string> records =
      Compile({"page(1)[$G$,$P$]", "pbutton(1)[info]$A$ slider(2)[info]$B$ button(3)$C$"});
  ASSERT_GE(records.size(), 5u);
  EXPECT_EQ(records[2].substr(0, 14), "W00:CS01:RS01:");
  EXPECT_EQ(records[3].substr(0, 14), "W01:CS02:RS01:");
  EXPECT_EQ(records[4].substr(0, 14), "W02:CS01:RS01:");
  // The line break count for this row is 0x04.
  EXPECT_EQ(records[5], "LBR:0x04");
}

TEST_F(WebCompilerTest, FillerTakesTheNextNumberPlus128WithoutCountingIt) {
  ASSERT_EQ(WebState.cursor.Row(), 0u);
  WebState.page.elementCounter = 3;
  WebState.line.codeStack.clear();
  const char text[] = "none";
  // The filler's number is the counter plus 128: 3 + 128 = 131, which gives W83.
  EmitNone(text, text + 4);
  EXPECT_EQ(WebState.line.codeStack.back(), "W83:CS01:RS01:N1");
  // The counter stays at 3, so the next element still gets number 3.
  EXPECT_EQ(WebState.page.elementCounter, 3u);
}

TEST_F(WebCompilerTest, ExplicitPageSizes) {
  struct SCase {
    std::string text;
    bool read;
    int width;
    int height;
  };
  // "WxH" accepts either case of x, and a single number gives a square. Zeros, a missing side and
  // a trailing x are refused, and width and height then stay 0.
  for (const SCase& test : std::vector<SCase>{{"2x1", true, 2, 1},
                                              {"1X2", true, 1, 2},
                                              {"3", true, 3, 3},
                                              {"0x1", false, 0, 0},
                                              {"2x0", false, 0, 0},
                                              {"x", false, 0, 0},
                                              {"quad", false, 0, 0},
                                              {"2x1x", false, 0, 0}}) {
    SCOPED_TRACE(test.text);
    int width = 0;
    int height = 0;
    EXPECT_EQ(ParsePageSize(test.text, width, height), test.read);
    EXPECT_EQ(width, test.width);
    EXPECT_EQ(height, test.height);
  }
}

TEST_F(WebCompilerTest, PageGroupRecordOnlyWhenTheGroupChanges) {
  std::vector<std::string> records;
  // A group record is emitted only when the group differs from the last one, compared with case:
  // "a" follows "A" and still gets a record.
  for (const std::string group : {"[$A$", "[$B$", "[$B$", "[$A$", "[$a$"}) {
    WebState.line.codeStack = {"PGE:0x01"};
    EmitPageGroup(group.data(), group.data() + group.size());
    records.insert(records.end(), WebState.line.codeStack.begin(), WebState.line.codeStack.end());
  }
  EXPECT_EQ(records, (std::vector<std::string>{"GRP:A", "PGE:0x01", "GRP:B", "PGE:0x01", "PGE:0x01", "GRP:A",
                                                "PGE:0x01", "GRP:a", "PGE:0x01"}));
}

TEST_F(WebCompilerTest, ColourOfTimeCharts) {
  // Graph numbers 0..4 are accepted. A colour code must be exactly six characters with no blank.
  ExpectOutcomes({
      {AppendColourGraph, "TCC", "0", "TCC:0"},
      {AppendColourGraph, "TCC", "4", "TCC:4"},
      {AppendColourGraph, "TCC", "5", "!113 Maximal 4 Grafen für die Farbwahl erlaubt."},
      // Digits with a blank between them name no graph.
      {AppendColourGraph, "TCC", "1 2", "!113 Maximal 4 Grafen für die Farbwahl erlaubt."},
      {AppendColourGraph, "TCC", "99999999999", "!113 Maximal 4 Grafen für die Farbwahl erlaubt."},
      {CheckColourCode, "TCC:2", "10FF56", "TCC:2:10FF56"},
      {CheckColourCode, "TCC:0", "000000", "TCC:0:000000"},
      {CheckColourCode, "TCC:4", "12345", "!113 6-Stelligen Farbcode in der Form #10FF56 erwartet."},
      {CheckColourCode, "TCC:1", "10 FF5", "!113 6-Stelligen Farbcode in der Form #10FF56 erwartet."},
      {CheckColourCode, "TCC:2", "", "!113 6-Stelligen Farbcode in der Form #10FF56 erwartet."},
  });
}

TEST_F(WebCompilerTest, ItemCountBehindTheElementValue) {
  WebState.run.itemIndexCounter = 3;
  // The count goes as "I" plus two hex digits right after the value field, before the labels: 3
  // gives I03, and 16 gives I10.
  ExpectOutcomes({{InsertItemCount, "W05:CS01:RS01:T:0a:L01:a:L01:b:L01:c", "]",
                   "W05:CS01:RS01:T:0a:I03:L01:a:L01:b:L01:c"}});
  WebState.run.itemIndexCounter = 2;
  ExpectOutcomes({{InsertItemCount, "W07:CS02:RS01:EX:08:L01:p:L01:q", "]", "W07:CS02:RS01:EX:08:I02:L01:p:L01:q"}});
  WebState.run.itemIndexCounter = 16;
  ExpectOutcomes({{InsertItemCount, "W00:CS01:RS01:T:01", "]", "W00:CS01:RS01:T:01:I10"}});
}

TEST_F(WebCompilerTest, KnownUserGetsTheStoredPassword) {
  // A user name that already has a password gets it on its record and becomes the current user.
  WebState.run.userPasswords["anna"] = "pw1";
  WebState.line.codeStack.clear();
  const std::string text = "$anna$";
  EmitUser(text.data(), text.data() + text.size());
  EXPECT_EQ(WebState.line.codeStack, (std::vector<std::string>{"USR:anna:pw1"}));
  EXPECT_EQ(WebState.run.currentUser, "anna");
}

TEST_F(WebCompilerTest, LineRecordWaitsInItsRowString) {
  ConsoleCapture console;
  // The line record takes number 2 + 128, which gives W82. It sits between the buttons where its
  // statement stands, and the button after it gets W03.
  const std::vector<std::string> records =
      Compile({"page(1)[$G$,$P$]", "button(1)$A$ button(2)$B$", "line $L$", "button(3)$C$"});
  EXPECT_EQ(records, (std::vector<std::string>{"GRP:G", "PGE:0x01:P", "W00:CS01:RS01:S:01:A",
                                                "W01:CS01:RS01:S:02:B", "W82:CS00:RS00:L:L", "W03:CS01:RS01:S:03:C",
                                                "W00:CS01:RS01:N1", "LBR:0x02", "FTR:0x01", "HDR:0x01"}));
}

}  // namespace
