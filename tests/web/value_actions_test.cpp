/*
 * Tests the web actions that read numbers or constant variables and append them as hex or decimal
 * fields. SetUp fills the u08, 16-bit, 32-bit and float variable tables that name lookups use.
 * Each action has its own range, which shows up in the diagnostics. ResolveWebValue, the
 * conversion underneath, is tested directly. A fixture with empty tables shows that names then
 * fail while literals still work.
 */
#include <string>

#include "web_action_fixture.h"

namespace {

// TooLarge and TooSmall get the range and the quoted text appended by each case.
const std::string TooLarge = "!62 Vorgabewert zu groß für gegebenen Datentyp";
const std::string TooSmall = "!62 Vorgabewert zu klein für gegebenen Datentyp";
const std::string Unknown = "!62 Variable unbekannt, falscher Datentyp oder keine konstante Initialisierung >";
// Used when a name is found but has an empty value.
const std::string NotConstant = "!62 Variable unbekannt oder keine konstante Initialisierung >";
const std::string BadArgument = "!54 Das Argument ist nicht vorhanden bzw. ist ungültig. => >";

// A button record that ends in its tag; element values are appended right after it.
const std::string Button = "W00:CS01:RS01:S:";

class ValueActionTest : public WebActionTest {
 protected:
  void SetUp() override {
    WebActionTest::SetUp();
    // "Ausdruck" is empty and stands for a variable with no constant value. "Helligkeit_u08" ends
    // in a type suffix.
    VariableValuesU08 = {{"Hell", "12"}, {"Ausdruck", ""}, {"Helligkeit_u08", "7"}, {"Viel", "60"}};
    // 16-bit values feed length lookups; "Schmal" is below the 32 minimum.
    VariableValues16 = {{"Breite", "64"}, {"Schmal", "5"}};
    VariableValues32 = {{"Gross", "100000"}};
    // "Leer" is empty, and "Riesig" lies outside the f32 range.
    VariableValuesFloat = {{"Pi", "3.141592653590"}, {"Leer", ""}, {"Riesig", "2e39"}};
  }
};

TEST_F(ValueActionTest, ElementValues) {
  // Values 0..59 become two hex digits; leading zeros and surrounding blanks are accepted. Names
  // are matched exactly ("hell" is unknown), and "Breite" is unknown because it is not a u08
  // variable. Unlike compact mode, "Viel" is quoted as written.
  ExpectOutcomes({
      {AppendElementValue, Button, "(10)", Button + "0a"},
      {AppendElementValue, Button, "(59)", Button + "3b"},
      {AppendElementValue, Button, "(007)", Button + "07"},
      {AppendElementValue, Button, "( 5 )", Button + "05"},
      {AppendElementValue, Button, "(Hell)", Button + "0c"},
      {AppendElementValue, Button, "(60)", TooLarge + " [0:59] >60<"},
      {AppendElementValue, Button, "(Viel)", TooLarge + " [0:59] >Viel<"},
      {AppendElementValue, Button, "(Ausdruck)", NotConstant + "Ausdruck<"},
      {AppendElementValue, Button, "(Breite)", Unknown + "Breite<"},
      {AppendElementValue, Button, "(hell)", Unknown + "hell<"},
      {AppendElementValue, Button, "(0x10)", Unknown + "0x10<"},
      {AppendElementValue, Button, "(-5)", TooSmall + " [0:59] >-5<"},
      {AppendElementValue, Button, "(5 5)", Unknown + "5 5<"},
      {AppendElementValue, Button, "()", Unknown + "<"},
  });
  Outcome(AppendElementValue, Button, "(12)");
  // Besides the record, the two hex digits are kept in elementValueText: 12 gives "0c".
  EXPECT_EQ(WebState.run.elementValueText, "0c");
}

TEST_F(ValueActionTest, PageNumbersLinkPagesAndZoom) {
  // Page numbers and link pages take 1..99, and zoom takes 1..255. Zoom does not append; it pushes
  // its own record, where 150 gives "MOZ:0x96".
  ExpectOutcomes({
      {AppendPageNumber, "PGE:0x", "(3)", "PGE:0x03"},
      {AppendPageNumber, "PGE:0x", "(100)", TooLarge + " [1:99] >100<"},
      {AppendPageNumber, "PGE:0x", "(0)", TooSmall + " [1:99] >0<"},
      {AppendLinkPage, "W01:CS01:RS01:X1:05:00", "[ 12 ]", "W01:CS01:RS01:X1:05:00:0c"},
      {PushMobileZoom, "PGE:0x01", "(150)", "MOZ:0x96"},
      {PushMobileZoom, "", "(0)", TooSmall + " [1:255] >0<"},
      {PushMobileZoom, "", "(256)", TooLarge + " [1:255] >256<"},
  });
  Outcome(AppendPageNumber, "PGE:0x", "(42)");
  // 42 is kept as "2a" in pageNumberText.
  EXPECT_EQ(WebState.run.pageNumberText, "2a");
  WebState.line.codeStack = {"PGE:0x01"};
  const std::string zoom = "(150)";
  PushMobileZoom(zoom.data(), zoom.data() + zoom.size());
  // The page record stays below the zoom record.
  EXPECT_EQ(WebState.line.codeStack, (std::vector<std::string>{"PGE:0x01", "MOZ:0x96"}));
}

TEST_F(ValueActionTest, ByteAndLengthValues) {
  // Byte values accept an optional u08 suffix, even after a blank. Lengths take 32..256 as four
  // hex digits: 256 gives 0100, and "Breite" (64) gives 0040.
  ExpectOutcomes({
      {AppendByteValue, "", "7u08", ":07"},
      {AppendByteValue, "", "255", ":ff"},
      {AppendByteValue, "", "12 u08", ":0c"},
      {AppendByteValue, "", "Hell", ":0c"},
      // Only a number loses its type suffix; a name stays whole.
      {AppendByteValue, "", "Helligkeit_u08", ":07"},
      {AppendByteValue, "", "256", TooLarge + " [0:255] >256<"},
      {AppendLengthValue, "", "256", ":0100"},
      {AppendLengthValue, "", "32", ":0020"},
      {AppendLengthValue, "", "Breite", ":0040"},
      {AppendLengthValue, "", "31", TooSmall + " [32:256] >31<"},
      {AppendLengthValue, "", "Schmal", TooSmall + " [32:256] >Schmal<"},
      {AppendLengthValue, "", "Hell", Unknown + "Hell<"},
  });
}

TEST_F(ValueActionTest, RealValues) {
  // The outcomes show six significant digits: 1234567 becomes 1.23457e+06 and 21.50 becomes 21.5.
  // NaN and infinity are taken as names and are unknown. f32 values are limited to ±1e39.
  ExpectOutcomes({
      {AppendF16Value, "", "21.50", ":21.5"},
      {AppendF16Value, "", "1234567", ":1.23457e+06"},
      {AppendF16Value, "", "0.00001", ":1e-05"},
      {AppendF16Value, "", "-0.5", ":-0.5"},
      {AppendF16Value, "", "100.", ":100"},
      // f16 values have no range.
      {AppendF16Value, "", "700000", ":700000"},
      {AppendF16Value, "", "Pi", ":3.14159"},
      {AppendF16Value, "", "Leer", NotConstant + "Leer<"},
      {AppendF16Value, "", "nan", Unknown + "nan<"},
      {AppendF16Value, "", "inf", Unknown + "inf<"},
      {AppendF32Value, "", "Pi", ":3.14159"},
      {AppendF32Value, "", "3.141592653590", ":3.14159"},
      {AppendF32Value, "", "Riesig", TooLarge + " [-1e39:1e39] >Riesig<"},
      {AppendF32Value, "", "-2" + std::string(39, '0'), TooSmall + " [-1e39:1e39] >-2" + std::string(39, '0') + "<"},
      {AppendF32Value, "", "Hell", Unknown + "Hell<"},
  });
}

TEST_F(ValueActionTest, CodedArguments) {
  // Names ignore case (NOSCALE gives 3). Numbers 0..59 are written as hex without padding, so 59
  // gives 3b and "Hell" (12) gives c. Anything from 60 up is refused.
  ExpectOutcomes({
      {AppendScaleCode, "", "NOSCALE", ":3"},
      {AppendScaleCode, "", "Scale", ":2"},
      {AppendScaleCode, "", "2", ":2"},
      {AppendScaleCode, "", "7", ":7"},
      {AppendScaleCode, "", "59", ":3b"},
      {AppendScaleCode, "", "Hell", ":c"},
      {AppendScaleCode, "", "scal", BadArgument + "scal<"},
      // A number the record has no field for is refused like any other.
      {AppendScaleCode, "", "60", BadArgument + "60<"},
      {AppendScaleCode, "", "255", BadArgument + "255<"},
      {AppendScaleCode, "", "256", BadArgument + "256<"},
      {AppendScaleCode, "", "Viel", BadArgument + "Viel<"},
      {AppendAxisSideCode, "", "Right", ":1"},
      {AppendAxisSideCode, "", "stack", ":2"},
      {AppendIconModeCode, "W00:CS00:RS00:O:01", "", BadArgument + "<"},
      {AppendIconModeCode, "", "nocolor", ":2"},
  });
}

TEST_F(ValueActionTest, ResolveKeepsTheConstantText) {
  std::string text = " Hell ";
  // Blanks are trimmed and the argument is replaced by the constant's value. The result has the
  // requested number of hex digits: 12 in 2 digits gives "0c".
  EXPECT_EQ(ResolveWebValue(text, "web40", NEibHelfer::CalcUnsigned, NEibHelfer::BitLen8Bit, 2), "0c");
  EXPECT_EQ(text, "12");
  text = "Gross";
  // 100000 in 6 digits gives "0186a0".
  EXPECT_EQ(ResolveWebValue(text, "none", NEibHelfer::CalcUnsigned, NEibHelfer::BitLen32Bit, 6), "0186a0");
  text = "5";
  // A text data type gives an empty result.
  EXPECT_EQ(ResolveWebValue(text, "web", NEibHelfer::CalcText, NEibHelfer::BitLen14Byte, 2), "");
}

// Skips the variable tables, so every name lookup has nothing to find.
class ValueWithoutVariablesTest : public WebActionTest {};

TEST_F(ValueWithoutVariablesTest, EveryNameFailsAndEveryLiteralWorks) {
  ExpectOutcomes({
      {AppendElementValue, Button, "(Hell)", Unknown + "Hell<"},
      {AppendElementValue, Button, "(12)", Button + "0c"},
      {AppendLengthValue, "", "Breite", Unknown + "Breite<"},
      {AppendLengthValue, "", "64", ":0040"},
      {AppendF32Value, "", "Pi", Unknown + "Pi<"},
      {AppendF32Value, "", "3.5", ":3.5"},
      {AppendScaleCode, "", "Hell", BadArgument + "Hell<"},
      {AppendScaleCode, "", "1", ":1"},
  });
}

}  // namespace
