// The texts FormatObjectRecord makes of compiled objects, mode by mode, and the
// checks that end the run while records are written.
#include "output/record_formatter.h"

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "codegen/object_table.h"
#include "driver/compile_state.h"
#include "language/language_tables.h"
#include "program/options.h"

namespace {

using NEibHelfer::EBitLen;
using NEibHelfer::ECalcType;

// Each test builds objects owned by objects_ and formats them. SetUp and TearDown reset the
// compile state, the line end and developer mode, so no test sees another's settings or global
// tables.
class RecordFormatterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LineEnd = "\n";
    Options.developerMode = false;
    ResetCompileState();
  }
  void TearDown() override {
    Options.developerMode = false;
    ResetCompileState();
  }

  // A new object of the table at position `index`.
  SOpObject* Add(int index, int kind, int bitLen, int calcType, const std::string& name = "") {
    // The unique_ptr keeps each object at a fixed address for the whole test. Objects point at one
    // another through gate, triggers and inputs.
    objects_.push_back(std::make_unique<SOpObject>());
    SOpObject* object = objects_.back().get();
    object->kind = kind;
    object->bitLen = EBitLen(bitLen);
    object->calcType = ECalcType(calcType);
    object->name = name;
    object->tableIndex = index;
    return object;
  }

  // An imported group address with its ESF attributes.
  SOpObject* AddImported(int index, const std::string& name, const std::string& address, int bitLen, int calcType) {
    // The name takes the quoted "name-address" form, e.g. "Licht" at "1/2/3" becomes
    // "\"Licht-1/2/3\"". The records print it that way, and the address-table and debug lines
    // reuse it.
    SOpObject* object = Add(index, KindGroupAddress, bitLen, calcType, "\"" + name + "-" + address + "\"");
    const std::vector<std::string>& columns = EsfColumns();
    // The attributes are keyed by the column names that EsfColumns returns. All imported addresses
    // share the main group Zentral and the middle group Licht.
    object->esfAttributes = {{columns[EsfMainGroup], "Zentral"},  {columns[EsfMiddleGroup], "Licht"},
                             {columns[EsfAddress], address},      {columns[EsfName], name},
                             {columns[EsfType], "EIS 1 (1 Bit)"}, {columns[EsfPriority], "Low"}};
    return object;
  }

  static SOpObject* WithValue(SOpObject* object, const std::string& valueText) {
    object->valueText = valueText;
    return object;
  }

  static SOpObject* WithExpression(SOpObject* object, const std::string& exprText) {
    object->exprText = exprText;
    return object;
  }

  // Controller-file mode with index 0 and no seen set or type map. Every test that uses this
  // helper formats one record on its own.
  std::string Record(const SOpObject* object) { return FormatObjectRecord(object, ProgramRecord, 0, nullptr, nullptr); }

  std::vector<std::unique_ptr<SOpObject>> objects_;
};

// --- Controller-file records ----------------------------------------------------------

struct SRecordCase {
  const char* what;
  std::function<SOpObject*()> make;
  std::string record;
};

TEST_F(RecordFormatterTest, ProgramRecordItems) {
  const std::string fifty(50, 'x');
  // 47 'a' are followed by the two bytes of ä at bytes 48 and 49, so the 51-byte text must be cut.
  // A cut after byte 48 would keep only the lead byte 0xC3, so 46 bytes are kept.
  const std::string umlautAtCut = std::string(47, 'a') + "\xC3\xA4" + "bc";  // 51 bytes, byte 48 is 0xC3
  const std::vector<SRecordCase> cases = {
      {"constant keeps a plain value", [this] { return WithValue(Add(1, KindConstant, 5, 2, "1000u16"), "1000"); },
       "\nNAM:1000u16\nTYP:0x0006\nLEN:0x0005\nCAL:0x0002\nDEF:1000"},
      {"other kind: value without suffix gives no item",
       [this]() {
         // A KindAdd object without a name takes its NAM from exprText. Its plain value "1000"
         // carries no type suffix and gives no DEF item.
         SOpObject* o = Add(1, KindAdd, 5, 2);
         o->exprText = "a+b";
         o->valueText = "1000";
         return o;
       },
       "\nNAM:a+b\nTYP:0x0017\nLEN:0x0005\nCAL:0x0002"},
      {"constant with a decimal point before the last two bytes keeps its text",
       [this] { return WithValue(Add(1, KindConstant, 7, 4, "c"), "1.25"); },
       "\nNAM:c\nTYP:0x0006\nLEN:0x0007\nCAL:0x0004\nDEF:1.25"},
      {"constant with an exponent keeps its whole text",
       [this] { return WithValue(Add(1, KindConstant, 7, 4, "1e-10"), "1e-10"); },
       "\nNAM:1e-10\nTYP:0x0006\nLEN:0x0007\nCAL:0x0004\nDEF:1e-10"},
      {"type suffix dropped", [this] { return WithValue(Add(1, KindVariable, 4, 2, "x"), "12u08"); },
       "\nNAM:x\nTYP:0x001a\nLEN:0x0004\nCAL:0x0002\nDEF:12"},
      {"short value unchanged", [this] { return WithValue(Add(1, KindVariable, 4, 2, "x"), "7"); },
       "\nNAM:x\nTYP:0x001a\nLEN:0x0004\nCAL:0x0002\nDEF:7"},
      {"real value", [this] { return WithValue(Add(1, KindVariable, 7, 4, "r"), "1.5f32"); },
       "\nNAM:r\nTYP:0x001a\nLEN:0x0007\nCAL:0x0004\nDEF:1.5"},
      {"real value with 20 significant digits", [this] { return WithValue(Add(1, KindVariable, 7, 4, "r"), "0.3f32"); },
       "\nNAM:r\nTYP:0x001a\nLEN:0x0007\nCAL:0x0004\nDEF:0.30000000000000000001"},
      {"14-byte string: literal, no length item",
       [this]() {
         // With length byte 11 and a string length of 3, the record has no CLN item. DEF holds the
         // text between the dollar signs.
         SOpObject* o = Add(1, KindConstant, 11, 6, "$abc$c14");
         o->valueText = "$abc$c14";
         o->stringLength = 3;
         return o;
       },
       "\nNAM:$abc$c14\nTYP:0x0006\nLEN:0x000b\nCAL:0x0006\nDEF:abc"},
      {"long string with its length",
       [this]() {
         // A string length of 20 is written as CLN 0x0015, which is the length plus one.
         SOpObject* o = Add(1, KindVariable, 12, 6, "$text$c1400");
         o->valueText = "$text$c1400";
         o->stringLength = 20;
         return o;
       },
       "\nNAM:$text$c1400\nTYP:0x001a\nLEN:0x000c\nCAL:0x0006\nCLN:0x0015\nDEF:text"},
      {"string name without dollar: all after its first byte",
       [this] { return WithValue(Add(1, KindVariable, 12, 6, "xabc"), "1c14"); },
       "\nNAM:xabc\nTYP:0x001a\nLEN:0x000c\nCAL:0x0006\nDEF:abc"},
      {"ping without value", [this] { return WithExpression(Add(1, 142, 1, 1), "ping(ip)"); },
       "\nNAM:ping(ip)\nTYP:0x008e\nLEN:0x0001\nCAL:0x0001\nDEF:255"},
      {"no value: fixed type, no name without expression", [this] { return Add(1, 100, 256, 0); },
       "\nTYP:0x0064\nLEN:0x0004\nCAL:0x0002"},
      {"unresolved type: default calculation type", [this] { return Add(1, KindVariable, 6, 0, "t"); },
       "\nNAM:t\nTYP:0x001a\nLEN:0x0006\nCAL:0x0007"},
      {"expression of 50 bytes whole", [this, fifty] { return WithExpression(Add(1, KindAdd, 4, 2), fifty); },
       "\nNAM:" + fifty + "\nTYP:0x0017\nLEN:0x0004\nCAL:0x0002"},
      {"expression of 51 bytes cut to 48", [this, fifty] { return WithExpression(Add(1, KindAdd, 4, 2), fifty + "y"); },
       "\nNAM:" + std::string(48, 'x') + "..\nTYP:0x0017\nLEN:0x0004\nCAL:0x0002"},
      {"cut never splits a two-byte character",
       [this, umlautAtCut] { return WithExpression(Add(1, KindAdd, 4, 2), umlautAtCut); },
       "\nNAM:" + std::string(46, 'a') + "..\nTYP:0x0017\nLEN:0x0004\nCAL:0x0002"},
      {"gate, triggers without passive consumers, inputs",
       [this]() {
         // The gate at index 10 gives GTE:0x000a. Of the three triggers, the one listed in
         // passiveConsumers is left out, so only 0x000b and 0xffff appear as DEP. Inputs follow as
         // INP in list order.
         SOpObject* o = Add(300, KindAdd, 5, 3);
         o->exprText = "a+b";
         o->gate = Add(10, KindIfThen, 1, 1);
         SOpObject* passive = Add(0x1234, KindIfThen, 1, 1);
         o->triggers = {Add(11, KindAnd, 1, 1), passive, Add(0xffff, KindNot, 1, 1)};
         o->passiveConsumers = {passive};
         o->inputs = {Add(2, KindVariable, 5, 3, "a"), Add(3, KindVariable, 5, 3, "b")};
         return o;
       },
       "\nNAM:a+b\nTYP:0x0017\nGTE:0x000a\nLEN:0x0005\nCAL:0x0003\nDEP:0x000b\nDEP:0xffff"
       "\nINP:0x0002\nINP:0x0003"},
      {"group address 1/2/3 read at start",
       [this]() {
         // DEF is the address number, zero-filled to five digits: 1*2048 + 2*256 + 3 = 2563. LEN
         // and CAL differ from the 1 and 1 given to Add. The input is not written, and initialRead
         // adds IRD:1.
         SOpObject* o = AddImported(1, "Licht", "1/2/3", 1, 1);
         o->initialRead = true;
         o->triggers = {Add(12, KindInput, 1, 1)};
         o->inputs = {Add(13, KindVariable, 1, 1, "ignored")};
         return o;
       },
       "\nNAM:\"Licht-1/2/3\"\nTYP:0x0033\nLEN:0x0005\nCAL:0x0002\nDEP:0x000c\nDEF:02563\nIRD:1"},
      {"bus telegram may take an input without value",
       [this]() {
         // The input has kind 100, bit length 256 and no value, yet this bus-telegram object
         // records it without error 28.
         SOpObject* o = Add(5, KindMessageOutput, 1, 1);
         o->inputs = {Add(4, 100, 256, 0)};
         return o;
       },
       "\nTYP:0x000f\nLEN:0x0001\nCAL:0x0001\nINP:0x0004"},
      {"untyped group address operand passes",
       [this]() {
         SOpObject* o = Add(5, KindNot, 1, 1);
         // The imported operand has calculation type 0 but raises no error 30, unlike an untyped
         // variable operand.
         o->inputs = {AddImported(4, "Tür", "0/0/1", 1, 0)};
         return o;
       },
       "\nTYP:0x001b\nLEN:0x0001\nCAL:0x0001\nINP:0x0004"},
  };
  for (const SRecordCase& test : cases) {
    SCOPED_TRACE(test.what);
    // Each case's object is built only inside its own trace, so a failure names the case.
    EXPECT_EQ(Record(test.make()), test.record);
  }
}

TEST_F(RecordFormatterTest, DeveloperModeNamesEveryObjectAndAddsItsExpression) {
  // In developer mode NAM is written even when it is empty. The expression follows TYP as an AUS
  // item.
  Options.developerMode = true;
  SOpObject* sum = Add(1, KindAdd, 4, 2, "+");
  sum->exprText = "a+b";
  EXPECT_EQ(Record(sum), "\nNAM:+\nTYP:0x0017\nAUS:a+b\nLEN:0x0004\nCAL:0x0002");
  SOpObject* unnamed = Add(2, KindAdd, 4, 2);
  EXPECT_EQ(Record(unnamed), "\nNAM:\nTYP:0x0017\nLEN:0x0004\nCAL:0x0002");
  // A group-address record has no expression item.
  SOpObject* address = WithExpression(AddImported(3, "Licht", "0/0/1", 1, 1), "Zentral.Licht.Licht");
  // DEF 00001 is 0*2048 + 0*256 + 1. The object's exprText is set, yet no AUS item appears.
  EXPECT_EQ(Record(address), "\nNAM:\"Licht-0/0/1\"\nTYP:0x0033\nLEN:0x0005\nCAL:0x0002\nDEF:00001");
}

// --- The cut of long names ---------------------------------------------------------------

// Whole UTF-8 characters only: every lead byte followed by all its continuation bytes.
bool IsValidUtf8(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    // The width comes from the lead byte: below 0x80 one byte, 0xC0 to 0xDF two, 0xE0 to 0xEF
    // three, 0xF0 and up four. A byte from 0x80 to 0xBF cannot start a character and gives width
    // 0, which counts as invalid.
    const std::size_t width = lead < 0x80 ? 1 : lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 0;
    if (width == 0 || i + width > text.size()) return false;
    for (std::size_t k = 1; k < width; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xc0) != 0x80) return false;
    i += width;
  }
  return true;
}

TEST(ShortenedExpressionTest, NeverSplitsACharacterOfOneToFourBytes) {
  const std::string characters[] = {"y", "\xC3\xA4", "\xE2\x82\xAC", "\xF0\x9F\x92\xA1"};  // y, ä, €, a bulb
  for (const std::string& character : characters) {
    // The text is at least 40 + 1 + 10 = 51 bytes long, so it is always cut. Moving the character
    // from offset 40 to 52 places it before, across and after the cut.
    for (std::size_t offset = 40; offset <= 52; ++offset) {
      const std::string text = std::string(offset, 'a') + character + std::string(10, 'b');
      SCOPED_TRACE("width " + std::to_string(character.size()) + " at offset " + std::to_string(offset));
      const std::string name = ShortenedExpression(text);
      ASSERT_GE(name.size(), 2u);
      EXPECT_EQ(name.substr(name.size() - 2), "..");
      const std::string kept = name.substr(0, name.size() - 2);
      EXPECT_LE(kept.size(), 48u);
      // Whatever the width or offset, the kept part stays between 45 and 48 bytes, is a prefix of
      // the text and holds only whole characters.
      EXPECT_GE(kept.size(), 45u);
      EXPECT_EQ(text.compare(0, kept.size(), kept), 0) << "not a prefix";
      EXPECT_TRUE(IsValidUtf8(kept));
    }
  }
}

struct SCutCase {
  const char* what;
  std::string text;
  std::size_t kept;  // bytes before ".."
};

TEST(ShortenedExpressionTest, WhereTheCutFalls) {
  const std::string umlaut = "\xC3\xA4";
  const std::string euro = "\xE2\x82\xAC";
  // Byte positions below count from 1. Pure ASCII keeps 48 bytes. Where byte 48 is not ASCII, 46
  // are kept whenever byte 46 ends a character: 47 'a' then ä, or 46 'a' then ä. Otherwise the
  // longest whole-character prefix of at most 48 is kept. Thus 45 'a' plus two ä keeps 47, 45 'a'
  // plus € keeps 48, and 45 'a' plus a four-byte character keeps 45. The 0xB0 bytes are not UTF-8,
  // yet they still give 46.
  const SCutCase cases[] = {
      {"50 bytes stay whole", std::string(50, 'a'), 50},
      {"ASCII at the cut: 48", std::string(60, 'a'), 48},
      // Names of files written so far stay as they were: 46 whenever that is a boundary.
      {"two-byte character starting at byte 48", std::string(47, 'a') + umlaut + "bc", 46},
      {"two-byte character ending at byte 48", std::string(46, 'a') + umlaut + "bcd", 46},
      {"two two-byte characters across the cut", std::string(45, 'a') + umlaut + umlaut + "bc", 47},
      {"three-byte character ending at byte 48", std::string(45, 'a') + euro + "bcd", 48},
      {"three-byte character across the cut", std::string(46, 'a') + euro + "bcd", 46},
      {"four-byte character across the cut", std::string(45, 'a') + "\xF0\x9F\x92\xA1" + "bcd", 45},
      {"Latin-1 bytes keep the old cut", std::string(40, 'a') + std::string(15, '\xB0'), 46},
  };
  for (const SCutCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = ShortenedExpression(c.text);
    // Texts of at most 50 bytes come back unchanged, without "..".
    if (c.text.size() <= 50) {
      EXPECT_EQ(name, c.text);
    } else {
      EXPECT_EQ(name, c.text.substr(0, c.kept) + "..");
    }
  }
}

// --- Errors of the controller-file record ------------------------------------------------

// The console report of an application error: the message, then " EC:" and its number.
// The death tests read the console on the error stream.
std::string ReportPattern(const std::string& message, int number) {
  // The result is matched as a regular expression, so callers must escape special characters in
  // the message, as with \\+ and \\. below.
  return "!! Anwendungsfehler !!\n  " + message + "\n EC:" + std::to_string(number) + "\n";
}

TEST_F(RecordFormatterTest, ApplicationErrorMessagesOfTheRecord) {
  SOpObject* sum = Add(1, KindAdd, 4, 2);
  sum->exprText = "a+f";
  // The input of kind 100 has no value. The message names the expression and, after "<=", the
  // input's name.
  sum->inputs = {Add(2, 100, 256, 0, "f")};
  EXPECT_EXIT(
      {
        std::cout.rdbuf(std::cerr.rdbuf());
        Record(sum);
      },
      ::testing::ExitedWithCode(28), ReportPattern("Funktion oder Ausdruck hat keinen Rückgabewert: a\\+f <=f", 28));

  SOpObject* product = Add(3, KindMultiply, 4, 2);
  product->exprText = "x*2";
  // The input variable has calculation type 0. The message asks for the type and names the
  // expression on a second line.
  product->inputs = {Add(4, KindVariable, 4, 0, "x")};
  EXPECT_EXIT(
      {
        std::cout.rdbuf(std::cerr.rdbuf());
        Record(product);
      },
      ::testing::ExitedWithCode(30),
      ReportPattern("Datentyp konnte nicht ermittelt werden\\. Bitte ergänzen\\.\n  in x\\*2", 30));
}

TEST_F(RecordFormatterTest, InputWithoutValueWinsOverUntypedInput) {
  SOpObject* sum = Add(1, KindAdd, 4, 2);
  sum->inputs = {Add(2, KindVariable, 4, 0, "x"), Add(3, 100, 256, 0, "f")};
  // Neither input is wrong in the other's way, and the untyped one comes first. Exit code 28 shows
  // that the missing value is still what gets reported.
  EXPECT_EXIT(Record(sum), ::testing::ExitedWithCode(28), "");
}


TEST_F(RecordFormatterTest, InputWithoutValueIsError28) {
  SOpObject* sum = Add(1, KindAdd, 4, 2);
  sum->exprText = "a+f()";
  sum->inputs = {Add(2, 100, 256, 0, "f()")};
  EXPECT_EXIT(Record(sum), ::testing::ExitedWithCode(28), "");
}

TEST_F(RecordFormatterTest, UntypedOperandIsError30) {
  SOpObject* sum = Add(1, KindAdd, 4, 2);
  sum->inputs = {Add(2, KindVariable, 4, 0, "x")};
  // An untyped operand ends the run with code 30 even when the object has no expression text.
  EXPECT_EXIT(Record(sum), ::testing::ExitedWithCode(30), "");
  // A string constant's own record does not check its operands.
  SOpObject* text = Add(3, KindAdd, 11, 6, "$a$c14");
  text->inputs = {Add(4, KindVariable, 4, 0, "x")};
  // With calculation type 6 the operand is not checked. Having no exprText, this KindAdd object
  // prints no NAM item despite its name.
  EXPECT_EQ(Record(text), "\nTYP:0x0017\nLEN:0x000b\nCAL:0x0006\nINP:0x0004");
}

TEST_F(RecordFormatterTest, InternalErrorsOfTheRecord) {
  SOpObject* gated = Add(1, KindAdd, 4, 2);
  // The gate comes from NewObject and is never given a table number, so the record cannot refer to
  // it and ends with code 102.
  gated->gate = NewObject();  // never numbered
  EXPECT_EXIT(Record(gated), ::testing::ExitedWithCode(102), "");
  gated->gate = nullptr;

  SOpObject* triggering = Add(2, KindAdd, 4, 2);
  // A local object outside the table. Used as a trigger or as an input, it gives the same code 102
  // as the gate.
  SOpObject stray;
  triggering->triggers = {&stray};
  EXPECT_EXIT(Record(triggering), ::testing::ExitedWithCode(102), "");
  SOpObject* reading = Add(3, KindAdd, 4, 2);
  reading->inputs = {&stray};
  EXPECT_EXIT(Record(reading), ::testing::ExitedWithCode(102), "");

  // KindUnset and kind 0 both end the run with code 117.
  EXPECT_EXIT(Record(Add(4, KindUnset, 4, 2)), ::testing::ExitedWithCode(117), "");
  EXPECT_EXIT(Record(Add(5, 0, 4, 2)), ::testing::ExitedWithCode(117), "");

  SOpObject* text = Add(6, KindConstant, 11, 6, "$");
  text->valueText = "$";
  // A string value made of a lone dollar sign ends the run with code 129.
  EXPECT_EXIT(Record(text), ::testing::ExitedWithCode(129), "");

  SOpObject* real = Add(7, KindVariable, 7, 4, "r");
  real->valueText = "abcf32";
  // A real value whose text before the suffix is not a number ends the run with code 118.
  EXPECT_EXIT(Record(real), ::testing::ExitedWithCode(118), "");
}

// --- Address-table lines ---------------------------------------------------------------

TEST_F(RecordFormatterTest, AddressTableLineHasTenFields) {
  std::unordered_set<int> seen;
  SOpObject* address = AddImported(1, "Licht Flur", "2/1/10", 5, 4);
  // The ten fields are the quoted name, two fields that follow from bit length and type, main
  // group, middle group, name, an empty field, and the three address parts.
  EXPECT_EQ(FormatObjectRecord(address, AddressTableLine, 0, &seen, nullptr),
            "\"Licht Flur-2/1/10\"\t16\tf\tZentral\tLicht\tLicht Flur\t\t2\t1\t10");
  // The address is recorded in seen as its number: 2*2048 + 1*256 + 10 = 4362.
  EXPECT_EQ(seen, std::unordered_set<int>{2 * 2048 + 256 + 10});
}

TEST_F(RecordFormatterTest, AddressTableLineTakesTheProgramsReadType) {
  std::unordered_set<int> seen;
  SOpObject* address = AddImported(1, "Wert", "31/7/255", 5, 0);
  SOpObject* input = Add(2, KindInput, 7, 3);
  // The input registered under the input("name-address") key supplies the type fields of the line,
  // since the address itself has type 0.
  VariableMap["input(\"Wert-31/7/255\")"] = input;
  // The digits follow the input; the bit length behind the type name stays the address's.
  EXPECT_EQ(FormatObjectRecord(address, AddressTableLine, 0, &seen, nullptr),
            "\"Wert-31/7/255\"\t32\ts\tZentral\tLicht\tWert\t\t31\t7\t255");
  // Looking up the input adds no entry to VariableMap.
  EXPECT_EQ(VariableMap.size(), 1u);
}

TEST_F(RecordFormatterTest, AddressTableLineWithoutAttributes) {
  std::unordered_set<int> seen;
  SOpObject* address = Add(1, KindGroupAddress, 0, 2, "\"0/0/1\"");
  // Without ESF attributes, the fields show XX and Unknown, the group and name fields stay empty,
  // and the address parts come from the name.
  EXPECT_EQ(FormatObjectRecord(address, AddressTableLine, 0, &seen, nullptr),
            "\"0/0/1\"\tXX\tUnknown\t\t\t\t\t0\t0\t1");
}

TEST_F(RecordFormatterTest, AddressWrittenTwiceInOneTableIsError103) {
  std::unordered_set<int> seen;
  FormatObjectRecord(AddImported(1, "A", "1/0/0", 1, 1), AddressTableLine, 0, &seen, nullptr);
  SOpObject* again = AddImported(2, "B", "1/0/0", 1, 1);
  // The number already sits in this seen set, so the second address ends the run with code 103.
  EXPECT_EXIT(FormatObjectRecord(again, AddressTableLine, 1, &seen, nullptr), ::testing::ExitedWithCode(103), "");
  std::unordered_set<int> otherTable;
  // The same address in a fresh set gives a line, so duplicates are checked only within one table.
  EXPECT_FALSE(FormatObjectRecord(again, AddressTableLine, 1, &otherTable, nullptr).empty());
}

// --- Debug and event-log lines ----------------------------------------------------------

TEST_F(RecordFormatterTest, DebugAndEventLogLines) {
  SOpObject* address = AddImported(1, "Licht", "1/0/0", 1, 1);
  SOpObject* input = Add(2, KindInput, 1, 1, "input");
  input->inputs = {address};
  SOpObject* addressInput = Add(3, KindInput, 1, 1, "address");
  addressInput->inputs = {address};
  SOpObject* comobject = Add(4, KindVariable, 1, 1, "lampe");
  comobject->exprText = "lampe = 0b01";
  struct SDebugCase {
    const SOpObject* object;
    int index;
    std::string debug;
    std::string eventLog;
  } cases[] = {
      {comobject, 300, "lampe\t0x012c\n", "012c\tlampe = 0b01\n"},
      {Add(5, KindVariable, 1, 1, "$x"), 5, "", ""},
      {Add(6, KindVariable, 1, 1, "comobject"), 6, "", ""},
      {input, 10, "\"Licht-1/0/0\"\t0x000a\n", ""},
      {addressInput, 11, "", ""},
      {address, 1, "", "0001\tZentral.Licht.Licht\n"},
  };
  // Set after the array is built. The array holds the pointer, so the loop still sees this text.
  address->exprText = "Zentral.Licht.Licht";
  for (const SDebugCase& test : cases) {
    SCOPED_TRACE(test.object->name);
    // Debug lines give a name, a tab and the index in hex. Names starting with "$", "comobject",
    // and inputs named "address" give none. An input that reads a group address prints the
    // address's name.
    EXPECT_EQ(FormatObjectRecord(test.object, DebugTableLine, test.index, nullptr, nullptr), test.debug);
    // Event-log lines give Hex4 of the index, a tab and exprText. Here only the comobject and the
    // group address produce one.
    EXPECT_EQ(FormatObjectRecord(test.object, EventLogLine, test.index, nullptr, nullptr), test.eventLog);
  }
  // Mode 5 matches none of the modes and gives an empty text.
  EXPECT_EQ(FormatObjectRecord(comobject, static_cast<EObjectRecordMode>(5), 0, nullptr, nullptr), "");
}

// --- Assignment entries -------------------------------------------------------------------

TEST_F(RecordFormatterTest, AssignmentEntry) {
  std::unordered_set<int> seen;
  std::map<int, int> types;
  SOpObject* input = Add(2, KindInput, 5, 4);
  input->inputs = {AddImported(1, "Temp", "1/2/3", 5, 4)};
  // The entry key is 1*2048 + 2*256 + 3 = 2563. The entry gives the quoted name, then bit length
  // and calculation type in hex.
  EXPECT_EQ(FormatObjectRecord(input, AssignmentTableLine, 2, &seen, &types),
            "2563 { {\"Temp-1/2/3\"} \t0x0005 \t0x0004 } ");
  // The type map records the bit length of each address number, which is what a later use with
  // another length is checked against.
  EXPECT_EQ(types, (std::map<int, int>{{2563, 5}}));
  // Formatting the group-address object itself gives no entry; entries come only from the input
  // objects that read it.
  EXPECT_EQ(FormatObjectRecord(input->inputs[0], AssignmentTableLine, 1, &seen, &types), "");
}

// One address number read with two bit lengths, once by its imported name and once
// by its plain number, is ambiguous whichever use comes first.
TEST_F(RecordFormatterTest, OneAddressNumberWithTwoBitLengthsIsError104InEitherOrder) {
  for (const bool importedFirst : {true, false}) {
    SCOPED_TRACE(importedFirst ? "imported first" : "plain number first");
    std::unordered_set<int> seen;
    std::map<int, int> types;
    SOpObject* imported = Add(1, KindInput, 1, 1);
    imported->inputs = {AddImported(2, "Licht", "1/0/0", 1, 1)};
    SOpObject* plain = Add(3, KindInput, 4, 2);
    plain->inputs = {Add(4, KindGroupAddress, 4, 2, "\"1/0/0\"")};
    SOpObject* first = importedFirst ? imported : plain;
    SOpObject* second = importedFirst ? plain : imported;
    // The first use puts the number and its bit length into seen and types. The second, with
    // another bit length, ends the run with code 104, and the message names the second use's
    // address.
    FormatObjectRecord(first, AssignmentTableLine, 0, &seen, &types);
    const std::string name = importedFirst ? "\"1/0/0\"" : "\"Licht-1/0/0\"";
    EXPECT_EXIT(
        {
          std::cout.rdbuf(std::cerr.rdbuf());
          FormatObjectRecord(second, AssignmentTableLine, 1, &seen, &types);
        },
        ::testing::ExitedWithCode(104), ReportPattern("Datentyp der Gruppenadresse ist nicht eindeutig\\+: " + name, 104));
  }
}

// Both uses of one number with the same bit length are two entries; the entry shows
// the plain number, without the flag that keeps the keys apart.
TEST_F(RecordFormatterTest, OneAddressNumberWithOneBitLengthGivesTwoEntries) {
  std::unordered_set<int> seen;
  std::map<int, int> types;
  SOpObject* plain = Add(1, KindInput, 1, 1);
  plain->inputs = {Add(2, KindGroupAddress, 1, 1, "\"1/0/0\"")};
  SOpObject* imported = Add(3, KindInput, 1, 1);
  imported->inputs = {AddImported(4, "Licht", "1/0/0", 1, 1)};
  // Both entries print 2048 with the same type.
  EXPECT_EQ(FormatObjectRecord(plain, AssignmentTableLine, 0, &seen, &types), "2048 { {\"1/0/0\"} \t0x0001 \t0x0001 } ");
  EXPECT_EQ(FormatObjectRecord(imported, AssignmentTableLine, 1, &seen, &types),
            "2048 { {\"Licht-1/0/0\"} \t0x0001 \t0x0001 } ");
  // The two uses stay apart in seen because one key carries 0x10000 on top of the number.
  EXPECT_EQ(seen, (std::unordered_set<int>{2048 + 0x10000, 2048}));
}

// An address call watched by an event function is an input object that reads a
// variable, not a group address: it has no entry, however often it occurs.
TEST_F(RecordFormatterTest, InputOfNoGroupAddressHasNoEntry) {
  std::unordered_set<int> seen;
  std::map<int, int> types;
  SOpObject* variable = Add(1, KindVariable, 1, 1, "x");
  for (int index : {2, 3}) {
    SOpObject* watched = Add(index, KindInput, 1, 1, "address");
    // This input reads a plain variable, so each call gives no entry.
    watched->inputs = {variable};
    EXPECT_EQ(FormatObjectRecord(watched, AssignmentTableLine, index, &seen, &types), "");
  }
  EXPECT_TRUE(seen.empty());
  // Neither set is touched, so any number of such inputs passes.
  EXPECT_TRUE(types.empty());
}

TEST_F(RecordFormatterTest, AddressReadByTwoInputsIsError103) {
  std::unordered_set<int> seen;
  std::map<int, int> types;
  SOpObject* address = AddImported(1, "Licht", "1/0/0", 1, 1);
  SOpObject* first = Add(2, KindInput, 1, 1);
  first->inputs = {address};
  SOpObject* second = Add(3, KindInput, 1, 1);
  second->inputs = {address};
  // The first input records address 2048. The second input reading the same address ends the run
  // with code 103, and the message names the address.
  FormatObjectRecord(first, AssignmentTableLine, 2, &seen, &types);
  EXPECT_EXIT(
      {
        std::cout.rdbuf(std::cerr.rdbuf());
        FormatObjectRecord(second, AssignmentTableLine, 3, &seen, &types);
      },
      ::testing::ExitedWithCode(103), ReportPattern("Gruppenadresse wurde doppelt definiert:\"Licht-1/0/0\"", 103));
}

TEST(Hex4Test, ZeroFilledLowerCase) {
  // At least four lower-case hex digits are written, zero-filled. Larger numbers get more digits,
  // e.g. 0x12345.
  EXPECT_EQ(Hex4(5), "0005");
  EXPECT_EQ(Hex4(300), "012c");
  EXPECT_EQ(Hex4(0x12345), "12345");
  EXPECT_EQ(Hex4(0), "0000");
  EXPECT_EQ(Hex4(-1), "ffffffff");  // the bits of the number, as the C library writes them
}

}  // namespace
