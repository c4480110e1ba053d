/*
 * Checks ReadModBusTcpSection, which turns each [ModBusTCP] entry into eight values appended to
 * Configuration.modBusTcp. These are the IP address, three byte values, a floating point value,
 * the group address as a tab-prefixed hexadecimal number, and two values that follow its type. A
 * value may be a literal or a name that IsDefinedVariableOfType finds in the variable map of the
 * expected type. The type comes from the first object reading the address, and otherwise from the
 * key written after the address. Bad values end the run with a code and a text that the parent
 * reads back from the console file.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "codegen/object_table.h"
#include "diagnostics/message_catalog.h"
#include "driver/modbus.h"
#include "initga_modbus_support.h"
#include "program/configuration.h"
#include "program/sections.h"

namespace {

using Lines = std::vector<std::string>;
using NEibHelfer::BitLen16Bit;
using NEibHelfer::BitLen32Bit;
using NEibHelfer::BitLen8Bit;
using NEibHelfer::CalcFloat;
using NEibHelfer::CalcSigned;
using NEibHelfer::CalcUnsigned;

const std::string Flur = "\"Licht Flur-1/0/0\"";

class ModBusTest : public ObjectTableReaderTest {
 protected:
  // Reads a [ModBusTCP] section of these entries; gives what it appended.
  Lines Read(const Lines& entries) {
    SplitProgram("ModBusTCP", entries);
    // The list is cleared first so that the returned list holds only what this read appended.
    Configuration.modBusTcp.clear();
    EXPECT_EQ(ReadModBusTcpSection(objects), 1);
    return Configuration.modBusTcp;
  }

  // The console text of reading `entries`, which must end the run with `code`.
  std::string ReadUntilExit(const Lines& entries, int code, bool english = false) {
    // Read runs in the child, where its own EXPECT_EQ is never reached once the entry ends the
    // run.
    EXPECT_EXIT(
        {
          CaptureConsole();
          if (english) SelectLanguage("usa");
          Read(entries);
        },
        ::testing::ExitedWithCode(code), "");
    return Console();
  }
};

TEST_F(ModBusTest, ALiteralLineGivesEightValues) {
  // 1/2/3 becomes 1 × 2048 + 2 × 256 + 3 = 0x0a03. With no reading object, the u08 key gives the
  // last two values, 2 and 4.
  EXPECT_EQ(Read({"192.168.0.10:1:3:40:1.5:\"1/2/3\"u08"}),
            (Lines{"192.168.0.10", "1", "3", "40", "1.5", "\t0x0a03", "2", "4"}));
}

TEST_F(ModBusTest, SeparatorsMixAndTheSeventhValueIsNotLookedAt) {
  EXPECT_EQ(Read({"// two devices", " 010.0.0.255 , 7u08 ;0#255 : -1.5e3f32 ; \"31/7/255\"F16 ; not looked at",
                  "1.2.3.4::,5;;6:7:.5:\"0/0/0\"b01"}),
            (Lines{"010.0.0.255", "7u08", "0", "255", "-1.5e3f32", "\t0xffff", "4", "5",  //
                   "1.2.3.4", "5", "6", "7", ".5", "\t0x0000", "1", "1"}));
}

TEST_F(ModBusTest, MissingSectionAppendsNothing) {
  // The program has no [ModBusTCP] header at all, yet the result is still 1 and the list is left
  // as it was.
  SplitSections({"[Vanto]", "a = 1"});
  Configuration.modBusTcp = {"kept"};
  EXPECT_EQ(ReadModBusTcpSection(objects), 1);
  EXPECT_EQ(Configuration.modBusTcp, Lines{"kept"});
}

TEST_F(ModBusTest, DefinedVariablesGiveTheirConstants) {
  VariableValues32["plc"] = "3232235530";  // 192.168.0.10
  VariableValuesU08["unit"] = "17";
  VariableValuesFloat["factor"] = "0.25";
  // Each name is looked up in the map its position expects. The IP is read from the 32-bit map and
  // returned in dotted form, the bytes come from the 8-bit map, and the fifth value comes from the
  // float map.
  EXPECT_EQ(Read({"plc:unit:unit:unit:factor:\"1/2/3\"u08"}),
            (Lines{"192.168.0.10", "17", "17", "17", "0.25", "\t0x0a03", "2", "4"}));
}

TEST_F(ModBusTest, TheReadingObjectGivesTheAddressType) {
  // The reader's expression text wraps the same token the entry uses.
  SOpObject* reader = Add(14, "input", "input(\"1/2/3\"u08)");
  reader->calcType = CalcSigned;
  reader->bitLen = BitLen16Bit;
  // The reader's 16-bit signed type replaces the u08 in the entry, turning the last two values
  // into 3 and 5.
  EXPECT_EQ(Read({"1.2.3.4:1:2:3:4:\"1/2/3\"u08"}).back(), "5");
  EXPECT_EQ(Configuration.modBusTcp[6], "3");
}

TEST_F(ModBusTest, OnlyTheFirstReadingObjectGivesTheType) {
  // A second reading object must not add two more values: every later item of the
  // controller file would shift.
  SOpObject* first = Add(14, "input", "input(\"1/2/3\"u08)");
  first->calcType = CalcSigned;
  first->bitLen = BitLen16Bit;
  SOpObject* second = Add(14, "input", first->exprText);
  second->calcType = CalcFloat;
  second->bitLen = BitLen32Bit;
  // Only the first reader's 16-bit signed type shows, and the second reader's float type changes
  // nothing.
  EXPECT_EQ(Read({"1.2.3.4:1:2:3:4:\"1/2/3\"u08"}), (Lines{"1.2.3.4", "1", "2", "3", "4", "\t0x0a03", "3", "5"}));
}

TEST_F(ModBusTest, ValuesGoBehindThoseAlreadyThere) {
  // Read is bypassed here because it clears the list, which would hide that new values go after
  // the existing ones.
  SplitProgram("ModBusTCP", {"1.2.3.4:1:2:3:4:\"1/2/3\"u08"});
  Configuration.modBusTcp = {"kept"};
  EXPECT_EQ(ReadModBusTcpSection(objects), 1);
  EXPECT_EQ(Configuration.modBusTcp, (Lines{"kept", "1.2.3.4", "1", "2", "3", "4", "\t0x0a03", "2", "4"}));
}

TEST_F(ModBusTest, AGroupAddressObjectGivesTheNumber) {
  // Found by its expression text, as a program writes it.
  Add(51, "'4/5/6'", "'4/5/6'");
  SOpObject* reader = Add(14, "input", "input('4/5/6')");
  reader->calcType = CalcUnsigned;
  reader->bitLen = BitLen8Bit;
  // 4 × 2048 + 5 × 256 + 6 gives 0x2506. The reader's 8-bit unsigned type gives 2 and 4, the same
  // as a u08 key would.
  EXPECT_EQ(Read({"1.2.3.4:1:2:3:4:'4/5/6'"}), (Lines{"1.2.3.4", "1", "2", "3", "4", "\t0x2506", "2", "4"}));

  // An imported address, found by its quoted name.
  SOpObject* imported = Add(51, Flur, "Zentral.Licht.Licht Flur");
  // The number comes from the Adresse attribute: 1/0/0 gives 1 × 2048 = 0x0800, and the f32 key
  // gives 4 and 7.
  imported->esfAttributes["Adresse"] = "1/0/0";
  EXPECT_EQ(Read({"1.2.3.4:1:2:3:4:" + Flur + "f32"}), (Lines{"1.2.3.4", "1", "2", "3", "4", "\t0x0800", "4", "7"}));
}

TEST_F(ModBusTest, ValuesTheLineDoesNotHoldEndTheRun) {
  // The first five values are checked in order, each with its own code: 108 for the IP, 109 for
  // the bytes and 110 for the float. An IP needs exactly four blank-free parts of 0..255. A byte
  // rejects anything above 255, a sign, U08 in upper case and a blank. A float rejects F32 and a
  // bare exponent. A float beyond the f32 range is reported as too large with code 16.
  const std::string ip = "IP Adresse in der Syntax NNN.NNN.NNN.NNN (NNN=0..255) oder als definierte Variable erwartet";
  const std::string byte = "Wertvorgabe 0..255[u08] oder definierte Variable erwartet";
  const std::string real = "Wertvorgabe Fliesskommazahl[f32] oder definierte Variable erwartet";
  const std::string rest = ":1:2:3:4:\"1/2/3\"u08";
  const struct {
    std::string line;
    int code;
    std::string message;
  } cases[] = {
      {"192.168.0.256" + rest, 108, ip + " >192.168.0.256< in [ModBusTCP]"},
      {"192.168. 0.10" + rest, 108, ip + " >192.168. 0.10< in [ModBusTCP]"},
      {"1.2.3.4.:1:2:3:4:x", 108, ip + " >1.2.3.4.< in [ModBusTCP]"},
      {"1.2.3:1:2:3:4:x", 108, ip + " >1.2.3< in [ModBusTCP]"},
      {"1.2.3.4:256:2:3:4:x", 109, byte + " >256< in [ModBusTCP]"},
      {"1.2.3.4:1:7U08:3:4:x", 109, byte + " >7U08< in [ModBusTCP]"},
      {"1.2.3.4:1:2: :4:x", 109, byte + " >< in [ModBusTCP]"},
      {"1.2.3.4:1:2:-3:4:x", 109, byte + " >-3< in [ModBusTCP]"},
      {"1.2.3.4:1:2:3:1.5F32:x", 110, real + " >1.5F32< in [ModBusTCP]"},
      {"1.2.3.4:1:2:3:e5:x", 110, real + " >e5< in [ModBusTCP]"},
      {"1.2.3.4:1:2:3:1e39f32:x", 16,
       "[ModBusTCP] : Vorgabewert zu groß für gegebenen Datentyp [-3.40282e+38:3.40282e+38] in >1e39f32<"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.line);
    EXPECT_EQ(ReadUntilExit({test.line}, test.code), ApplicationErrorText(test.code, test.message));
  }
}

TEST_F(ModBusTest, GroupAddressErrorsEndTheRun) {
  const std::string head = "1.2.3.4:1:2:3:4:";
  const std::string expected = "\n  Eib-Adresse erwartet: >";
  const std::string malformed = "EIB-Adresse fehlerhaft in  >";
  const std::string badType = "EIB-Adresse mit fehlerhaftem Datentyp in  >";
  const std::string tooShort = "EIB-Adresse zu kurz für Adresse und Datentyp >";
  // Code 111 means the token is not a double-quoted address followed by a readable key. Code 112
  // covers a malformed address, a middle group above 7, a main group above 31, extra text or a
  // name, and a key that names no type. Code 147 is a quoted address with nothing after it.
  const struct {
    std::string token;
    int code;
    std::string message;
  } cases[] = {
      {"1/2/3u08", 111, expected + head + "1/2/3u08<"},
      {"\"1/2/3\"u-8", 111, expected + head + "\"1/2/3\"u-8<"},
      {"'1/2/3'u08", 111, expected + head + "'1/2/3'u08<"},
      {"\"1/2/3", 111, expected + head + "\"1/2/3<"},
      {"\"10//2/\"u08", 112, malformed + "\"10//2/\"u08< in [ModBusTCP]"},
      // The form is checked first, then the number, then the type.
      {"\"10/20\"x08", 112, malformed + "\"10/20\"x08< in [ModBusTCP]"},
      {"\"1/2/3\"x08", 112, badType + "\"1/2/3\"x08< in [ModBusTCP]"},
      {"\"1/2/3\"phy", 0, ""},  // a type name without a type: appended as 0 and 0
      {"\"1/2/3/x\"phy", 0, ""},  // pieces after the third are not looked at
      {"\"1/8/3\"u08", 112, malformed + "\"1/8/3\"u08< in [ModBusTCP]"},
      {"\"32/0/0\"u08", 112, malformed + "\"32/0/0\"u08< in [ModBusTCP]"},
      {"\"1/2/3x\"u08", 112, malformed + "\"1/2/3x\"u08< in [ModBusTCP]"},
      {"\"Foo-1/2/3\"u08", 112, malformed + "\"Foo-1/2/3\"u08< in [ModBusTCP]"},
      // Too short for an address and a type: the entry's fault, reported with it.
      {"'1/2/3'", 147, tooShort + "'1/2/3'< in [ModBusTCP]: >" + head + "'1/2/3'<"},
      {"\"1/2/3\"", 147, tooShort + "\"1/2/3\"< in [ModBusTCP]: >" + head + "\"1/2/3\"<"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.token);
    // Accepted tokens are read without a death test and compared with all eight values.
    if (test.code == 0) {
      EXPECT_EQ(Read({head + test.token}), (Lines{"1.2.3.4", "1", "2", "3", "4", "\t0x0a03", "0", "0"}));
      continue;
    }
    EXPECT_EQ(ReadUntilExit({head + test.token}, test.code), ApplicationErrorText(test.code, test.message));
  }
}

TEST_F(ModBusTest, ALineWithoutItsGroupAddressEndsTheRun) {
  // Without a sixth value, the whole line is shown as the missing address.
  EXPECT_EQ(ReadUntilExit({"1.2.3.4:1:2:3:4"}, 111),
            ApplicationErrorText(111, "\n  Eib-Adresse erwartet: >1.2.3.4:1:2:3:4<"));
  // Values that are there are read first.
  EXPECT_EQ(ReadUntilExit({"1.2.3.4:1:2:300"}, 109),
            ApplicationErrorText(109, "Wertvorgabe 0..255[u08] oder definierte Variable erwartet >300< in [ModBusTCP]"));
}

TEST_F(ModBusTest, DefinedVariablesWithoutAUsableValueEndTheRun) {
  // A defined name must hold a usable value. An empty value, 2^32 for an IP, 300 for a byte or a
  // non-number for a float ends the run with the same code a literal would.
  VariableValues32["noip"] = "";
  VariableValues32["big"] = "4294967296";
  VariableValuesU08["unset"] = "";
  VariableValuesU08["large"] = "300";
  VariableValuesFloat["word"] = "abc";
  VariableValuesFloat["huge"] = "-1e39";
  const std::string tail = ":\"1/2/3\"u08";
  const struct {
    std::string line;
    int code;
  } cases[] = {
      {"noip:1:2:3:4" + tail, 108}, {"big:1:2:3:4" + tail, 108},     {"1.2.3.4:unset:2:3:4" + tail, 109},
      {"1.2.3.4:large:2:3:4" + tail, 109}, {"1.2.3.4:1:2:3:word" + tail, 110},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.line);
    ReadUntilExit({test.line}, test.code);
  }
  // -1e39 is read as a number but lies below the f32 range, so the run ends with code 17 and the
  // too-small text.
  EXPECT_EQ(ReadUntilExit({"1.2.3.4:1:2:3:huge" + tail}, 17),
            ApplicationErrorText(
                17, "[ModBusTCP] : Vorgabewert zu klein für gegebenen Datentyp [-3.40282e+38:3.40282e+38] in >huge<"));
}

TEST_F(ModBusTest, ErrorTextsInEnglish) {
  // Only the text changes with the language; the codes stay the same.
  EXPECT_EQ(ReadUntilExit({"1.2.3.4:1:2:3:4:1/2/3"}, 111, true),
            "\n \n!! User Error !!\n  \n  EIB address expected: >1.2.3.4:1:2:3:4:1/2/3<\n EC:111\n"
            "\n VantoComp ended with an error\n");
  EXPECT_NE(ReadUntilExit({"1.2.3.4:1:2:3:4:\"1/2/3\"x08"}, 112, true).find("  EibAdress Datatype is unkown  >"),
            std::string::npos);
}

TEST_F(ModBusTest, DefinedVariableLookupChoosesTheMapByType) {
  // The same name sits in all four maps to show which map each type reads. 8 bits reads only for
  // unsigned. 16 and 32 bits read for signed and unsigned. Float reads the float map at 16 or 32
  // bits, and 24 bits, bit and text read no map.
  VariableValuesU08["x"] = "8";
  VariableValues16["x"] = "16";
  VariableValues32["x"] = "32";
  VariableValuesFloat["x"] = "1.5";
  const struct {
    NEibHelfer::ECalcType calcType;
    NEibHelfer::EBitLen bitLen;
    const char* value;  // nullptr: not defined
  } cases[] = {
      {CalcUnsigned, BitLen8Bit, "8"},
      {CalcSigned, BitLen8Bit, nullptr},
      {CalcUnsigned, BitLen16Bit, "16"},
      {CalcSigned, BitLen16Bit, "16"},
      {CalcUnsigned, BitLen32Bit, "32"},
      {CalcSigned, BitLen32Bit, "32"},
      {CalcUnsigned, NEibHelfer::BitLen24Bit, nullptr},
      {CalcFloat, BitLen32Bit, "1.5"},
      {CalcFloat, BitLen16Bit, "1.5"},
      {NEibHelfer::CalcBit, NEibHelfer::BitLen1Bit, nullptr},
      {NEibHelfer::CalcText, NEibHelfer::BitLen14Byte, nullptr},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(std::to_string(test.calcType) + "/" + std::to_string(test.bitLen));
    // A miss leaves the output string as it was.
    std::string value = "unchanged";
    EXPECT_EQ(IsDefinedVariableOfType("x", value, test.calcType, test.bitLen), test.value != nullptr);
    EXPECT_EQ(value, test.value ? test.value : "unchanged");
  }
  std::string value = "unchanged";
  EXPECT_FALSE(IsDefinedVariableOfType("X", value, CalcUnsigned, BitLen8Bit));  // case matters
  EXPECT_EQ(value, "unchanged");
}

TEST_F(ModBusTest, NoVariableOfTheTypeAtAllIsNoError) {
  // A name found in no map is a plain false result, not an error that ends the run.
  std::string value = "unchanged";
  EXPECT_FALSE(IsDefinedVariableOfType("plc", value, CalcUnsigned, BitLen32Bit));
  EXPECT_EQ(value, "unchanged");
}

}  // namespace
