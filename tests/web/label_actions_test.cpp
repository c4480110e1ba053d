/*
 * Tests the label web actions. Each label is framed by dollar signs and appended as "L", a
 * two-digit hex byte count, and the text. Chart label lists take up to four labels of at most 13
 * bytes each. A single graph label may be up to 127 bytes, with bytes of 0x80 and above counted
 * twice.
 */
#include <string>

#include "web_action_fixture.h"

namespace {

using LabelActionTest = WebActionTest;

const std::string Chart = "W00:CS02:RS01:C:01";
// The double blank in the message is part of the text the action produces and is compared exactly.
const std::string FramedMessage = "!57 Beschriftungstext muss  mit $-Zeichen eingerahmt werden. => >";
const std::string LongMessage = "!57 Beschriftung mit max. 16 Zeichen erlaubt. => >";

TEST_F(LabelActionTest, ChartLabelLists) {
  // Empty items are skipped, so "[,]" leaves the record unchanged. A 13-byte label gives L0d, and
  // 14 bytes are refused. Blanks inside the dollars are kept, but a blank before the opening
  // dollar makes the item unframed.
  ExpectOutcomes({
      {AppendChartLabels, Chart, "[$a$,$bc$,$d$,$e$]", Chart + ":L01:a:L02:bc:L01:d:L01:e"},
      {AppendChartLabels, Chart, "[$a$,$b$,$c$]", Chart + ":L01:a:L01:b:L01:c"},
      {AppendChartLabels, Chart, "[,]", Chart},
      {AppendChartLabels, Chart, "[$a$,,$b$,$c$,$d$]", Chart + ":L01:a:L01:b:L01:c:L01:d"},
      {AppendChartLabels, Chart, "[$abcdefghijklm$]", Chart + ":L0d:abcdefghijklm"},
      // Every byte counts once here.
      {AppendChartLabels, Chart, "[$\xe4" "bcd$]", Chart + ":L04:\xe4" "bcd"},
      {AppendChartLabels, Chart, "[$ a $]", Chart + ":L03: a "},
      {AppendChartLabels, Chart, "[$a$, $b$]", FramedMessage + " $b$<"},
      {AppendChartLabels, Chart, "[$a$,$b]", FramedMessage + "$b<"},
      {AppendChartLabels, Chart, "[$]", FramedMessage + "$<"},
      {AppendChartLabels, Chart, "[$abcdefghijklmn$]", LongMessage + "$abcdefghijklmn$<"},
      {AppendChartLabels, Chart, "[$a$,$b$,$c$,$d$,$e$]", "!59 Zu viele Argumente. => >d<"},
      // Checked label by label: a faulty second label before a surplus fifth.
      {AppendChartLabels, Chart, "[$a$,b,$c$,$d$,$e$]", FramedMessage + "b<"},
  });
}

TEST_F(LabelActionTest, GraphLabels) {
  // 127 bytes is the largest graph label that is accepted, and 128 bytes the smallest that is
  // refused.
  const std::string a127(127, 'a'), a128(128, 'a');
  // Here "\xe4bcd" counts 5, not 4. Sixty-four 0xfc bytes count as 128 and go over the limit, and
  // the message shows them unchanged.
  ExpectOutcomes({
      {AppendGraphLabel, "W00:CS00:RS00:M:01", "$Temp$", "W00:CS00:RS00:M:01:L04:Temp"},
      {AppendGraphLabel, "", "$\xe4" "bcd$", ":L05:\xe4" "bcd"},
      {AppendGraphLabel, "", "$" + a127 + "$", ":L7f:" + a127},
      {AppendGraphLabel, "", "$$", ":L00:"},
      {AppendGraphLabel, "", "$" + a128 + "$",
       "!74 Maximale Länge des eingebauten WebInterfaces: 127 Bytes => >" + a128 + "<"},
      {AppendGraphLabel, "", "$" + std::string(64, '\xfc') + "$",
       "!74 Maximale Länge des eingebauten WebInterfaces: 127 Bytes => >" + std::string(64, '\xfc') + "<"},
  });
}

TEST_F(LabelActionTest, GraphLabelsLeaveTheMatchEndAlone) {
  const char* const before = "x";
  WebState.text.matchEnd = before;
  // The code stack is set directly, because RunWebAction does not go through Outcome.
  WebState.line.codeStack = {"W00:CS00:RS00:M:01"};
  const std::string label = "$a$";
  RunWebAction(ActAppendGraphLabel, label.data(), label.data() + label.size());
  // Appending a label must not move matchEnd away from the value set before.
  EXPECT_EQ(WebState.text.matchEnd, before);
  EXPECT_EQ(WebState.line.codeStack.back(), "W00:CS00:RS00:M:01:L01:a");
}

}  // namespace
