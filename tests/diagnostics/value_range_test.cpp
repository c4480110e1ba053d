/*
 * Checks the text of a default value against an SValueRange whose limits are themselves texts.
 * CheckValueRange<T> throws a CRuntimeError with id 16 when the number lies above the range and 17
 * when it lies below. CheckDefaultValue compares text lengths and throws 34 when a text is too
 * long. A text that reads as no number passes, and at verbosity 3 a note is printed instead. Check
 * picks the type to read with; ErrorOf, ConsoleOf and MessageOf turn a run into an error id,
 * console text or message, and the case tables feed ExpectErrors.
 */
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "diagnostics/console.h"
#include "diagnostics/exceptions.h"
#include "diagnostics/message_catalog.h"
#include "diagnostics/value_range.h"
#include "support/test_support.h"

namespace {

// Each enumerator selects one instantiation of CheckValueRange in Check; the numeric value is
// printed in failure messages.
enum EVariant { Int, LongLong, Unsigned, Double, LongDouble };

// Returning the void call directly keeps each case to one line; a variant outside the switch falls
// through without any check.
void Check(EVariant variant, const std::string& value, const SValueRange& range) {
  switch (variant) {
    case Int: return CheckValueRange<int>(value, range);
    case LongLong: return CheckValueRange<long long>(value, range);
    case Unsigned: return CheckValueRange<unsigned long long>(value, range);
    case Double: return CheckValueRange<double>(value, range);
    case LongDouble: return CheckValueRange<long double>(value, range);
  }
}

// 0 when the check passes, otherwise the id of the CRuntimeError.
int ErrorOf(EVariant variant, const std::string& value, const SValueRange& range) {
  try {
    Check(variant, value, range);
    return 0;
  } catch (const NMeldungen::CRuntimeError& error) {
    return error.id;
  }
}

// The same as ErrorOf but for CheckDefaultValue, which, as TextLengths shows, checks lengths and
// not values.
int DefaultValueErrorOf(const std::string& text, const SValueRange& range) {
  try {
    CheckDefaultValue(text, range);
    return 0;
  } catch (const NMeldungen::CRuntimeError& error) {
    return error.id;
  }
}

// Captures the console while a check runs at the given verbosity.
std::string ConsoleOf(int verbosity, EVariant variant, const std::string& value, const SValueRange& range) {
  // The verbosity is global, so it is saved here and put back after the capture for the tests that
  // follow.
  const int savedVerbosity = Console.verbosity;
  Console.verbosity = verbosity;
  std::string text;
  {
    // The inner block ends the capture before the verbosity is restored, and the text is taken
    // while the capture still exists.
    ConsoleCapture console;
    // The id is discarded; only what the check prints matters here.
    ErrorOf(variant, value, range);
    text = console.Text();
  }
  Console.verbosity = savedVerbosity;
  return text;
}

// The text of the CRuntimeError a check raises; empty when it passes.
template <typename FCheck>
std::string MessageOf(FCheck check) {
  try {
    check();
  } catch (const NMeldungen::CRuntimeError& error) {
    return error.message;
  }
  return "";
}

// The limits are kept as texts and appear in messages exactly as written. The lower limits of S08
// and S32 are one above the type minimum, so "-128" and "-2147483648" give 17. For C14 only the
// length of each text counts: the maximum has 14 characters and the minimum has 0.
const SValueRange U08{"0", "255"};
const SValueRange S08{"-127", "127"};
const SValueRange U16{"0", "65535"};
const SValueRange S32{"-2147483647", "2147483647"};
const SValueRange U32{"0", "4294967295"};
const SValueRange U64{"0", "18446744073709551615"};
const SValueRange S64{"-9223372036854775807", "9223372036854775807"};
const SValueRange F32{"-3.40282e+38", "3.40282e+38"};
const SValueRange F16{"-670760.0", "670760.0"};
const SValueRange Seconds{"60", "86400"};
const SValueRange C14{"", "12345678901234"};

// A value checked against a range and the error id expected, 0 for none.
struct SRangeCase {
  EVariant variant;
  const char* value;
  SValueRange range;
  // 0 means the check is expected to pass; 16 and 17 are the above and below ids.
  int error;
};

// EXPECT_EQ lets every case run even after a failure, and the message names the variant number,
// the value and both limit texts.
void ExpectErrors(const std::vector<SRangeCase>& cases) {
  for (const SRangeCase& c : cases) {
    EXPECT_EQ(ErrorOf(c.variant, c.value, c.range), c.error)
        << "variant " << c.variant << " value >" << c.value << "< [" << c.range.min << ":" << c.range.max << "]";
  }
}

}  // namespace

TEST(ValueRange, NumbersAgainstRanges) {
  // A value the variant cannot hold is judged by its sign: "12345678901" as int gives 16, and with
  // the minus sign it gives 17.
  ExpectErrors({
      {Int, "255", U08, 0},
      {Int, "0", U08, 0},
      {Int, "256", U08, 16},
      {Int, "-1", U08, 17},
      {Int, "+7", U08, 0},
      {Int, "0000255", U08, 0},
      {Int, "-0", U08, 0},
      {Int, "127", S08, 0},
      {Int, "-127", S08, 0},
      {Int, "-128", S08, 17},
      {Int, "65535", U16, 0},
      {Int, "65536", U16, 16},
      {Int, "2147483647", S32, 0},
      {Int, "-2147483648", S32, 17},
      {Int, "5", {"100", "10"}, 17},    // minimum above maximum: upper bound tested first
      {Int, "50", {"100", "10"}, 16},
      // Numbers the variant cannot hold are out of range, not "no number".
      {Int, "12345678901", U08, 16},
      {Int, "-12345678901", U08, 17},
      {Int, "2147483648", U32, 16},
      {Int, "-99999999999999999999999", {"-99999999999999999999999", "0"}, 17},
      {LongLong, "4294967295", U32, 0},
      {LongLong, "4294967296", U32, 16},
      {LongLong, "-9223372036854775807", S64, 0},
      {LongLong, "-9223372036854775808", S64, 17},
      {LongLong, "9223372036854775808", S64, 16},
      {Unsigned, "18446744073709551615", U64, 0},
      {Unsigned, "18446744073709551616", U64, 16},
      {Unsigned, "60", Seconds, 0},
      {Unsigned, "86401", Seconds, 16},
      {Unsigned, "59", Seconds, 17},
      {Unsigned, "-1", Seconds, 17},   // a minus sign is below an unsigned range
      {Unsigned, "-1", U64, 17},
      {Unsigned, "-0", U64, 0},
      {Double, "3.40282e+38", F32, 0},
      {Double, "3.5e+38", F32, 16},
      {Double, "-3.5e38", F32, 17},
      {Double, "1e400", F32, 16},      // beyond double: above
      {Double, "-1e400", F32, 17},
      {Double, "1e-400", F32, 0},      // too small to tell from zero
      {Double, ".5", F16, 0},
      {Double, "670760.5", F16, 16},
      {Double, "255", U08, 0},
      {Double, "255.5", U08, 16},
      {Double, "nan", F32, 0},         // unordered: passes
      {Double, "inf", F32, 16},
      {Double, "-inf", F32, 17},
      {LongDouble, "1e400", {"0", "1e401"}, 0},
      {LongDouble, "1e5000", F32, 16},
      {LongDouble, "-0.5", U08, 17},
  });
}

// The floating-point variants read exactly the decimal forms, infinity and NaN
// written out, nothing that a C conversion would also take (blanks, hexadecimal,
// a dangling exponent). The ranges make a misread text visible.
TEST(ValueRange, FloatingPointFormsAsWritten) {
  // With limits 0 and 1, a text read as a number shows 16 or 17, while a text refused as no number
  // shows 0. For example, "1.e5" reads as 100000 and gives 16, but " 5" and "0x10" give 0. A NaN
  // minimum still lets the upper test catch "5" with 16, whereas a minimum of "0x0" disables the
  // check entirely.
  const SValueRange Unit{"0", "1"};
  ExpectErrors({
      {LongDouble, "1.e5", Unit, 16},
      {LongDouble, "5.", Unit, 16},
      {LongDouble, "+.5", Unit, 0},
      {LongDouble, "+1.5E+1", Unit, 16},
      {LongDouble, "-0.5e-0", Unit, 17},
      {LongDouble, "0001.0", Unit, 0},
      {LongDouble, "1e-99999", {"1", "2"}, 17},  // too small to tell from zero
      {LongDouble, "1e99999", {"0", "inf"}, 16},  // beyond long double: above, whatever the range
      {LongDouble, "-1e99999", {"-inf", "0"}, 17},
      {LongDouble, " 5", Unit, 0},
      {LongDouble, "5 ", Unit, 0},
      {LongDouble, "0x1p200", Unit, 0},
      {LongDouble, "0x10", Unit, 0},
      {LongDouble, ".", Unit, 0},
      {LongDouble, ".e5", Unit, 0},
      {LongDouble, "e5", Unit, 0},
      {LongDouble, "1e+", Unit, 0},
      {LongDouble, "1E-", Unit, 0},
      {LongDouble, "1e5.5", Unit, 0},
      {LongDouble, "1..5", Unit, 0},
      {LongDouble, "--5", Unit, 0},
      {LongDouble, "+-5", Unit, 0},
      {LongDouble, "", Unit, 0},
      {LongDouble, "INF", Unit, 16},
      {LongDouble, "+Infinity", Unit, 16},
      {LongDouble, "-INFINITY", Unit, 17},
      {LongDouble, "infinit", Unit, 0},
      {LongDouble, "infx", Unit, 0},
      {LongDouble, "inf ", Unit, 0},
      {LongDouble, "NaN", Unit, 0},
      {LongDouble, "-nan(12ab)", Unit, 0},
      {LongDouble, "nan(", Unit, 0},
      {LongDouble, "nanx", Unit, 0},
      {LongDouble, "5", {"0x0", "1"}, 0},       // a limit that is no number: nothing is checked
      {LongDouble, "5", {"0", "1e"}, 0},
      {LongDouble, "5", {"0", "inf"}, 0},
      {LongDouble, "5", {"nan", "1"}, 16},
      {LongDouble, "-5", {"-INF", "1"}, 0},
      {Double, "1e309", {"0", "inf"}, 16},     // beyond double, not beyond long double
      {Double, "2.5e-320", {"2e-320", "1"}, 0},  // subnormal, kept as read
      {Double, "0x1p3", Unit, 0},
      {Double, " 1", {"2", "3"}, 0},
      {Double, "Inf", Unit, 16},
  });
}

// A variable name or anything else that is not a number is checked elsewhere.
TEST(ValueRange, TextsThatAreNotNumbersPass) {
  // There is no error field here, since every case must pass.
  struct SCase {
    EVariant variant;
    const char* value;
    SValueRange range;
  };
  // Without numeric limits, even a value beyond the type passes: "1e999" against {"0","Max"} gives
  // 0, although beyond double it would give 16 against numeric limits.
  const SCase cases[] = {
      {Int, "Licht", U08},
      {Int, "300u08", U08},
      {Int, " 300", U08},
      {Int, "300 ", U08},
      {Int, "300.5", U08},    // a fraction is no number of an integer variant
      {Int, "", U08},
      {Int, "-", U08},
      {Int, "0x1ff", U08},
      {Int, "300", F32},      // limits that are no integers: nothing to compare with
      {Unsigned, "-", U64},
      {Double, "1e", F32},
      {Double, "1,5", F32},
      {Double, "Temperatur", F32},
      {Double, "1e999", {"0", "Max"}},
      {LongDouble, "9e99999", {"x", "1"}},
  };
  for (const SCase& c : cases) EXPECT_EQ(ErrorOf(c.variant, c.value, c.range), 0) << c.value;
}

// The range suffix copies the stored texts, so "+0" and "0255" are not normalised to 0 and 255.
TEST(ValueRange, MessagesCarryTheRangeTextsAsStored) {
  try {
    CheckValueRange<int>("256", U08);
    FAIL() << "no error";
  } catch (const NMeldungen::CRuntimeError& error) {
    EXPECT_EQ(error.id, 16);
    EXPECT_EQ(error.message, "Vorgabewert zu groß für gegebenen Datentyp [0:255]");
  }
  try {
    CheckValueRange<double>("-1e39", F32);
    FAIL() << "no error";
  } catch (const NMeldungen::CRuntimeError& error) {
    EXPECT_EQ(error.id, 17);
    EXPECT_EQ(error.message, "Vorgabewert zu klein für gegebenen Datentyp [-3.40282e+38:3.40282e+38]");
  }
  try {
    CheckValueRange<int>("99999999999", {"+0", "0255"});
    FAIL() << "no error";
  } catch (const NMeldungen::CRuntimeError& error) {
    EXPECT_EQ(error.id, 16);
    EXPECT_EQ(error.message, "Vorgabewert zu groß für gegebenen Datentyp [+0:0255]");
  }
}

TEST(ValueRange, UncheckedValueIsNotedOnlyAtHighVerbosity) {
  // The note is printed at verbosity 3 but not at 2. A number inside its range prints nothing,
  // while a number with non-numeric limits prints the note just as a name does.
  const std::string note = "\nVariablen mit passenden Datentyp. Bereich wird aber nicht geprüft.\n";
  EXPECT_EQ(ConsoleOf(3, Int, "Licht", U08), note);
  EXPECT_EQ(ConsoleOf(2, Int, "Licht", U08), "");
  EXPECT_EQ(ConsoleOf(3, Double, "300", {"a", "b"}), note);
  EXPECT_EQ(ConsoleOf(3, Int, "12", U08), "");
}

TEST(ValueRange, TextLengths) {
  // The umlaut is two bytes, so seven make 14 bytes and pass C14, while eight make 16 bytes and
  // fail with 34.
  const std::string umlaut = "\xc3\xa4";
  std::string sevenUmlauts, eightUmlauts;
  for (int i = 0; i < 7; ++i) sevenUmlauts += umlaut;
  eightUmlauts = sevenUmlauts + umlaut;
  // The maximum is 1400 blanks; only its length of 1400 is used, so 1401 characters give 34.
  const SValueRange c1400{"", std::string(1400, ' ')};
  struct SCase {
    std::string text;
    SValueRange range;
    int error;
  };
  const std::vector<SCase> cases = {
      {std::string(14, 'x'), C14, 0},
      {std::string(15, 'x'), C14, 34},
      {"", C14, 0},
      {sevenUmlauts, C14, 0},
      {eightUmlauts, C14, 34},
      {std::string(1400, 'x'), c1400, 0},
      {std::string(1401, 'x'), c1400, 34},
      {"ab", {"abc", "abcdef"}, 17},
      {"abc", {"zzz", "zzzzzz"}, 0},   // only lengths count
  };
  for (const SCase& c : cases) EXPECT_EQ(DefaultValueErrorOf(c.text, c.range), c.error) << c.text.size();

  // A text shorter than the minimum's length gives a message without the "[min:max]" suffix that
  // the numeric checks append.
  try {
    CheckDefaultValue("ab", {"abc", "abcdef"});
    FAIL() << "no error";
  } catch (const NMeldungen::CRuntimeError& error) {
    EXPECT_EQ(error.message, "Vorgabewert zu klein für gegebenen Datentyp");
  }
  try {
    CheckDefaultValue(std::string(15, 'x'), C14);
    FAIL() << "no error";
  } catch (const NMeldungen::CRuntimeError& error) {
    EXPECT_EQ(error.message, "String zu lang. Bitte auch Sonderzeichen mit Speicherbedarf >1 Byte bedenken.");
  }
}

// Each text goes through the catalogue that holds it; a wrong catalogue would leave
// it German behind a missing-entry notice.
TEST(ValueRange, EnglishMessages) {
  // The catalogue is global and is copied back right after the messages are collected, so later
  // tests see the original language.
  const CMessageCatalog saved = Catalog;
  SelectLanguage("usa");
  const std::vector<std::string> messages = {
      MessageOf([] { CheckValueRange<int>("256", U08); }),
      MessageOf([] { CheckValueRange<unsigned long long>("-1", Seconds); }),
      MessageOf([] { CheckDefaultValue("ab", {"abc", "abcdef"}); }),
      MessageOf([] { CheckDefaultValue(std::string(15, 'x'), C14); }),
  };
  // The note is captured while the English catalogue is still selected.
  const std::string note = ConsoleOf(3, Int, "Licht", U08);
  Catalog = saved;

  EXPECT_EQ(messages[0], "Default value is too big for given data type [0:255]");
  EXPECT_EQ(messages[1], "Default value is too small for given data type [60:86400]");
  EXPECT_EQ(messages[2], "Default value is too small for given data type");
  EXPECT_EQ(messages[3], "string exeeds maximum length. Consider characters with more than one byte.");
  EXPECT_EQ(note, "\nVariable data type could exeed limits\n");
}
