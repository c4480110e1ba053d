// The object record, object 0, MarkInitialRead, CheckConstantType and the
// group-address number.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "codegen/object_table.h"
#include "diagnostics/exceptions.h"

namespace {

using namespace NEibHelfer;

constexpr SDataType U08{BitLen8Bit, CalcUnsigned};
constexpr SDataType U16{BitLen16Bit, CalcUnsigned};
constexpr SDataType S08{BitLen8Bit, CalcSigned};
constexpr SDataType Bits8{BitLen8Bit, CalcNone};    // bit length only
constexpr SDataType Unsigned{BitLenNone, CalcUnsigned};  // calculation type only

TEST(ObjectTable, ObjectZeroIsTheFixedConstantZero) {
  ObjectTable objects;
  SOpObject* zero = AppendObjectZero(objects);
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_EQ(objects[0], zero);
  EXPECT_EQ(zero->kind, KindConstant);
  EXPECT_EQ(zero->name, "0");
  EXPECT_EQ(zero->bitLen, BitLen8Bit);
  EXPECT_EQ(zero->calcType, CalcBit);
  EXPECT_TRUE(zero->bitLenFixed);
  EXPECT_TRUE(zero->calcTypeFixed);
  ClearObjectPool();
}

// A pool object with only its kind and name set; every other field keeps its default.
SOpObject* MakeObject(int kind, const std::string& name) {
  SOpObject* object = NewObject();
  object->kind = kind;
  object->name = name;
  return object;
}

// Marking needs both the group-address kind and a whole name that matches with its letter case;
// the return value and initialRead agree in every case.
TEST(MarkInitialRead, MarksOnlyAGroupAddressOfTheExactName) {
  struct SCase {
    int kind;
    const char* objectName;
    const char* searched;
    bool marked;
  };
  const std::vector<SCase> cases = {
      {KindGroupAddress, "Licht", "Licht", true},
      {KindGroupAddress, "Licht", "licht", false},
      {KindGroupAddress, "Licht", "Licht2", false},
      {KindGroupAddress, "Licht2", "Licht", false},
      {KindVariable, "Licht", "Licht", false},
      {KindInput, "Licht", "Licht", false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::string(c.objectName) + " / " + c.searched);
    SOpObject* object = MakeObject(c.kind, c.objectName);
    EXPECT_EQ(MarkInitialRead(object, c.searched), c.marked);
    EXPECT_EQ(object->initialRead, c.marked);
  }
}

// find_if stops at the first object that MarkInitialRead accepts: the variable of the same name is
// refused, the first group address is marked, and the second is never examined.
TEST(MarkInitialRead, SearchMarksOnlyTheFirstOfTwoEqualNames) {
  ObjectTable objects = {MakeObject(KindVariable, "\"Licht-1/2/3\""),
                         MakeObject(KindGroupAddress, "\"Licht-1/2/3\""),
                         MakeObject(KindGroupAddress, "\"Licht-1/2/3\"")};
  const std::string name = "\"Licht-1/2/3\"";
  auto found = std::find_if(objects.begin(), objects.end(),
                            [&](SOpObject* object) { return MarkInitialRead(object, name); });
  EXPECT_EQ(found - objects.begin(), 1);
  EXPECT_FALSE(objects[0]->initialRead);
  EXPECT_TRUE(objects[1]->initialRead);
  EXPECT_FALSE(objects[2]->initialRead);
  ClearObjectPool();
}

struct STypeCase {
  const char* what;
  int kind;
  SDataType type;       // the object's type before
  bool bitLenFixed;     // before
  bool calcTypeFixed;   // before
  // The type handed to CheckConstantType.
  SDataType applied;
  // after
  bool appliedAny;     // the result
  SDataType result;     // the object's type afterwards
  int error;            // 0: none
  const char* message;  // text of the error
};

// As traced by the rows: Bits8 with only its bit length fixed takes Unsigned and becomes U08; an
// unsettled U08 takes S08 by replacing its calculation type; a settled input object refused S08
// gets the "nicht konstant" text, while a constant gets the plain one.
TEST(CheckConstantType, TableOfObjectAndAppliedTypes) {
  const char* wrong = "Falscher Datentyp";
  const char* notConstant = "Falscher Datentyp oder nicht konstant ";
  const std::vector<STypeCase> cases = {
      {"untyped takes both", KindVariable, NoType, false, false, U08, true, U08, 0, ""},
      {"nothing to apply", KindVariable, U16, true, true, NoType, false, U16, 0, ""},
      {"same type again", KindVariable, U08, true, true, U08, true, U08, 0, ""},
      {"bit length only", KindVariable, NoType, false, false, Bits8, true, Bits8, 0, ""},
      {"calc type only", KindVariable, Bits8, true, false, Unsigned, true, U08, 0, ""},
      {"other bit length, unsettled", KindVariable, U16, false, false, U08, false, U16, 12,
       wrong},
      {"other bit length, settled", KindGroupAddress, U16, true, true, Bits8, false, U16, 12,
       wrong},
      {"other calc type, unsettled", KindVariable, U08, false, false, S08, true, S08, 0, ""},
      {"other calc type, settled", KindInput, U08, true, true, S08, false, U08, 12,
       notConstant},
      {"constant, other calc type", KindConstant, U08, true, true, S08, false, U08, 12, wrong},
      {"constant, unsettled other calc", KindConstant, U08, false, false, S08, false, U08, 12,
       wrong},
      {"constant, bit length only", KindConstant, U08, true, true, Bits8, true, U08, 0, ""},
      {"constant, untyped takes type", KindConstant, NoType, false, false, Bits8, true, Bits8,
       0, ""},
      {"constant without calc type", KindConstant, Bits8, true, false, U08, false, Bits8, 12,
       wrong},
  };
  for (const STypeCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row works on a fresh object, so no fixed flag carries over from the row before.
    SOpObject object;
    object.kind = c.kind;
    object.bitLen = c.type.bitLen;
    object.calcType = c.type.calcType;
    object.bitLenFixed = c.bitLenFixed;
    object.calcTypeFixed = c.calcTypeFixed;
    bool result = false;
    int error = 0;
    std::string message;
    try {
      result = CheckConstantType(&object, c.applied);
    } catch (const NMeldungen::CRuntimeError& e) {
      error = e.id;
      message = e.message;
    }
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(message, c.message);
    // The type and flags are checked only when no error was thrown.
    if (c.error == 0) {
      EXPECT_EQ(result, c.appliedAny);
      EXPECT_EQ(object.bitLen, c.result.bitLen);
      EXPECT_EQ(object.calcType, c.result.calcType);
      // Each part that the applied type carries ends up fixed.
      EXPECT_TRUE(object.bitLenFixed || c.applied.bitLen == 0);
      EXPECT_TRUE(object.calcTypeFixed || c.applied.calcType == 0);
      // typeFixed must equal the two part flags combined.
      EXPECT_EQ(object.typeFixed, object.bitLenFixed && object.calcTypeFixed);
    }
  }
}

// A group address as the import makes it, or as a program names it in quotes.
SOpObject ImportedAddress(const std::string& address) {
  // Kind 51, with the address in quotes behind "N-" and in the esfAttributes entry "Adresse".
  SOpObject object;
  object.kind = 51;
  object.name = "\"N-" + address + "\"";
  object.esfAttributes["Adresse"] = address;
  return object;
}

// Only a name, with no imported attribute.
SOpObject WrittenAddress(const std::string& name) {
  SOpObject object;
  object.kind = 51;
  object.name = name;
  return object;
}

// The expected numbers fit main times 2048 plus middle times 256 plus sub: 1/2/3 gives 2048 + 512
// + 3 = 2563, and 31/7/255 gives 63488 + 1792 + 255 = 65535.
TEST(GroupAddressNumberTest, ComputesTheSixteenBitNumber) {
  const struct {
    std::string address;
    int number;
  } cases[] = {
      {"1/2/3", 2563}, {"31/7/255", 65535}, {"0/0/0", 0},     {"1//2/3", 2563},
      {"1/2/3/9", 2563}, {" 1/+2/3x", 2563}, {"1/2/abc", 2560},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.address);
    const SOpObject object = ImportedAddress(test.address);
    EXPECT_EQ(GroupAddressNumber(&object), test.number);
  }
  const SOpObject written = WrittenAddress("\"1/2/3\"");
  // The address written in quotes as the name is read directly.
  EXPECT_EQ(GroupAddressNumber(&written), 2563);
  SOpObject variable = WrittenAddress("\"1/2/3\"");
  variable.kind = 26;
  // The same name on an object of kind 26 gives 65536, one past the largest address number.
  EXPECT_EQ(GroupAddressNumber(&variable), 65536);
}

TEST(GroupAddressNumberTest, MissingOrOutOfRangePartsEndTheRunWith9) {
  // A missing part, an empty text, a middle part over 7, a main part over 31, a sub part over 255,
  // negative parts and a main part too large to read each end the run with 9.
  for (const char* address : {"1/2", "", "1/8/0", "32/0/0", "0/0/256", "-1/0/0", "0/-1/0", "99999999999/0/0"}) {
    SCOPED_TRACE(address);
    const SOpObject object = ImportedAddress(address);
    EXPECT_EXIT(
        {
          std::cout.rdbuf(std::cerr.rdbuf());
          GroupAddressNumber(&object);
        },
        ::testing::ExitedWithCode(9),
        ::testing::HasSubstr("EIB-Adresse fehlerhaft importiert oder falsche ETS3 Version:>" + object.name +
                             "<\nID:9\n"));
  }
  const SOpObject written = WrittenAddress("\"1/8/0\"");
  // A written name out of range ends with 9 too.
  EXPECT_EXIT(GroupAddressNumber(&written), ::testing::ExitedWithCode(9), "");
}

TEST(GroupAddressNumberTest, TooShortWrittenNameIsAnInternalError) {
  // The name is just the two quotes with nothing between them, and it ends with 114.
  const SOpObject written = WrittenAddress("\"\"");
  EXPECT_EXIT(GroupAddressNumber(&written), ::testing::ExitedWithCode(114), "");
}

}  // namespace
