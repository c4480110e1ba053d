// Compares the built signature table, after all copies, with the published rows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "typecheck/signature_table.h"
#include "test_types.h"

namespace {

// One row as published: counts and argument rules as text because two rows
// lack an entry ("none").
struct SPublishedRow {
  // Kind number that keys every map of the signature table; it also labels each failure in the
  // trace.
  int kind;
  // Only printed in the trace; the ten "no keyword" rows share this text, so only the kind tells
  // them apart.
  const char* keyword;
  // Every row has a result rule, so it is kept as a number and compared directly.
  int resultRule;
  // Text so that "none" can say the table must hold no argument rule for this kind; any other text
  // is turned into a number with atoi.
  const char* argumentRule;
  // Same scheme as the argument rule: "none" means no entry, otherwise atoi gives the signed
  // count, so "-2" becomes -2.
  const char* argumentCount;
  // Read by ParseTypeList into one type per element; only bit length and calculation type are
  // compared.
  const char* typeList;  // element 0 = result; "4 x u08" repeats
};

// Built once, on the first call, as a function-local static, so every test reads the same vector
// through the returned reference. The test of the kinds expects exactly 196 rows; order does not
// matter, since every check looks a kind up by key.
const std::vector<SPublishedRow>& PublishedRows() {
  static const std::vector<SPublishedRow> rows = {
    {6, "constant", 14, "14", "0", "any"},
    {8, "resetrs232", 11, "14", "0", "b01"},
    {9, "wtime", 13, "13", "-2", "b01, 4 x u08"},
    {10, "cwtime", 13, "13", "-2", "b01, 4 x u08"},
    {11, "date", 13, "13", "-2", "b01, u08, u08, u08"},
    {13, "sun", 11, "14", "3", "b01, u08, u08, u08"},
    {14, "input", 14, "14", "1", "any, any"},
    {15, "message output", 14, "14", "1", "any, any"},
    {16, "and", 6, "1", "-2", "any, any, any"},
    {17, "or", 6, "1", "-2", "any, any, any"},
    {18, "==", 11, "1", "2", "b01"},
    {19, ">", 11, "3", "2", "b01"},
    {20, ">=", 11, "3", "2", "b01"},
    {21, "<", 11, "3", "2", "b01"},
    {22, "<=", 11, "3", "2", "b01"},
    {23, "add", 6, "4", "-2", "any, any, any"},
    {24, "mult", 6, "3", "-2", "any, any, any"},
    {25, "if", 13, "14", "1", "b01, b01"},
    {26, "comobject", 6, "1", "-1", "any"},
    {27, "!", 6, "14", "1", "any, any"},
    {28, "!=", 11, "1", "2", "b01"},
    {29, "negation -", 6, "3", "1", "any"},
    {30, "convert", 7, "14", "2", "any, any, any"},
    {31, "eibtelegramm", 14, "12", "-4", "u08, u16, 15 x u08"},
    {32, "extractuserdata", 13, "12", "2", "u08, any, u08"},
    {33, "gettime", 13, "12", "1", "no value, t24"},
    {34, "settime", 11, "14", "0", "t24"},
    {35, "getdate", 13, "12", "1", "no value, d24"},
    {36, "setdate", 11, "14", "0", "d24"},
    {37, "gettimedate", 13, "12", "1", "no value, y64"},
    {38, "settimedate", 11, "14", "0", "y64"},
    {40, "min", 6, "3", "-2", "any"},
    {41, "max", 6, "3", "-2", "any"},
    {42, "average", 6, "3", "-2", "any"},
    {43, "div", 6, "3", "-2", "any"},
    {44, "read", 11, "14", "1", "no value, any"},
    {45, "writeresponse", 11, "1", "2", "no value, any, any"},
    {46, "write", 11, "1", "2", "no value, any, any"},
    {47, "if_else object", 13, "14", "1", "b01, b01"},
    {49, "debug", 13, "14", "1", "no value, b01"},
    {50, "scene", 13, "13", "-1", "b24, u08, u08"},
    {51, "group address", 14, "14", "0", "any"},
    {52, "pow", 13, "13", "2", "f32, f32, f32"},
    {53, "log", 13, "13", "2", "f32, f32, f32"},
    {54, "storescene", 13, "14", "2", "no value, u08, u08"},
    {55, "callscene", 13, "14", "2", "no value, u08, u08"},
    {56, "change", 13, "14", "1", "b01, any"},
    {57, "cycle", 13, "13", "3", "b01, u08, u08, u64"},
    {60, "event", 13, "14", "1", "b01, any"},
    {61, "conditional assignment", 13, "1", "2", "no value, any, any"},
    {62, "sin", 13, "13", "1", "f32, f32"},
    {63, "cos", 13, "13", "1", "f32, f32"},
    {64, "systemstart", 11, "14", "0", "b01"},
    {65, "abs", 6, "3", "1", "any"},
    {66, "exp", 13, "13", "1", "f32, f32"},
    {67, "tan", 13, "13", "1", "f32, f32"},
    {68, "sqrt", 13, "13", "1", "f32, f32"},
    {69, "asin", 13, "13", "1", "f32, f32"},
    {70, "acos", 13, "13", "1", "f32, f32"},
    {71, "atan", 13, "13", "1", "f32, f32"},
    {72, "subtraction -", 6, "3", "-2", "any, any, any"},
    {73, "xor", 6, "1", "-2", "any, any, any"},
    {74, "split", 13, "12", "3", "c1400, c1400, u16, u16"},
    {75, "find", 13, "12", "3", "u16, c1400, c1400, u16"},
    {76, "readudp", 13, "14", "-2", "b01, u16, u32, any, any"},
    {77, "sendudp", 13, "14", "-2", "no value, u16, u32, any, any"},
    {78, "resolve", 13, "12", "1", "u32, c1400"},
    {79, "delay", 13, "13", "5", "b01, b01, u64, u64, b01"},
    {80, "elevation", 11, "14", "0", "f32, any"},
    {81, "azimuth", 11, "14", "0", "f32, any"},
    {82, "sendmail", 13, "12", "3", "u08, c1400, c1400, c1400"},
    {83, "webbutton", 13, "14", "1", "u08, u08"},
    {84, "webdisplay", 13, "14", "-5", "no value, u08, any, 4 x u08"},
    {85, "random", 13, "14", "1", "u32, u32"},
    {86, "hysteresis", 11, "3", "3", "b01, any, any, any"},
    {87, "size", 13, "12", "1", "u16, c1400"},
    {88, "webchart", 13, "14", "4", "u08, u08, u08, c14, c14"},
    {89, "mod", 6, "18", "2", "any, any, any"},
    {90, "floor", 6, "2", "1", "any, any"},
    {91, "ceil", 6, "2", "1", "any, any"},
    {92, "stringcast", 7, "14", "3", "any, c1400, any, u16"},
    {93, "mbutton", 13, "14", "2", "u08, u08, u08"},
    {94, "mchart", 13, "14", "4", "u08, u08, f16, f16, u08"},
    {95, "webinput", 13, "13", "1", "c1400, u08"},
    {96, "getslider", 13, "14", "1", "u08, u08"},
    {97, "setslider", 13, "14", "4", "no value, 4 x u08"},
    {98, "pbutton", 13, "14", "2", "u08, u08, u08"},
    {99, "pdisplay", 13, "14", "-6", "no value, u08, any, 5 x u08"},
    {100, "pchart", 13, "14", "5", "u08, u08, u08, c14, c14, u08"},
    {101, "mpbutton", 13, "14", "3", "4 x u08"},
    {102, "mpchart", 13, "14", "5", "u08, u08, f16, f16, u08, u08"},
    {103, "webpinput", 13, "13", "2", "c1400, u08, u08"},
    {104, "getpslider", 13, "14", "2", "u08, u08, u08"},
    {105, "setpslider", 13, "14", "5", "no value, 5 x u08"},
    {106, "dayofweek", 13, "13", "0", "u08"},
    {107, "sunrisehour", 11, "14", "0", "u08"},
    {108, "sunriseminute", 11, "14", "0", "u08"},
    {109, "sunsethour", 11, "14", "0", "u08"},
    {110, "sunsetminute", 11, "14", "0", "u08"},
    {111, "sleep", 13, "14", "1", "any, b01"},
    {112, "readtcp", 13, "14", "-3", "b01, u16, u32, any, any"},
    {113, "sendtcp", 13, "14", "-3", "no value, u16, u32, any, any"},
    {114, "connecttcp", 13, "14", "2", "u08, u16, u32"},
    {115, "closetcp", 13, "14", "2", "u08, u16, u32"},
    {116, "changehour", 13, "14", "1", "no value, u08"},
    {117, "changeminute", 13, "14", "1", "no value, u08"},
    {118, "changesecond", 13, "14", "1", "no value, u08"},
    {119, "hour", 13, "13", "0", "u08"},
    {120, "minute", 13, "13", "0", "u08"},
    {121, "second", 13, "13", "0", "u08"},
    {122, "readrs232", 13, "14", "-1", "b01, c1400, u16"},
    {123, "sendrs232", 11, "14", "-1", "no value, any"},
    {124, "stringset", 11, "13", "3", "b01, c1400, any, u16"},
    {125, "eval", 6, "14", "1", "any, any"},
    {126, "writeflash", 13, "12", "2", "b01, any, u16"},
    {127, "readflash", 13, "12", "2", "b01, any, u16"},
    {128, "stringformat", 11, "14", "-4", "c1400, any, 5 x u08"},
    {129, "readknx", 13, "14", "2", "c1400, u16, c1400"},
    {130, "startvpn", 11, "14", "0", "b01"},
    {131, "stopvpn", 11, "14", "0", "b01"},
    {132, "openvpnuser", 11, "14", "1", "b01, c1400"},
    {133, "closevpnuser", 11, "14", "1", "b01"},
    {134, "gaimage", 11, "14", "none", "c1400, u16"},
    {135, "sendhtmlmail", 13, "12", "3", "u08, c1400, c1400, c1400"},
    {136, "after", 13, "13", "5", "b01, b01, u64, u64, b01"},
    {137, "eventread", 13, "14", "1", "b01, any"},
    {138, "eventresponse", 13, "14", "1", "b01, any"},
    {139, "eventwrite", 13, "14", "1", "b01, any"},
    {140, "sendtcparray", 13, "14", "4", "no value, u16, u32, c1400, u16"},
    {141, "sendudparray", 13, "14", "4", "no value, u16, u32, c1400, u16"},
    {142, "ping", 13, "14", "1", "u08, u32"},
    {143, "devicenr", 13, "none", "0", "u32"},
    {144, "readrawknx", 13, "13", "7", "c1400, u08, u16, u16, b01, u08, u08, c1400"},
    {145, "geteslider", 13, "14", "1", "f32, u08"},
    {146, "seteslider", 13, "14", "4", "no value, u08, f32, u08, u08"},
    {147, "getpeslider", 13, "14", "2", "f32, u08, u08"},
    {148, "setpeslider", 13, "14", "5", "no value, u08, f32, u08, u08, u08"},
    {149, "presetscene", 13, "13", "-3", "b01, u08, u08, b01, any"},
    {150, "elog", 13, "14", "0", "c1400"},
    {151, "elognum", 13, "14", "0", "u16"},
    {152, "utctime", 11, "14", "0", "u64"},
    {154, "plink", 13, "14", "6", "no value, u08, c1400, 4 x u08"},
    {155, "link", 13, "14", "5", "no value, u08, c1400, u08, u08, u08, c1400"},
    {156, "picture", 13, "14", "4", "no value, u08, c1400, u08, c1400"},
    {157, "capacity", 13, "12", "1", "u16, c1400"},
    {158, "ftpconfig", 13, "12", "5", "u08, 4 x c1400, u32"},
    {159, "sendftp", 13, "12", "-2", "u08, u08, c1400, c1400"},
    {160, "flushftp", 13, "12", "1", "u08, u08"},
    {161, "presun", 11, "13", "2", "b01, u08, u08"},
    {162, "utcconvert", 11, "14", "1", "c1400, u64"},
    {163, "utc", 11, "14", "1", "u64, c1400"},
    {164, "timebufferconfig", 13, "12", "4", "u08, u08, u08, u16, any"},
    {165, "timebufferadd", 13, "12", "2", "u08, u08, any"},
    {166, "timebufferstore", 13, "12", "1", "u08, u08"},
    {167, "timebufferread", 13, "12", "1", "u08, u08"},
    {168, "timebuffervalue", 13, "12", "3", "u08, u08, u64, any, u64"},
    {169, "timebuffersize", 13, "12", "1", "u16, u08"},
    {170, "mtimechartpos", 13, "12", "5", "no value, u08, u08, u08, u16, u16"},
    {171, "mtimechart", 13, "12", "5", "no value, u08, u08, u08, u64, u64"},
    {173, "shift", 6, "17", "2", "any, any, s08"},
    {174, "ftpstate", 13, "12", "1", "u08, u08"},
    {175, "ftptimeout", 13, "12", "1", "u32, u08"},
    {176, "ftpbuffer", 13, "12", "1", "u16, u08"},
    {177, "weboutput", 13, "14", "2", "no value, u08, c1400"},
    {181, "encode", 13, "12", "3", "c1400, c1400, c14, c14"},
    {183, "tinmarmaster", 13, "12", "1", "no value, u64"},
    {187, "getganame", 13, "12", "2", "c1400, any, c14"},
    {188, "urlencode", 13, "12", "3", "c1400, c1400, c14, c14"},
    {189, "md5sum", 6, "12", "1", "c1400, c1400"},
    {190, "processingtime", 13, "12", "0", "u16"},
    {191, "localtimeconvert", 11, "14", "1", "c1400, u64"},
    {192, "localtime", 11, "14", "1", "u64, c1400"},
    {193, "urldecode", 13, "12", "3", "c1400, c1400, c14, c14"},
    {194, "getvpnusers", 11, "14", "0", "c1400"},
    {195, "sendprowl", 13, "14", "5", "s32, c1400, s32, c1400, c1400, c1400"},
    {196, "difftime", 11, "14", "0", "u64"},
    {197, "tostring", 13, "12", "-1", "c1400, u08, u08"},
    {198, "writeflashvar", 13, "12", "1", "b01, any"},
    {199, "readflashvar", 13, "12", "1", "b01, any"},
    {200, "timebufferclear", 13, "12", "1", "u08, u08"},
    {201, "eastermonth", 13, "12", "1", "u08, s16"},
    {202, "easterday", 13, "12", "1", "u08, s16"},
    {65529, "afterc", 13, "13", "5", "b01, b01, u64, u64, b01"},
    {65530, "delayc", 13, "13", "5", "b01, b01, u64, u64, b01"},
    {65532, "getaddress", 11, "14", "1", "u16, any"},
    {65533, "address", 12, "14", "1", "u16, any"},
    {48, "no keyword", 13, "13", "3", "u16, u16, any, u08"},
    {58, "no keyword", 13, "14", "1", "b01, any"},
    {59, "no keyword", 11, "14", "1", "no value, any"},
    {172, "no keyword", 13, "12", "4", "no value, 4 x u08"},
    {179, "no keyword", 13, "12", "3", "no value, u24, b01, u08"},
    {180, "no keyword", 13, "12", "1", "u08, u24"},
    {182, "no keyword", 13, "12", "4", "no value, u24, u08, u08, u08"},
    {184, "no keyword", 13, "12", "1", "no value, u24"},
    {185, "no keyword", 13, "12", "2", "no value, u24, s08"},
    {186, "no keyword", 13, "12", "2", "no value, u24, u08, b01"},
  };
  return rows;
}

// Parses "b01, 4 x u08, any, no value".
std::vector<SDataType> ParseTypeList(const std::string& text) {
  // Types come out in text order, with a repeated element expanded in place.
  std::vector<SDataType> types;
  // Each piece between commas is read in turn; the last piece needs no trailing comma, and an
  // empty text gives an empty list.
  std::stringstream items(text);
  std::string item;
  while (std::getline(items, item, ',')) {
    // Drops the space left after ", "; spaces inside a name such as "no value" stay, and trailing
    // spaces are not removed.
    item = item.substr(item.find_first_not_of(' '));
    int repeat = 1;
    // The spaced " x " marks a repeat, so a plain name is taken as one element.
    const size_t times = item.find(" x ");
    if (times != std::string::npos) {
      // For "15 x u08", " x " is found at 2, so the repeat is atoi("15") = 15 and the name is the
      // text from 5 on, "u08".
      repeat = std::atoi(item.substr(0, times).c_str());
      item = item.substr(times + 3);
    }
    // TestType throws std::invalid_argument for a name it does not know, which makes the test fail
    // instead of comparing a wrong list.
    for (int i = 0; i < repeat; ++i) types.push_back(TestType(item));
  }
  return types;
}

// Every published row is checked field by field against the built table; an ASSERT inside the loop
// ends the whole test at the first missing entry, not just that row.
TEST(SignatureTable, EveryRowMatchesThePublishedRow) {
  for (const SPublishedRow& row : PublishedRows()) {
    SCOPED_TRACE(std::to_string(row.kind) + " " + row.keyword);
    // Checking that the count is 1 first means the at() calls below cannot throw for a missing
    // kind.
    ASSERT_EQ(SignatureTable.ResultRule.count(row.kind), 1u);
    EXPECT_EQ(SignatureTable.ResultRule.at(row.kind), row.resultRule);

    // Converted to std::string so the text itself is compared, not the address of the literal.
    if (std::string(row.argumentRule) == "none") {
      EXPECT_EQ(SignatureTable.ArgumentRule.count(row.kind), 0u);
    } else {
      ASSERT_EQ(SignatureTable.ArgumentRule.count(row.kind), 1u);
      EXPECT_EQ(SignatureTable.ArgumentRule.at(row.kind), std::atoi(row.argumentRule));
    }

    // Same treatment as the argument rule, for the count map.
    if (std::string(row.argumentCount) == "none") {
      EXPECT_EQ(SignatureTable.ArgumentCount.count(row.kind), 0u);
    } else {
      ASSERT_EQ(SignatureTable.ArgumentCount.count(row.kind), 1u);
      EXPECT_EQ(SignatureTable.ArgumentCount.at(row.kind), std::atoi(row.argumentCount));
    }

    // Every row must have a type list, even the rows that lack a rule or a count.
    ASSERT_EQ(SignatureTable.TypeList.count(row.kind), 1u);
    const std::vector<SDataType> expected = ParseTypeList(row.typeList);
    const std::vector<SDataType>& actual = SignatureTable.TypeList.at(row.kind);
    // The sizes must match before the index loop, so that actual[i] stays inside its vector.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      // Each failure names the element index, so a wrong entry inside a repeated run such as "4 x
      // u08" can be found.
      EXPECT_EQ(actual[i].bitLen, expected[i].bitLen) << "element " << i;
      EXPECT_EQ(actual[i].calcType, expected[i].calcType) << "element " << i;
    }
  }
}

// ResultRule and TypeList hold one entry per published kind, and each of the two sparse maps lacks
// exactly one kind; no map holds a kind beyond the published ones.
TEST(SignatureTable, HoldsExactlyThePublishedKinds) {
  EXPECT_EQ(PublishedRows().size(), 196u);
  EXPECT_EQ(SignatureTable.ResultRule.size(), 196u);
  EXPECT_EQ(SignatureTable.TypeList.size(), 196u);
  EXPECT_EQ(SignatureTable.ArgumentRule.size(), 195u);   // devicenr has none
  EXPECT_EQ(SignatureTable.ArgumentCount.size(), 195u);  // gaimage has none
  // 0xfffb is 65531, which lies between 65530 and 65532 but is not among the published kinds.
  EXPECT_EQ(SignatureTable.ResultRule.count(0xfffb), 0u);  // initga never becomes an object
}

// After the built table's copies, SpareSignature holds 34 kinds, each with the value pair 0 and an
// empty second member; 16 and 43 are among them, 46 is not.
TEST(SignatureTable, SpareSignaturesAreTheCopiesSourcesAndTargets) {
  EXPECT_EQ(SignatureTable.SpareSignature.size(), 34u);
  for (const auto& entry : SignatureTable.SpareSignature) {
    EXPECT_EQ(entry.second.first, 0) << entry.first;
    EXPECT_TRUE(entry.second.second.empty()) << entry.first;
  }
  EXPECT_EQ(SignatureTable.SpareSignature.count(16), 1u);
  EXPECT_EQ(SignatureTable.SpareSignature.count(43), 1u);
  EXPECT_EQ(SignatureTable.SpareSignature.count(46), 0u);
}

// ArgumentRuleOf and ArgumentCountOf read a missing entry as 0: 143 has no argument rule and 134
// no count. Present entries come back as stored, 1 for kind 16 and -4 for kind 31, as in the
// published rows.
TEST(SignatureTable, MissingEntriesReadAsZero) {
  EXPECT_EQ(ArgumentRuleOf(SignatureTable, 143), 0);
  EXPECT_EQ(ArgumentCountOf(SignatureTable, 134), 0);
  EXPECT_EQ(ArgumentRuleOf(SignatureTable, 16), 1);
  EXPECT_EQ(ArgumentCountOf(SignatureTable, 31), -4);
}

// The expected values are those of row 62 in the published rows: rule 13 twice, count 1, and "f32,
// f32" as its list. The copy writes every map of the target, and afterwards source and target are
// both entries of SpareSignature.
TEST(CopySignature, ReplacesTheWholeTargetRow) {
  SSignatureTable table;
  CopySignature(table, 62, 46);  // sin over write
  EXPECT_EQ(table.ResultRule[46], 13);
  EXPECT_EQ(table.ArgumentRule[46], 13);
  EXPECT_EQ(table.ArgumentCount[46], 1);
  ASSERT_EQ(table.TypeList[46].size(), 2u);
  EXPECT_EQ(table.TypeList[46][1], TestType("f32"));
  EXPECT_EQ(table.SpareSignature.count(46), 1u);
  EXPECT_EQ(table.SpareSignature.count(62), 1u);
}

// A missing source entry is written as 0 into the target, and the checks show that the source's
// own map gains a 0 entry as well. The copied type list keeps its length, one element, like the
// published "u32" of kind 143.
TEST(CopySignature, MissingSourceEntriesBecomeZero) {
  SSignatureTable table;
  CopySignature(table, 143, 1000);  // devicenr has no ArgumentRule
  EXPECT_EQ(table.ArgumentRule.at(1000), 0);
  EXPECT_EQ(table.ArgumentRule.at(143), 0);
  EXPECT_EQ(table.TypeList.at(1000).size(), 1u);

  // Kind 134 has no argument count, so target 1001 gets a count of 0.
  CopySignature(table, 134, 1001);  // gaimage has no ArgumentCount
  EXPECT_EQ(table.ArgumentCount.at(1001), 0);
}

// Kind 0xfffb has no row in the built table, so the copy ends the process with exit code 104; the
// empty pattern accepts any text on the error stream.
TEST(CopySignatureDeathTest, SourceWithoutRowIsInternalError104) {
  EXPECT_EXIT(CopySignature(SignatureTable, 0xfffb, 1000), ::testing::ExitedWithCode(104),
              "");
}

}  // namespace
