/*
 * Checks ReadInitGaSection, which reads the [InitGA] section of a split program, where each entry
 * is a quoted address name optionally followed by a type key. The first address object carrying
 * the name is marked for an initial read. The last type given for that name goes to the first
 * object reading the address, the one FindAddressReader returns. The result is 1 when entries were
 * read and 2 when none were. Unknown names, bad types and types clashing with the reader end the
 * run with their own code and text, which the death tests read back from the console file.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codegen/object_table.h"
#include "diagnostics/message_catalog.h"
#include "driver/initga.h"
#include "initga_modbus_support.h"
#include "program/sections.h"

namespace {

using Lines = std::vector<std::string>;
using NEibHelfer::EBitLen;
using NEibHelfer::ECalcType;

const std::string Flur = "\"Licht Flur-1/0/0\"";
const std::string Bad = "\"Bad-1/0/1\"";

class InitGaTest : public ObjectTableReaderTest {
 protected:
  // An address as the ESF import makes it, and the object the program reads it through.
  SOpObject* AddAddress(const std::string& name) { return Add(51, name, "Zentral.Licht." + name); }
  // Every reader has the same name; it is found through the address inside its expression text,
  // not by name.
  SOpObject* AddReader(const std::string& name) { return Add(14, "input", "input(" + name + ")"); }

  static void SplitProgram(const Lines& entries) { ObjectTableReaderTest::SplitProgram("InitGA", entries); }
};

void ExpectType(const SOpObject* object, EBitLen bitLen, ECalcType calcType) {
  EXPECT_EQ(object->bitLen, bitLen);
  EXPECT_EQ(object->calcType, calcType);
}

TEST_F(InitGaTest, NameAloneMarksTheAddressAndTypesNothing) {
  SOpObject* address = AddAddress(Flur);
  SOpObject* reader = AddReader(Flur);
  SOpObject* other = AddAddress(Bad);
  // Leading blanks and tabs and the comment are skipped. An entry without a type only sets the
  // read flag, so the reader keeps type 0 and both fixed flags stay false.
  SplitProgram({"// start values", "  \t" + Flur});
  EXPECT_EQ(ReadInitGaSection(objects), 1);
  EXPECT_TRUE(address->initialRead);
  EXPECT_FALSE(other->initialRead);
  EXPECT_FALSE(reader->initialRead);
  ExpectType(reader, EBitLen(0), ECalcType(0));
  EXPECT_FALSE(reader->bitLenFixed);
  EXPECT_FALSE(reader->calcTypeFixed);
}

TEST_F(InitGaTest, WithoutEntriesTheResultIs2) {
  SplitProgram({});
  EXPECT_EQ(ReadInitGaSection(objects), 2);
  // Blank lines and both comment forms count as no entries, and a program without the section
  // gives 2 as well.
  SplitProgram({"", "// nothing to read", "/* none */"});
  EXPECT_EQ(ReadInitGaSection(objects), 2);
  ClearSectionTables();
  SplitSections({"[Vanto]", "a = 1"});
  EXPECT_EQ(ReadInitGaSection(objects), 2);
}

TEST_F(InitGaTest, OnlyTheFirstGroupAddressOfTheNameIsMarked) {
  SOpObject* variable = Add(26, Flur, "");  // same name, but no group address
  SOpObject* first = AddAddress(Flur);
  SOpObject* second = AddAddress(Flur);
  // The repeated entry still marks only the first address object of the name, passing over the
  // earlier object that carries the name without being an address.
  SplitProgram({Flur, Flur});
  EXPECT_EQ(ReadInitGaSection(objects), 1);
  EXPECT_FALSE(variable->initialRead);
  EXPECT_TRUE(first->initialRead);
  EXPECT_FALSE(second->initialRead);
}

// The objects are indexed once for all names: still only the first address of
// a name is marked and only the first reader of an address takes the type.
TEST_F(InitGaTest, OnlyTheFirstAddressAndTheFirstReaderOfANameAreUsed) {
  SOpObject* firstReader = AddReader(Flur);
  SOpObject* firstAddress = AddAddress(Flur);
  SOpObject* otherAddress = AddAddress(Bad);
  SOpObject* secondAddress = AddAddress(Flur);
  SOpObject* secondReader = AddReader(Flur);
  SOpObject* otherReader = AddReader(Bad);
  // Entries reach their objects whatever their order in the table. Bad is typed before Flur, and
  // the second address and second reader of Flur stay untouched.
  SplitProgram({Bad + " s16", Flur + " u08"});
  EXPECT_EQ(ReadInitGaSection(objects), 1);
  EXPECT_TRUE(firstAddress->initialRead);
  EXPECT_FALSE(secondAddress->initialRead);
  EXPECT_TRUE(otherAddress->initialRead);
  ExpectType(firstReader, NEibHelfer::BitLen8Bit, NEibHelfer::CalcUnsigned);
  ExpectType(secondReader, EBitLen(0), ECalcType(0));
  EXPECT_FALSE(secondReader->bitLenFixed);
  ExpectType(otherReader, NEibHelfer::BitLen16Bit, NEibHelfer::CalcSigned);
}

struct STypeCase {
  Lines entries;
  EBitLen bitLen;
  ECalcType calcType;
};

TEST_F(InitGaTest, TheLastTypeOfANameGoesToItsReader) {
  // Type keys are read case-insensitively after blanks or tabs, and % alone counts as u08. Of
  // several entries for a name, the last typed one wins. A later entry without a type keeps the
  // earlier type.
  const STypeCase cases[] = {
      {{Flur + " u08"}, NEibHelfer::BitLen8Bit, NEibHelfer::CalcUnsigned},
      {{Flur + "\t \tU08"}, NEibHelfer::BitLen8Bit, NEibHelfer::CalcUnsigned},
      {{Flur + "%"}, NEibHelfer::BitLen8Bit, NEibHelfer::CalcUnsigned},
      {{Flur + " u08", Flur + " f16"}, NEibHelfer::BitLen16Bit, NEibHelfer::CalcFloat},
      {{Flur + " s32", Flur}, NEibHelfer::BitLen32Bit, NEibHelfer::CalcSigned},
      // A key of the type ranges that no type parser reads: nothing to apply.
      {{Flur + " phy"}, EBitLen(0), ECalcType(0)},
  };
  for (const STypeCase& test : cases) {
    SCOPED_TRACE(test.entries.back());
    ClearObjects();
    SOpObject* address = AddAddress(Flur);
    SOpObject* reader = AddReader(Flur);
    SplitProgram(test.entries);
    EXPECT_EQ(ReadInitGaSection(objects), 1);
    EXPECT_TRUE(address->initialRead);
    ExpectType(reader, test.bitLen, test.calcType);
    // A fixed flag is set exactly when a value was applied, so the phy case leaves both flags
    // false.
    EXPECT_EQ(reader->bitLenFixed, test.bitLen != 0);
    EXPECT_EQ(reader->calcTypeFixed, test.calcType != 0);
  }
}

TEST_F(InitGaTest, AnAddressTheProgramDoesNotReadKeepsItsType) {
  SOpObject* address = AddAddress(Flur);
  address->bitLen = NEibHelfer::BitLen1Bit;
  // With no reader of the address the type has nowhere to go, and the address object itself is not
  // retyped.
  SplitProgram({Flur + " f32"});
  EXPECT_EQ(ReadInitGaSection(objects), 1);
  EXPECT_TRUE(address->initialRead);
  EXPECT_EQ(address->bitLen, NEibHelfer::BitLen1Bit);
}

struct SErrorCase {
  const char* what;
  Lines entries;
  int code;
  std::string message;
};

TEST_F(InitGaTest, ErrorsEndTheRunWithTheirNumberAndText) {
  const std::string unknown = "\n  Sektion [InitGA] enthält unbekannte Eib-Adresse: >";
  // Of several unknown names, the one first in byte order is reported: \"A-3/0/1\" sorts before
  // Flur and \"Z-3/0/0\". Type messages show the name joined to the lowercased type text without
  // the blanks between them.
  const SErrorCase cases[] = {
      {"name without quotes", {"Licht Flur-1/0/0 u08"}, 86, unknown + "Licht Flur-1/0/0 u08<"},
      {"unclosed quote", {"  \"Licht Flur-1/0/0"}, 86, unknown + "  \"Licht Flur-1/0/0<"},
      {"name no object carries", {"\"Keller-2/0/0\""}, 86, unknown + "\"Keller-2/0/0\"<"},
      {"first unknown name in byte order", {"\"Z-3/0/0\"", Flur, "\"A-3/0/1\""}, 86, unknown + "\"A-3/0/1\"<"},
      {"a comment is no type name", {Flur + " u08 // comment"}, 18,
       "[InitGA] : Ungültiger Datentypin >" + Flur + "u08 // comment<"},
      {"type shown in lower case", {Flur + " F3"}, 18, "[InitGA] : Ungültiger Datentypin >" + Flur + "f3<"},
      // All known names are typed before an unknown one is reported, though it sorts first.
      {"type error before unknown name", {"\"A-3/0/1\"", Flur + " x99"}, 18,
       "[InitGA] : Ungültiger Datentypin >" + Flur + "x99<"},
      {"bit length the reader already has", {Flur + " u16"}, 12,
       "[InitGA] : Falscher Datentypin >" + Flur + "u16<"},
      {"settled calculation type", {Flur + " s08"}, 12,
       "[InitGA] : Falscher Datentyp oder nicht konstant in >" + Flur + "s08<"},
  };
  for (const SErrorCase& test : cases) {
    SCOPED_TRACE(test.what);
    ClearObjects();
    AddAddress(Flur);
    SOpObject* reader = AddReader(Flur);
    // The reader already holds an 8-bit unsigned type with a fixed calculation type. u16 therefore
    // clashes with its bit length (code 12, first text), and s08 with its calculation type (code
    // 12, second text).
    reader->bitLen = NEibHelfer::BitLen8Bit;
    reader->calcType = NEibHelfer::CalcUnsigned;
    reader->calcTypeFixed = true;
    SplitProgram(test.entries);
    // The console is redirected inside the child, so only the failing run's output reaches the
    // file the parent reads after the child ends.
    EXPECT_EXIT(
        {
          CaptureConsole();
          ReadInitGaSection(objects);
        },
        ::testing::ExitedWithCode(test.code), "");
    EXPECT_EQ(Console(), ApplicationErrorText(test.code, test.message));
  }
}

TEST_F(InitGaTest, UnknownAddressInEnglish) {
  SplitProgram({"\"Keller-2/0/0\""});
  // The language is switched inside the child, so the parent and later tests keep the German
  // texts.
  EXPECT_EXIT(
      {
        CaptureConsole();
        SelectLanguage("usa");
        ReadInitGaSection(objects);
      },
      ::testing::ExitedWithCode(86), "");
  EXPECT_EQ(Console(),
            "\n \n!! User Error !!\n  \n  section [InitGA] contains unkown Eib-address: >\"Keller-2/0/0\"<\n EC:86\n"
            "\n VantoComp ended with an error\n");
}

// This test runs without the fixture, and the table holds pointers to stack objects. The address
// itself, whose expression text is just the name, is no reader. Of the two readers, the first in
// table order is returned.
TEST(AddressReaderTest, FindsTheFirstObjectReadingTheAddress) {
  SOpObject address, first, second;
  address.exprText = Flur;
  first.exprText = "input(" + Flur + ")";
  second.exprText = first.exprText;
  const ObjectTable objects = {&address, &first, &second};
  EXPECT_EQ(FindAddressReader(objects, Flur), &first);
  EXPECT_EQ(FindAddressReader(objects, Bad), nullptr);
}

}  // namespace
