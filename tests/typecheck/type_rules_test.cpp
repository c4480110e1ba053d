// Result types and expected argument types over tables of calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagnostics/exceptions.h"
#include "diagnostics/message_catalog.h"
#include "test_types.h"
#include "typecheck/type_rules.h"

namespace {

using NMeldungen::CRuntimeError;
using NMeldungen::CSyntaxError;

// The call's own type first, then one type per argument.
TypeSignature Signature(const std::vector<std::string>& names) {
  TypeSignature signature;
  for (const std::string& name : names) signature.push_back(TestType(name));
  return signature;
}

// What a rule answered: a type, or the number and text of the error it raised.
struct SOutcome {
  std::string type;  // empty when an error was raised
  int error = 0;
  bool syntaxError = false;
  std::string message;
};

template <typename Rule>
SOutcome Outcome(Rule rule) {
  SOutcome outcome;
  try {
    SDataType type = rule();
    outcome.type = type == NoType ? "any" : type == VoidType ? "no value" : TypeSuffix(type);
  } catch (const CRuntimeError& error) {
    outcome.error = error.id;
    outcome.message = error.message;
  } catch (const CSyntaxError& error) {
    outcome.error = error.id;
    outcome.syntaxError = true;
    outcome.message = error.message;
  }
  return outcome;
}

std::string Describe(int id, const std::vector<std::string>& types) {
  std::string text = std::to_string(id) + ":";
  for (const std::string& type : types) text += " " + type;
  return text;
}

struct SResultCase {
  int id;
  std::vector<std::string> signature;
  std::string result;  // type name as TypeSuffix prints it, "any" or "no value"
  int error;           // 0: no error
};

TEST(ResultType, TableOfCalls) {
  const std::vector<SResultCase> cases = {
      // and (6 / common type, at least 2)
      {16, {"any", "any", "any"}, "any", 0},
      {16, {"any", "any", "b01"}, "any", 0},   // result is argument 0, untyped
      {16, {"c14", "b01", "b01"}, "b01", 0},   // the call's own type takes no part
      {16, {"any", "x08", "u08", "s08"}, "YY08", 0},  // calc type 0 matches any
      {16, {"any", "b01", "no value"}, "", 28},
      {16, {"any", "no value", "b01"}, "", 14},
      {16, {"any", "b01"}, "", 10},            // fewer than the minimum of 2
      {16, {"any", "b01", "b01", "b01"}, "b01", 0},
      // max, min (arithmetic)
      {41, {"any", "u08", "u16"}, "", 14},
      {41, {"any", "u08", "any", "u16"}, "", 14},
      {40, {"any", "u08"}, "", 10},
      {40, {"any", "u16", "any"}, "u16", 0},
      {24, {"any", "c14", "c14"}, "", 13},     // mult
      {72, {"any", "b01", "b01"}, "", 13},     // subtraction
      {23, {"any", "b01", "b01"}, "", 13},     // add: not bit
      {23, {"any", "c14", "c14"}, "c14", 0},
      {19, {"any", "c14", "c14"}, "", 13},     // > is arithmetic
      {18, {"any", "c14", "c14"}, "b01", 0},   // == only needs one type
      {18, {"any", "u08", "u16"}, "", 14},
      {29, {"any", "s16"}, "s16", 0},          // negation
      // floor, ceil (float)
      {90, {"any", "any"}, "", 13},
      {91, {"any", "f32"}, "f32", 0},
      {91, {"any", "f32", "f32"}, "", 10},
      // shift (unsigned then s08)
      {173, {"any", "s08", "s08"}, "", 13},
      {173, {"any", "any", "s08"}, "", 13},
      {173, {"any", "u08", "u16"}, "", 13},
      {173, {"any", "u08", "s08", "u08"}, "", 13},
      {173, {"any", "u32", "s08"}, "u32", 0},
      // mod: the integer test belongs to the expected argument types
      {89, {"any", "f32", "f32"}, "f32", 0},
      {89, {"any", "u08", "s08"}, "", 14},
      // results taken from argument 1, exact counts
      {30, {"any", "u08", "c1400"}, "c1400", 0},
      {30, {"any", "u08", "c1400", "u08"}, "", 10},
      {92, {"any", "u08", "any", "u16"}, "any", 0},
      {26, {"any"}, "", 10},                   // comobject without argument
      {26, {"any", "u16"}, "u16", 0},
      // fixed results
      {46, {"any", "u16", "any"}, "no value", 0},
      {46, {"any", "u16", "u08"}, "", 14},
      {0xfffd, {"any", "any"}, "any", 0},      // address
      {0xfffc, {"any", "any"}, "u16", 0},      // getaddress
      {50, {"any", "u08", "u08"}, "b24", 0},   // scene
      {86, {"any", "f32", "f32", "f32"}, "b01", 0},  // hysteresis
      {86, {"any", "b01", "b01", "b01"}, "", 13},
      {62, {"any", "u08"}, "f32", 0},          // sin: arguments by position later
      {6, {"u08"}, "any", 0},                  // constant
      {51, {"u16"}, "any", 0},                 // group address
      {143, {"any"}, "u32", 0},                // devicenr without ArgumentRule
      {134, {"any", "u16"}, "c1400", 0},       // gaimage without ArgumentCount
      {31, {"any", "u08"}, "any", 0},          // eibtelegramm: count not checked
  };
  for (const SResultCase& c : cases) {
    SCOPED_TRACE(Describe(c.id, c.signature));
    const TypeSignature signature = Signature(c.signature);
    const SOutcome outcome = Outcome([&] { return ResultType(c.id, signature); });
    EXPECT_EQ(outcome.error, c.error) << outcome.message;
    EXPECT_EQ(outcome.type, c.result);
    EXPECT_EQ(outcome.syntaxError, c.error == 10);
  }
}

// The message of the error ResultType raises for the call; empty when it passes.
std::string ResultMessage(int id, const std::vector<std::string>& types) {
  const TypeSignature signature = Signature(types);
  return Outcome([&] { return ResultType(id, signature); }).message;
}

TEST(ResultType, MessagesNameTheArgument) {
  const auto message = ResultMessage;
  const std::string mismatch =
      "Benutzten Sie Konvertierungsfunktionen:\n Datentyp der Parameter nicht gleich. "
      "Kontrollieren Sie auch die Zuweisung der Funktionsrückgabe.";
  EXPECT_EQ(message(41, {"any", "u08", "u16"}), mismatch + " 1-tes Argument von ");
  EXPECT_EQ(message(41, {"any", "u08", "any", "u16"}), mismatch + " 2-tes Argument von ");
  EXPECT_EQ(message(173, {"any", "s08", "s08"}), "DatenTyp nicht möglich 1-tes Argument von ");
  EXPECT_EQ(message(173, {"any", "u08", "u16"}), "DatenTyp nicht möglich 2-tes Argument von ");
  EXPECT_EQ(message(173, {"any", "u08", "s08", "u08"}),
            "DatenTyp nicht möglich 2-tes Argument von ");
  EXPECT_EQ(message(90, {"any", "any"}), "DatenTyp nicht möglich ");
  EXPECT_EQ(message(16, {"any", "b01", "no value"}),
            "Funktion oder Ausdruck hat keinen Rückgabewert");
  EXPECT_EQ(message(40, {"any", "u08"}), "Falsche Anzahl von Argumente von ");
}

// Selects English while it lives and restores the catalogue afterwards.
class CEnglishMessages {
 public:
  CEnglishMessages() : saved_(Catalog) { SelectLanguage("usa"); }
  ~CEnglishMessages() { Catalog = saved_; }

 private:
  CMessageCatalog saved_;
};

// Every piece comes from the catalogue that holds it: types for the argument texts,
// parser for the count; a wrong one would leave German behind a missing-entry notice.
TEST(ResultType, EnglishMessages) {
  CEnglishMessages english;
  EXPECT_EQ(ResultMessage(41, {"any", "u08", "u16"}),
            "Make use of convert-functions:\nDatatypes of parameters are not the same, please "
            "controll the return value, too. 1-th argument of ");
  EXPECT_EQ(ResultMessage(173, {"any", "s08", "s08"}), "data type is not allowed1-th argument of ");
  EXPECT_EQ(ResultMessage(16, {"any", "b01", "no value"}),
            "Funktion or expression has no return value");
  EXPECT_EQ(ResultMessage(40, {"any", "u08"}), "Wrong numbers of arguments of ");
}

TEST(ResultTypeDeathTest, KindWithoutRowIsInternalError110) {
  EXPECT_EXIT(ResultType(0xfffb, Signature({"any"})), ::testing::ExitedWithCode(110), "");
  EXPECT_EXIT(ResultType(1234, Signature({"any"})), ::testing::ExitedWithCode(110), "");
}

TEST(ResultTypeDeathTest, EmptySignatureIsInternalError105) {
  EXPECT_EXIT(ResultType(16, TypeSignature()), ::testing::ExitedWithCode(105), "");
  EXPECT_EXIT(ResultType(30, TypeSignature()), ::testing::ExitedWithCode(105), "");
}

struct SExpectedCase {
  int id;
  std::vector<std::string> signature;
  unsigned index;
  std::string expected;
  int error;
};

TEST(ExpectedArgumentType, TableOfQuestions) {
  const std::vector<std::string> wtime = {"b01", "any", "any", "any", "any"};
  const std::vector<SExpectedCase> cases = {
      // positional, variadic: the first m+1 positions come from the list
      {9, wtime, 0, "u08", 0},
      {9, wtime, 2, "u08", 0},
      {9, wtime, 3, "any", 0},
      {9, wtime, 40, "any", 0},
      {77, {"any", "any", "any", "any", "any"}, 1, "u32", 0},  // sendudp
      {77, {"any", "any", "any", "any", "any"}, 2, "any", 0},
      {50, {"any", "any", "any", "any"}, 1, "u08", 0},         // scene, minimum 1
      {50, {"any", "any", "any", "any"}, 2, "any", 0},
      // positional, exact counts do not limit
      {79, {"any", "any", "any", "any", "any"}, 3, "b01", 0},  // delay
      {155, {"any", "any"}, 5, "c1400", 0},                    // link: six positions
      {62, {"any", "u08"}, 0, "f32", 0},                       // sin, whatever it has
      {0xfffd, {"any", "u16"}, 0, "any", 0},                   // address
      {31, {"any", "u16"}, 0, "any", 0},                       // eibtelegramm: rule 14/12
      // common type
      {46, {"any", "u16", "any"}, 1, "u16", 0},                // write
      {46, {"any", "u16", "any"}, 0, "u16", 0},
      {16, {"any", "any", "b01"}, 0, "b01", 0},                // and
      {16, {"any", "any", "b01"}, 1, "b01", 0},
      {16, {"any", "u08", "s08"}, 1, "any", 0},
      {16, {"any", "u08", "x08"}, 1, "u08", 0},
      {16, {"any", "x08", "u08"}, 0, "u08", 0},                // x08 does not count
      {16, {"any", "x08", "any"}, 1, "any", 0},
      {16, {"any", "any", "any"}, 0, "any", 0},
      {16, {"any", "b01", "any"}, 7, "b01", 0},                // beyond the call: untyped
      {40, {"any", "u16", "any"}, 1, "u16", 0},                // min
      {86, {"any", "f32", "any", "any"}, 2, "f32", 0},         // hysteresis (fixed result)
      {90, {"any", "any"}, 0, "any", 0},                       // floor
      // integer common type
      {89, {"any", "f32", "f32"}, 0, "", 13},                  // mod
      {89, {"any", "any", "f32"}, 1, "", 13},
      {89, {"any", "any", "any"}, 0, "any", 0},
      {89, {"any", "any", "any"}, 1, "any", 0},
      {89, {"any", "s16", "any"}, 1, "s16", 0},
      // no requirement
      {173, {"any", "u08", "s08"}, 1, "any", 0},               // shift
      {189, {"any", "c1400"}, 0, "any", 0},                    // md5sum
      {30, {"any", "u08", "c14"}, 0, "any", 0},                // convert
  };
  for (const SExpectedCase& c : cases) {
    SCOPED_TRACE(Describe(c.id, c.signature) + " #" + std::to_string(c.index));
    const TypeSignature signature = Signature(c.signature);
    const SOutcome outcome =
        Outcome([&] { return ExpectedArgumentType(c.id, signature, c.index); });
    EXPECT_EQ(outcome.error, c.error) << outcome.message;
    EXPECT_EQ(outcome.type, c.expected);
    if (c.error == 13) {
      EXPECT_EQ(outcome.message, "DatenTyp nicht möglich ");
    }
  }
}

TEST(ExpectedArgumentTypeDeathTest, KindWithoutRowIsInternalError113) {
  EXPECT_EXIT(ExpectedArgumentType(0xfffb, Signature({"any", "u08"}), 0),
              ::testing::ExitedWithCode(113), "");
}

TEST(ExpectedArgumentTypeDeathTest, PositionPastTheListIsInternalError106) {
  // An exact count does not limit the positions: the list does.
  EXPECT_EXIT(ExpectedArgumentType(79, Signature({"any", "any", "any", "any", "any"}), 4),
              ::testing::ExitedWithCode(106), "");
  EXPECT_EXIT(ExpectedArgumentType(143, Signature({"any"}), 0), ::testing::ExitedWithCode(106),
              "");
  EXPECT_EXIT(ExpectedArgumentType(52, Signature({"any", "any", "any"}), 2),
              ::testing::ExitedWithCode(106), "");
}

}  // namespace
