/*
 * Tests the icon web actions. Icon lists, shifter state icons and input icons each read a
 * bracketed, comma-separated list, look up names or decimal numbers, and append hex codes to the
 * record on the stack. Bad or surplus items give diagnostics. A shifter action that meets a record
 * without its tag ends the process.
 */
#include <string>

#include "web_action_fixture.h"

namespace {

using IconActionTest = WebActionTest;

// A button record that ends with its value field; each icon case expects fields appended to it.
const std::string Button = "W00:CS01:RS01:S:0a";
const std::string NoIcon = "!54 Das Grafik-Element ist nicht vorhanden. => >";
const std::string TooFew = "!55 Zu wenig Argumente. => >";
// Has no "=> >" tail, because the icon-list and input-icon cases expect the message without quoted
// text.
const std::string TooMany = "!59 Zu viele Argumente.";

TEST_F(IconActionTest, IconLists) {
  // An icon is a name or a decimal number from 0 to 255, with blanks trimmed and a leading "+"
  // allowed. Hex, exponents, trailing letters, negatives and anything above 255 are refused.
  // 4294967296 is refused too, not taken as 0. Names ignore case, and the message quotes them in
  // lower case.
  ExpectOutcomes({
      {AppendIconList, Button, "[Info]", Button + ":00"},
      {AppendIconList, Button, "[ 7 ]", Button + ":07"},
      {AppendIconList, Button, "[update]", Button + ":4e"},
      {AppendIconList, Button, "[reciever]", Button + ":46"},
      {AppendIconList, Button, "[255]", Button + ":ff"},
      {AppendIconList, Button, "[+5]", Button + ":05"},
      {AppendIconList, Button, "[256]", NoIcon + "256<"},
      {AppendIconList, Button, "[-1]", NoIcon + "-1<"},
      {AppendIconList, Button, "[0x10]", NoIcon + "0x10<"},
      {AppendIconList, Button, "[1e2]", NoIcon + "1e2<"},
      {AppendIconList, Button, "[7a]", NoIcon + "7a<"},
      {AppendIconList, Button, "[4294967296]", NoIcon + "4294967296<"},
      {AppendIconList, Button, "[Lamp]", NoIcon + "lamp<"},
      {AppendIconList, Button, "[receiver]", NoIcon + "receiver<"},
      // Only the first icon counts; a third is too many.
      {AppendIconList, Button, "[info,5]", Button + ":00"},
      {AppendIconList, Button, "[info,nonsense]", Button + ":00"},
      {AppendIconList, Button, "[info,up,down]", TooMany},
      {AppendIconList, Button, "[lamp,up,down]", NoIcon + "lamp<"},
      {AppendIconList, Button, "[,]", TooFew + ",<"},
      {AppendIconList, Button, "[,,]", TooFew + ",,<"},
      {AppendIconList, Button, "[ , ]", NoIcon + "<"},
  });
}

TEST_F(IconActionTest, ShifterIcons) {
  // In "DX" and "EX" the X is a placeholder for the number of states; the multi-state record also
  // carries an I03 field.
  const std::string shifter = "W00:CS02:RS01:DX:0a";
  const std::string mshifter = "W01:CS02:RS01:EX:0b:I03";
  // The X in the tag becomes the state count: one icon gives D1 and two give D2. Four states are
  // accepted, and a fifth is reported as too many, with the whole list quoted.
  ExpectOutcomes({
      {AppendShifterIcons, shifter, "[up]", "W00:CS02:RS01:D1:0a:02"},
      {AppendShifterIcons, shifter, "[up,down]", "W00:CS02:RS01:D2:0a:02:1:03"},
      {AppendShifterIcons, mshifter, "[info,stop,light]", "W01:CS02:RS01:E3:0b:I03:00:1:09:06:1"},
      {AppendShifterIcons, mshifter, "[1,2,3,4]", "W01:CS02:RS01:E4:0b:I03:01:1:02:1:03:1:04"},
      {AppendShifterIcons, shifter, "[1,2,3,4,5]", TooMany + " => >1,2,3,4,5<"},
      {AppendShifterIcons, shifter, "[up,lamp]", NoIcon + "lamp<"},
      // A shifter needs at least one state.
      {AppendShifterIcons, shifter, "[,]", TooFew + ",<"},
  });
}

TEST_F(IconActionTest, AShifterRecordWithoutItsTagIsAnInternalError) {
  // A record tagged S instead of DX or EX ends the process with exit code 157 instead of raising a
  // diagnostic.
  EXPECT_EXIT(Outcome(AppendShifterIcons, "W00:CS01:RS01:S:0a", "[up]"), ::testing::ExitedWithCode(157), "");
}

TEST_F(IconActionTest, InputIcons) {
  const std::string input = "W00:CS02:RS01:I:01";
  // The first item is an icon and the optional second is a mode, given as a name or a number.
  // "[info]" alone appends mode 00. Blanks around items are trimmed, and "timepick" gives 04.
  ExpectOutcomes({
      {AppendInputIcon, input, "[info]", input + ":00:00"},
      {AppendInputIcon, input, "[info,Password]", input + ":00:01"},
      {AppendInputIcon, input, "[info,4]", input + ":00:04"},
      {AppendInputIcon, input, "[light, timepick ]", input + ":06:04"},
      {AppendInputIcon, input, "[info,hidden]", NoIcon + "hidden<"},
      {AppendInputIcon, input, "[info,normal,x]", TooMany},
      {AppendInputIcon, input, "[,]", TooFew + ",<"},
  });
  // The fields are appended before the surplus item is refused.
  Outcome(AppendInputIcon, input, "[info,normal,x]");
  // The record keeps both appended fields even though the call raised a diagnostic.
  EXPECT_EQ(WebState.line.codeStack.back(), input + ":00:00");
}

}  // namespace
