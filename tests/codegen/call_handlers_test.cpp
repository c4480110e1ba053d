// Calls of built-in functions: name resolution, the checks before the call
// object exists, the argument path with its contexts and constant positions, the
// message output of bus telegrams and the alias of address(...).
#include <string>

#include "codegen/compile_driver.h"
#include "codegen/compile_line_support.h"
#include "codegen/macro_calls.h"
#include "codegen_fixture.h"
#include "diagnostics/exceptions.h"
#include "language/predefined.h"

namespace {

class CallTest : public CodeGeneratorTest {
 protected:
  // The number and message of the diagnostic that compiling the line throws,
  // 0 when it throws none.
  int ErrorOf(const std::string& line) { return CompileErrorOf(table, line, message); }
  std::string message;
};

TEST_F(CallTest, NameIsLowerCasedInObjectAndText) {
  EXPECT_EQ(CompileLineForTest(table, "x=MAX(a,b)"), "x=max(a,b)");
  EXPECT_EQ(DumpObjects(table),
            "#1 26 x 'x=max(a,b)' in:2\n"
            "#2 41 max 'max(a,b)' in:3,4 tr:1\n"
            "#3 26 a '' tr:2\n"
            "#4 26 b '' tr:2\n");
}

TEST_F(CallTest, NestedCallsNestTheirTexts) {
  EXPECT_EQ(CompileLineForTest(table, "x=Max(MIN(a,b),c)"), "x=max(min(a,b),c)");
}

TEST_F(CallTest, CallWithoutArgumentsHasNoInputs) {
  EXPECT_EQ(CompileLineForTest(table, "x=hour()"), "x=hour()");
  EXPECT_EQ(DumpObject(table, 2), "#2 119 hour 'hour()' tr:1");
}

struct SRefusedCall {
  const char* line;
  int error;
  const char* message;  // the message up to the contexts
};

class RefusedCallTest : public CallTest, public ::testing::WithParamInterface<SRefusedCall> {};

TEST_P(RefusedCallTest, IsRefused) {
  const SRefusedCall& c = GetParam();
  EXPECT_EQ(ErrorOf(c.line), c.error);
  EXPECT_EQ(message.compare(0, std::string(c.message).size(), c.message), 0) << message;
}

const SRefusedCall RefusedCalls[] = {
    {"x=sin(a,b)", 10, "Falsche Anzahl von Argumente von  in >sin< "},
    {"x=stringformat(a,b,c)", 10, "Falsche Anzahl von Argumente von "},
    {"x=foo(a)", 6, "Funktion unbekannt in >foo< "},
    // input is a built-in function, but not one that can be called.
    {"x=input(a)", 6, "Funktion unbekannt"},
    {"write('1/2/3'b01,1)", 106, "Funktion darf nur im then-Zweig stehen:  in >write< "},
    {"x = initga(\"L-1/1/1\")", 88, "Funktion hat keine Abhängigkeit und Rückgabewertinitga in >initga< "},
    {"x=write(1,2)", 18, "Ungültiger Datentyp in >write(1< "},
    {"x=pbutton(3,y)", 76, "Konstantes Argument erwartet: >y< in >pbutton(3,y< "},
};

INSTANTIATE_TEST_SUITE_P(Calls, RefusedCallTest, ::testing::ValuesIn(RefusedCalls));

TEST_F(CallTest, CallsThatAreNotCountedAcceptAnyNumber) {
  EXPECT_EQ(CompileLineForTest(table, "x=max(a,b,c,d)"), "x=max(a,b,c,d)");
}

// The call comes before its arguments, the message output after them; the
// arguments of a late function do not re-evaluate it.
TEST_F(CallTest, BusTelegramCallGetsItsMessageOutputLast) {
  EXPECT_EQ(CompileLineForTest(table, "x = write('1/2/3'b01, 1)"), "x=write('1/2/3'b01,1)");
  EXPECT_EQ(DumpObjects(table),
            "#1 26 x 'x=write('1/2/3'b01,1)' in:2\n"
            "#2 46 write 'write('1/2/3'b01,1)' in:3,4 tr:1,5\n"
            "#3 51 '1/2/3'b01 ''1/2/3'b01' b01 tr:2\n"
            "#4 6 1 '' u08\n"
            "#5 15 write('1/2/3'b01,1)--MsgOut '' in:2\n");
}

TEST_F(CallTest, AddressCallIsAnAliasOfItsArgument) {
  EXPECT_EQ(CompileLineForTest(table, "x=address(y)"), "x=address(y)");
  EXPECT_EQ(DumpObject(table, 2), "#2 65533 address 'address(y)' in:3 tr:1 a:3");
}

// Constant positions: a constant-valued variable is replaced by its constant.
TEST_F(CallTest, ConstantVariableAtConstantPositionGivesItsConstant) {
  CompileLineForTest(table, "x=5u08");
  CompileLineForTest(table, "z=pbutton(3,x)");
  const SOpObject* call = ImportedAddressMap.at("z")->inputs.front();
  ASSERT_EQ(call->kind, 98);
  ASSERT_EQ(call->inputs.size(), 2u);
  EXPECT_EQ(call->inputs[1], ImportedAddressMap.at("5u08"));
}

// Constants written with letters (typed, hexadecimal) are constants all the
// same; operator roots and plain numbers have no letter.
TEST_F(CallTest, ConstantFormsAtConstantPositionsAreAccepted) {
  EXPECT_EQ(ErrorOf("a=pbutton(5u08,1)"), 0);
  EXPECT_EQ(ErrorOf("b=pbutton(0x05,1)"), 0);
  EXPECT_EQ(ErrorOf("c=picture(0x01u08,p,1u08,q)"), 0);
  EXPECT_EQ(ErrorOf("d=pbutton(3,1+2)"), 0);
  EXPECT_EQ(ErrorOf("e=pbutton(3,y+1)"), 0);
}

// A call is linked once its kind is known: a function that runs without a gate
// takes none in a branch, any other takes the branch's gate.
TEST_F(CallTest, UngatedFunctionInABranchTakesNoGate) {
  DeclareVariable(AppendObjectZero(table), "0");
  const int branch = AppendNewObject(table);
  table[1]->kind = KindIfThen;
  SCompileArgs args;
  args.contextKind = KindIfThen;
  args.parentIndex = branch;
  args.gateIndex = branch;
  CompileLineWithArgs(table, "write('1/2/3'b01,1)", args);
  CompileLineWithArgs(table, "sendmail(a,b,c)", args);
  EXPECT_EQ(table[2]->name, "write");
  EXPECT_EQ(table[2]->gate, table[1]);
  const SOpObject* mail = table[6];
  EXPECT_EQ(mail->name, "sendmail");
  EXPECT_EQ(mail->gate, nullptr);
  EXPECT_EQ(DumpObject(table, 1), "#1 25  '' tr:2");
}

// Comments around an argument do not change its form or its constant-ness.
TEST_F(CallTest, CommentsAroundAnArgumentAreNotItsForm) {
  EXPECT_EQ(ErrorOf("x=write(/*Flur*/ '1/2/3'b01, 1)"), 0);
  EXPECT_EQ(ErrorOf("y=pbutton(/*Knopf*/ 5u08, 1)"), 0);
}

TEST_F(CallTest, CallInsideAnOperatorIsAccepted) {
  EXPECT_EQ(CompileLineForTest(table, "x=1+write('1/2/3'b01,1)"), "x=1+write('1/2/3'b01,1)");
}

// The predefined lines compile with calls and operators, one object per call.
TEST_F(CallTest, PredefinedLinesCompile) {
  CompileContext.phase = PhasePredefined;
  CompileInternalLines(std::vector<std::string>(PredefinedLines.begin(), PredefinedLines.end() - 1), table);
  const SOpObject* crlf = ImportedAddressMap.at("CRLF");
  ASSERT_EQ(crlf->inputs.size(), 1u);
  const SOpObject* tostring = crlf->inputs.front();
  EXPECT_EQ(tostring->name, "tostring");
  EXPECT_EQ(tostring->exprText, "tostring(0xd,0xa)");
  ASSERT_EQ(tostring->inputs.size(), 2u);
  EXPECT_EQ(tostring->inputs[0]->name, "13");
  EXPECT_EQ(tostring->inputs[1]->name, "10");

  // The outer addition has the inner one as input 0.
  const SOpObject* outer = ImportedAddressMap.at("CLOCKDATE_STRING")->inputs.front();
  EXPECT_EQ(outer->exprText, "convert(settime(),$$)+$ - $+convert(setdate(),$$)");
  ASSERT_EQ(outer->inputs.size(), 2u);
  EXPECT_EQ(outer->inputs[0]->exprText, "convert(settime(),$$)+$ - $");
  EXPECT_EQ(outer->inputs[1]->exprText, "convert(setdate(),$$)");
}

}  // namespace
