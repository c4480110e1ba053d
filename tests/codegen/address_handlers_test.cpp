// Group addresses in expressions: read through one input object per address as a
// value, linked directly where the caller needs the address itself.
#include <string>

#include "codegen/compile_line_support.h"
#include "codegen_fixture.h"
#include "diagnostics/exceptions.h"

namespace {

const char ImportedName[] = "\"Licht Flur-1/0/7\"";

// A table as the ESF import leaves it: one imported 1-bit address, and its
// definition line compiled in the import's phase, which makes its input object.
class AddressTest : public CodeGeneratorTest {
 protected:
  // SetUp builds the table in a fixed order. Object zero comes first, so the address lands at #1
  // and the input object that the definition line makes lands at #2, as the dumps expect. The
  // definition line only makes that input object while the phase is PhaseImport, so the phase is
  // switched back to PhaseProgram only after that line.
  void SetUp() override {
    CodeGeneratorTest::SetUp();
    CompileContext.phase = PhaseImport;
    // Object zero takes position 0; no dump lists it, and the numbered objects start at #1.
    DeclareVariable(AppendObjectZero(table), "0");
    address = table[static_cast<std::size_t>(AppendNewObject(table))];
    address->kind = KindGroupAddress;
    address->name = ImportedName;
    address->exprText = "Zentral.Licht.Licht Flur";
    address->bitLen = NEibHelfer::BitLen1Bit;
    address->calcType = NEibHelfer::CalcBit;
    // The width and the calculation type are fixed, so the tests expect a suffix of any other
    // width (u08) to fail with error 12, while b01 is accepted.
    address->bitLenFixed = address->calcTypeFixed = true;
    // Lines find the address by its quoted name in this map; a quoted name missing from it fails
    // with syntax error 15.
    ImportedAddressMap[ImportedName] = address;
    CompileLineForTest(table, std::string("$x_1=") + ImportedName);
    CompileContext.phase = PhaseProgram;
    // Counts object zero, the address and its input object, so tests can state how many objects a
    // later line adds, for example importedSize + 1 for a single new variable.
    importedSize = table.size();
  }

  // ErrorOf returns the id of the expected error type, or 0 when the line compiles; any other
  // exception type passes through and fails the test.
  template <typename Error>
  int ErrorOf(const std::string& line) {
    try {
      CompileLineForTest(table, line);
    } catch (const Error& error) {
      return error.id;
    }
    return 0;
  }

  // Points into the table; scene tests compare the inputs they get against it.
  SOpObject* address = nullptr;
  std::size_t importedSize = 0;
};

TEST_F(AddressTest, ImportLineMakesTheInputObjectOfTheAddress) {
  EXPECT_EQ(DumpObjects(table),
            "#1 51 \"Licht Flur-1/0/7\" 'Zentral.Licht.Licht Flur' b01\n"
            "#2 14 input 'input(\"Licht Flur-1/0/7\")' b01 in:1\n");
  EXPECT_EQ(VariableMap.at("input(\"Licht Flur-1/0/7\")"), table[2]);
}

TEST_F(AddressTest, ImportedAddressAsValueLinksItsInputObject) {
  EXPECT_EQ(CompileLineForTest(table, std::string("lampe=") + ImportedName), "lampe=\"Licht Flur-1/0/7\"");
  ASSERT_EQ(table.size(), importedSize + 1);  // only the variable lampe
  EXPECT_EQ(DumpObjects(table),
            "#1 51 \"Licht Flur-1/0/7\" 'Zentral.Licht.Licht Flur' b01\n"
            "#2 14 input 'input(\"Licht Flur-1/0/7\")' b01 in:1 tr:3\n"
            "#3 26 lampe 'lampe=\"Licht Flur-1/0/7\"' in:2\n");
}

TEST_F(AddressTest, UnknownQuotedNameIsRefused) {
  EXPECT_EQ(ErrorOf<NMeldungen::CSyntaxError>("x=\"Licht Bad-1/0/3\""), 15);
  EXPECT_EQ(ErrorOf<NMeldungen::CSyntaxError>("x=\"Licht Bad-1/0/3\"b01"), 15);
}

TEST_F(AddressTest, OneBitAddressWrittenWithAnotherWidthIsRefused) {
  EXPECT_EQ(ErrorOf<NMeldungen::CRuntimeError>(std::string("x=") + ImportedName + "u08"), 12);
}

TEST_F(AddressTest, SuffixOfTheAddressOwnTypeIsAccepted) {
  EXPECT_EQ(CompileLineForTest(table, std::string("x=") + ImportedName + "b01"), "x=\"Licht Flur-1/0/7\"b01");
  EXPECT_EQ(table.size(), importedSize + 1);
}

TEST_F(AddressTest, SuffixThatIsNoTypeIsRefused) {
  EXPECT_EQ(ErrorOf<NMeldungen::CSyntaxError>("x='1/2/3'u12"), 18);
}

TEST_F(AddressTest, TypedLiteralUsedTwiceMakesOneInputAndOneAddress) {
  CompileLineForTest(table, "x='1/2/3'u08");
  CompileLineForTest(table, "y='1/2/3'u08+1");
  // The dump starts at importedSize, so it lists only the new objects. The second line reuses
  // input #4, whose triggers become 3,7, instead of making another input and address.
  EXPECT_EQ(DumpObjects(table, importedSize),
            "#3 26 x 'x='1/2/3'u08' in:4\n"
            "#4 14 input 'input('1/2/3'u08)' u08 in:5 tr:3,7\n"
            "#5 51 '1/2/3'u08 ''1/2/3'u08' u08\n"
            "#6 26 y 'y='1/2/3'u08+1' in:7\n"
            "#7 23 + ''1/2/3'u08+1' in:4,8 tr:6\n"
            "#8 6 1 '' u08 tr:7\n");
}

// The typed literal in another type is another address.
TEST_F(AddressTest, TypedLiteralInAnotherTypeIsAnotherAddress) {
  CompileLineForTest(table, "x='1/2/3'u08");
  CompileLineForTest(table, "y='1/2/3'b01");
  // Each line adds three objects (its variable, an input and an address), so the two types give
  // six.
  EXPECT_EQ(table.size(), importedSize + 6);
  EXPECT_NE(ImportedAddressMap.at("'1/2/3'u08"), ImportedAddressMap.at("'1/2/3'b01"));
}

// The address a bus function writes is the address itself, and it re-evaluates
// the call; the value is a read like any other.
TEST_F(AddressTest, AddressArgumentLinksTheAddressItself) {
  // Unlike a value read, write takes the address #1 itself as its input, and the address triggers
  // the call (tr:4); input #2 stays unlinked.
  CompileLineForTest(table, std::string("x=write(") + ImportedName + ",y)");
  EXPECT_EQ(DumpObjects(table),
            "#1 51 \"Licht Flur-1/0/7\" 'Zentral.Licht.Licht Flur' b01 tr:4\n"
            "#2 14 input 'input(\"Licht Flur-1/0/7\")' b01 in:1\n"
            "#3 26 x 'x=write(\"Licht Flur-1/0/7\",y)' in:4\n"
            "#4 46 write 'write(\"Licht Flur-1/0/7\",y)' in:1,5 tr:3,6\n"
            "#5 26 y ''\n"
            "#6 15 write(\"Licht Flur-1/0/7\",y)--MsgOut '' in:4\n");
}

TEST_F(AddressTest, UnknownAddressArgumentIsRefused) {
  EXPECT_EQ(ErrorOf<NMeldungen::CSyntaxError>("x=write(\"Licht Bad-1/0/3\",1)"), 15);
  EXPECT_EQ(ErrorOf<NMeldungen::CSyntaxError>("x=write(\"Licht Bad-1/0/3\"b01,1)"), 15);
}

TEST_F(AddressTest, TypedLiteralAsAddressArgumentIsMadeOnFirstUse) {
  CompileLineForTest(table, "x=write('1/2/3'b01,1)");
  // No address was imported for this literal, so the write call makes and registers one.
  const SOpObject* made = ImportedAddressMap.at("'1/2/3'b01");
  EXPECT_EQ(made->kind, KindGroupAddress);
  EXPECT_EQ(made->bitLen, NEibHelfer::BitLen1Bit);
  EXPECT_EQ(table[importedSize + 1]->inputs.front(), made);
}

TEST_F(AddressTest, AddressArgumentOfAnotherTypeIsRefused) {
  EXPECT_EQ(ErrorOf<NMeldungen::CRuntimeError>(std::string("x=read(") + ImportedName + "u08)"), 12);
}

// A scene takes each address with the code of its bit length as a u08 constant.
TEST_F(AddressTest, SceneArgumentAddsTheBitLengthCode) {
  CompileLineForTest(table, std::string("x=scene(") + ImportedName + ")");
  const SOpObject* scene = table[importedSize + 1];
  ASSERT_EQ(scene->inputs.size(), 2u);
  EXPECT_EQ(scene->inputs[0], address);
  EXPECT_EQ(scene->inputs[1]->kind, KindConstant);
  EXPECT_EQ(scene->inputs[1]->name, "1");
  // The bit-length code of a 1-bit address is the constant "1", typed u08.
  EXPECT_EQ(TypeSuffix(SDataType{scene->inputs[1]->bitLen, scene->inputs[1]->calcType}), "u08");
}

// The death test uses no fixture, so it resets the generator itself. An unknown scene address ends
// the process with code 9 instead of throwing error 15.
TEST(AddressSceneDeathTest, UnknownSceneAddressEndsTheRunWith9) {
  ObjectTable table;
  ResetCodeGeneratorForTest(table, PhaseProgram);
  EXPECT_EXIT(CompileLineForTest(table, "x=scene(\"Licht Bad-1/0/3\")"), ::testing::ExitedWithCode(9), "");
}

}  // namespace
