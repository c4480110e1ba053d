/*
 * Tests the web actions that append free text fields, plus user passwords and design names. Text
 * between dollar signs is appended, on its own or after a length field, and every action has its
 * own byte limit. Text over that limit ends the process with exit code 52 and writes a German
 * application error to the console. Passwords are remembered per user in
 * WebState.run.userPasswords, and a later different password for the same user is refused.
 */
#include <string>

#include "web_action_fixture.h"

namespace {

using TextActionTest = WebActionTest;

const std::string Button = "W00:CS01:RS01:S:0a";

// Frames text in dollar signs the way the actions expect it.
std::string Dollars(const std::string& text) { return "$" + text + "$"; }

TEST_F(TextActionTest, TextFieldsOfEachAction) {
  const std::string a123(123, 'a'), a127(127, 'a'), a31(31, 'a'), a253(253, 'a'), a2047(2047, 'a');
  // Button text keeps up to 123 bytes with no length field, and label text 127. Slider, state and
  // time chart labels carry "L" plus two hex digits, so 127 gives L7f and 31 gives L1f. Line text
  // takes 253 bytes. Long text uses "LL" plus four hex digits (2047 gives 07ff), and its dollars
  // are optional.
  ExpectOutcomes({
      {AppendButtonText, Button, "$Licht$", Button + ":Licht"},
      {AppendButtonText, Button, Dollars(a123), Button + ":" + a123},
      {AppendButtonText, Button, "$$", Button + ":"},
      {AppendButtonText, Button, "$ a:b $", Button + ": a:b "},
      {AppendLabelText, Button, "$Licht$", Button + ":Licht"},
      {AppendLabelText, Button, Dollars(a127), Button + ":" + a127},
      {AppendLabelText, Button, "$$", "!98 Beschriftungstext fehlt"},
      {AppendSliderLabel, "W00:CS01:RS01:R:01:00", "$Hell$", "W00:CS01:RS01:R:01:00:L04:Hell"},
      {AppendSliderLabel, "", Dollars(a127), ":L7f:" + a127},
      // Bytes from 0x80 up count twice in the length field and are copied unchanged.
      {AppendSliderLabel, "", "$K\xfchl$", ":L05:K\xfchl"},
      {AppendStateLabel, "W00:CS01:RS01:T:0a", "$$", "W00:CS01:RS01:T:0a:L00:"},
      {AppendStateLabel, "", "$An$", ":L02:An"},
      {AppendTimeChartLabel, "", Dollars(a31), ":L1f:" + a31},
      {AppendSliderUnit, "", "$\xb0" "C$", ":L03:\xb0" "C"},
      {AppendSliderUnit, "", "$%$", ":L01:%"},
      {AppendLineText, "W80:CS00:RS00:L", Dollars(a253), "W80:CS00:RS00:L:" + a253},
      {AppendLineText, "W80:CS00:RS00:L", "$$", "W80:CS00:RS00:L:"},
      {AppendLongText, "W00:CS04:RS04:F1", "ziel.htm", "W00:CS04:RS04:F1:LL0008:ziel.htm"},
      {AppendLongText, "", a2047, ":LL07ff:" + a2047},
      {AppendLongText, "", "$x$", ":LL0001:x"},
      {AppendLongText, "", "$$", ":LL0000:"},
      // Only a text with a dollar sign at both ends loses them.
      {AppendLongText, "", "$home", ":LL0005:$home"},
      {AppendLongText, "", "$", ":LL0001:$"},
      {AppendLongText, "", "home$", ":LL0005:home$"},
  });
}

TEST_F(TextActionTest, StateLabelsAreCounted) {
  Outcome(AppendStateLabel, "W00:CS01:RS01:T:0a", "$a$");
  // A null range stands for an empty match, which must not be dereferenced.
  AppendStateLabel(nullptr, nullptr);  // an empty match still counts
  // One call with text and one with the null range make 2.
  EXPECT_EQ(WebState.run.itemIndexCounter, 2);
}

TEST_F(TextActionTest, ZeroBytesCountInTheLength) {
  // Built with an explicit length of 3, so the zero byte stays in the string.
  const std::string text = std::string("a\0b", 3);
  EXPECT_EQ(Outcome(AppendSliderLabel, "", Dollars(text)), ":L03:" + text);
  EXPECT_EQ(Outcome(AppendLongText, "", text), ":LL0003:" + text);
}

// One over-long case: the action, the matched text, and the message that error 52 must print.
struct STooLongCase {
  WebAction action;
  std::string text;
  std::string message;
};

TEST_F(TextActionTest, TooLongTextsEndTheRunWith52) {
  const std::string a124(124, 'a'), a128(128, 'a'), u64(64, '\xe4'), a254(254, 'a'), a2048(2048, 'a');
  // Shared message text of the actions limited to 127 bytes.
  const std::string label = "Maximale Länge des eingebauten WebInterfaces: 127 Bytes";
  // A zero byte near the start does not hide the rest of the text.
  const std::string hidden = std::string("a\0", 2) + std::string(127, 'b');
  // Each text is one unit over its limit. The button and line messages quote the dollars too, the
  // others only the inner text. Sixty-four 0xe4 bytes count as 128, and "\xb0\xb0" counts as 4
  // against the 3-byte unit limit.
  const STooLongCase cases[] = {
      {AppendButtonText, Dollars(a124), label + " :>" + Dollars(a124) + "<"},
      {AppendLabelText, Dollars(a128), label + " :>" + a128 + "<"},
      {AppendLabelText, Dollars(hidden), label + " :>" + hidden + "<"},
      {AppendSliderLabel, Dollars(u64), label + " :>" + u64 + "<"},
      {AppendStateLabel, Dollars(a128), "Maximale Länge der Beschriftung: 127 Bytes :>" + a128 + "<"},
      {AppendTimeChartLabel, Dollars(std::string(32, 'a')),
       "Maximale Länge der Beschriftung: 31 Bytes :>" + std::string(32, 'a') + "<"},
      {AppendSliderUnit, "$Grad$", "Maximale Länge der Slidereinheit: 3 Bytes :>Grad<"},
      {AppendSliderUnit, "$\xb0\xb0$", "Maximale Länge der Slidereinheit: 3 Bytes :>\xb0\xb0<"},
      {AppendLineText, Dollars(a254), label + " :>" + Dollars(a254) + "<"},
      {AppendLongText, a2048, "Maximale Länge des eingebauten WebInterfaces: 2048 Bytes :>" + a2048 + "<"},
  };
  for (const STooLongCase& test : cases) {
    // Only the first 60 characters of the message, so the trace stays short.
    SCOPED_TRACE(test.message.substr(0, 60));
    // CaptureConsole runs inside the death-test statement, so only the child process writes to the
    // file.
    EXPECT_EXIT(
        {
          CaptureConsole();
          Outcome(test.action, "", test.text);
        },
        ::testing::ExitedWithCode(52), "");
    // The file is read after the child has exited, so it holds the child's complete output.
    EXPECT_EQ(Console(), TooLongText(test.message));
  }
}

TEST_F(TextActionTest, APasswordStaysTheSameForItsUser) {
  // AppendUserPassword stores the password under currentUser.
  WebState.run.currentUser = "anna";
  EXPECT_EQ(Outcome(AppendUserPassword, "USR:anna", "[geheim 1]"), "USR:anna:geheim 1");
  EXPECT_EQ(WebState.run.userPasswords.at("anna"), "geheim 1");
  // The user record of a later statement already carries it.
  EXPECT_EQ(Outcome(AppendUserPassword, "USR:anna:geheim 1", "[geheim 1]"), "USR:anna:geheim 1");
  // A different one is refused without showing it.
  EXPECT_EQ(Outcome(AppendUserPassword, "USR:anna:geheim 1", "[Geheim 1]"),
            "!101 Passwort nicht konstant: => >anna-[****]<");
  // A second user gets an entry of its own, which makes two stored passwords.
  WebState.run.currentUser = "bob";
  EXPECT_EQ(Outcome(AppendUserPassword, "USR:bob", "[x]"), "USR:bob:x");
  EXPECT_EQ(WebState.run.userPasswords.size(), 2u);
}

TEST_F(TextActionTest, DesignNames) {
  // Design names ignore case, but a leading blank is not trimmed and is quoted in the message.
  ExpectOutcomes({
      {AppendDesign, "DSN:", "$BLUE$", "DSN:0x1"},
      {AppendDesign, "DSN:", "$black$", "DSN:0x2"},
      {AppendDesign, "DSN:", "$Red$", "!87 Das Design ist nicht vorhanden: => >red<"},
      {AppendDesign, "DSN:", "$ blue$", "!87 Das Design ist nicht vorhanden: => > blue<"},
  });
}

}  // namespace
