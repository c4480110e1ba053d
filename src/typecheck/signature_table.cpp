#include "typecheck/signature_table.h"

#include <climits>
#include <string>

#include "diagnostics/error_exits.h"
#include "diagnostics/error_numbers.h"

namespace {

using namespace NEibHelfer;

// Marks a row that has no entry in a map (devicenr has no ArgumentRule,
// gaimage no ArgumentCount).
constexpr int NoEntry = INT_MIN;

// The types the rows use, named as in the language.
constexpr SDataType Any = NoType;         // no requirement, or no fixed result type
constexpr SDataType NoValue = VoidType;   // the function returns no value
constexpr SDataType B01{BitLen1Bit, CalcBit};
constexpr SDataType B24{BitLen24Bit, CalcBit};
constexpr SDataType U08{BitLen8Bit, CalcUnsigned};
constexpr SDataType U16{BitLen16Bit, CalcUnsigned};
constexpr SDataType U24{BitLen24Bit, CalcUnsigned};
constexpr SDataType U32{BitLen32Bit, CalcUnsigned};
constexpr SDataType U64{BitLen64Bit, CalcUnsigned};
constexpr SDataType S08{BitLen8Bit, CalcSigned};
constexpr SDataType S16{BitLen16Bit, CalcSigned};
constexpr SDataType S32{BitLen32Bit, CalcSigned};
constexpr SDataType F16{BitLen16Bit, CalcFloat};
constexpr SDataType F32{BitLen32Bit, CalcFloat};
constexpr SDataType T24{BitLen24Bit, CalcTime};
constexpr SDataType D24{BitLen24Bit, CalcDate};
constexpr SDataType Y64{BitLen64Bit, CalcDateTime};
constexpr SDataType C14{BitLen14Byte, CalcText};
constexpr SDataType C1400{BitLen1400Byte, CalcText};

struct SSignatureRow {
  int kind;
  int resultRule;
  int argumentRule;
  int argumentCount;
  std::vector<SDataType> types;  // element 0 result, then one per argument
};

// Every row that is not a copy of another, by kind.
const std::vector<SSignatureRow>& DirectRows() {
  static const std::vector<SSignatureRow> rows = {
    {6, 14, 14, 0, {Any}},  // constant
    {8, 11, 14, 0, {B01}},  // resetrs232
    {9, 13, 13, -2, {B01, U08, U08, U08, U08}},  // wtime, htime, mtime, stime
    {10, 13, 13, -2, {B01, U08, U08, U08, U08}},  // cwtime, chtime, cmtime, cstime
    {11, 13, 13, -2, {B01, U08, U08, U08}},  // date, month, day
    {13, 11, 14, 3, {B01, U08, U08, U08}},  // sun
    {14, 14, 14, 1, {Any, Any}},  // input
    {15, 14, 14, 1, {Any, Any}},  // message output
    {16, 6, 1, -2, {Any, Any, Any}},  // and, &&
    {18, 11, 1, 2, {B01}},  // ==
    {25, 13, 14, 1, {B01, B01}},  // if, if_then object
    {26, 6, 1, -1, {Any}},  // comobject
    {27, 6, 14, 1, {Any, Any}},  // !
    {29, 6, 3, 1, {Any}},  // negation -
    {30, 7, 14, 2, {Any, Any, Any}},  // convert
    // eibtelegramm: u08, u16 and 15 x u08
    {31, 14, 12, -4,
     {U08, U16, U08, U08, U08, U08, U08, U08, U08, U08, U08, U08, U08, U08, U08, U08, U08}},
    {32, 13, 12, 2, {U08, Any, U08}},  // extractuserdata
    {33, 13, 12, 1, {NoValue, T24}},  // gettime
    {34, 11, 14, 0, {T24}},  // settime
    {35, 13, 12, 1, {NoValue, D24}},  // getdate
    {36, 11, 14, 0, {D24}},  // setdate
    {37, 13, 12, 1, {NoValue, Y64}},  // gettimedate
    {38, 11, 14, 0, {Y64}},  // settimedate
    {40, 6, 3, -2, {Any}},  // min
    {44, 11, 14, 1, {NoValue, Any}},  // read
    {45, 11, 1, 2, {NoValue, Any, Any}},  // writeresponse
    {46, 11, 1, 2, {NoValue, Any, Any}},  // write
    {49, 13, 14, 1, {NoValue, B01}},  // debug
    {50, 13, 13, -1, {B24, U08, U08}},  // scene
    {51, 14, 14, 0, {Any}},  // group address
    {52, 13, 13, 2, {F32, F32, F32}},  // pow
    {53, 13, 13, 2, {F32, F32, F32}},  // log
    {54, 13, 14, 2, {NoValue, U08, U08}},  // storescene
    {56, 13, 14, 1, {B01, Any}},  // change
    {57, 13, 13, 3, {B01, U08, U08, U64}},  // cycle
    {60, 13, 14, 1, {B01, Any}},  // event
    {61, 13, 1, 2, {NoValue, Any, Any}},  // conditional assignment
    {62, 13, 13, 1, {F32, F32}},  // sin
    {64, 11, 14, 0, {B01}},  // systemstart
    {65, 6, 3, 1, {Any}},  // abs
    {66, 13, 13, 1, {F32, F32}},  // exp
    {74, 13, 12, 3, {C1400, C1400, U16, U16}},  // split
    {75, 13, 12, 3, {U16, C1400, C1400, U16}},  // find
    {76, 13, 14, -2, {B01, U16, U32, Any, Any}},  // readudp
    {77, 13, 14, -2, {NoValue, U16, U32, Any, Any}},  // sendudp
    {78, 13, 12, 1, {U32, C1400}},  // resolve
    {79, 13, 13, 5, {B01, B01, U64, U64, B01}},  // delay
    {80, 11, 14, 0, {F32, Any}},  // elevation
    {81, 11, 14, 0, {F32, Any}},  // azimuth
    {82, 13, 12, 3, {U08, C1400, C1400, C1400}},  // sendmail
    {83, 13, 14, 1, {U08, U08}},  // webbutton, button
    {84, 13, 14, -5, {NoValue, U08, Any, U08, U08, U08, U08}},  // webdisplay, display
    {85, 13, 14, 1, {U32, U32}},  // random
    {86, 11, 3, 3, {B01, Any, Any, Any}},  // hysteresis
    {87, 13, 12, 1, {U16, C1400}},  // size
    {88, 13, 14, 4, {U08, U08, U08, C14, C14}},  // webchart, chart
    {89, 6, 18, 2, {Any, Any, Any}},  // mod
    {90, 6, 2, 1, {Any, Any}},  // floor
    {91, 6, 2, 1, {Any, Any}},  // ceil
    {92, 7, 14, 3, {Any, C1400, Any, U16}},  // stringcast
    {93, 13, 14, 2, {U08, U08, U08}},  // mbutton
    {94, 13, 14, 4, {U08, U08, F16, F16, U08}},  // mchart
    {95, 13, 13, 1, {C1400, U08}},  // webinput
    {96, 13, 14, 1, {U08, U08}},  // getslider
    {97, 13, 14, 4, {NoValue, U08, U08, U08, U08}},  // setslider
    {98, 13, 14, 2, {U08, U08, U08}},  // pbutton
    {99, 13, 14, -6, {NoValue, U08, Any, U08, U08, U08, U08, U08}},  // pdisplay
    {100, 13, 14, 5, {U08, U08, U08, C14, C14, U08}},  // pchart
    {101, 13, 14, 3, {U08, U08, U08, U08}},  // mpbutton
    {102, 13, 14, 5, {U08, U08, F16, F16, U08, U08}},  // mpchart
    {103, 13, 13, 2, {C1400, U08, U08}},  // webpinput
    {104, 13, 14, 2, {U08, U08, U08}},  // getpslider
    {105, 13, 14, 5, {NoValue, U08, U08, U08, U08, U08}},  // setpslider
    {106, 13, 13, 0, {U08}},  // dayofweek
    {107, 11, 14, 0, {U08}},  // sunrisehour
    {108, 11, 14, 0, {U08}},  // sunriseminute
    {109, 11, 14, 0, {U08}},  // sunsethour
    {110, 11, 14, 0, {U08}},  // sunsetminute
    {111, 13, 14, 1, {Any, B01}},  // sleep
    {112, 13, 14, -3, {B01, U16, U32, Any, Any}},  // readtcp
    {113, 13, 14, -3, {NoValue, U16, U32, Any, Any}},  // sendtcp
    {114, 13, 14, 2, {U08, U16, U32}},  // connecttcp
    {115, 13, 14, 2, {U08, U16, U32}},  // closetcp
    {116, 13, 14, 1, {NoValue, U08}},  // changehour
    {122, 13, 14, -1, {B01, C1400, U16}},  // readrs232
    {123, 11, 14, -1, {NoValue, Any}},  // sendrs232
    {124, 11, 13, 3, {B01, C1400, Any, U16}},  // stringset
    {125, 6, 14, 1, {Any, Any}},  // eval
    {126, 13, 12, 2, {B01, Any, U16}},  // writeflash
    {127, 13, 12, 2, {B01, Any, U16}},  // readflash
    {128, 11, 14, -4, {C1400, Any, U08, U08, U08, U08, U08}},  // stringformat
    {129, 13, 14, 2, {C1400, U16, C1400}},  // readknx
    {130, 11, 14, 0, {B01}},  // startvpn
    {131, 11, 14, 0, {B01}},  // stopvpn
    {132, 11, 14, 1, {B01, C1400}},  // openvpnuser
    {133, 11, 14, 1, {B01}},  // closevpnuser
    {134, 11, 14, NoEntry, {C1400, U16}},  // gaimage
    {135, 13, 12, 3, {U08, C1400, C1400, C1400}},  // sendhtmlmail
    {136, 13, 13, 5, {B01, B01, U64, U64, B01}},  // after
    {137, 13, 14, 1, {B01, Any}},  // eventread
    {138, 13, 14, 1, {B01, Any}},  // eventresponse
    {139, 13, 14, 1, {B01, Any}},  // eventwrite
    {140, 13, 14, 4, {NoValue, U16, U32, C1400, U16}},  // sendtcparray
    {141, 13, 14, 4, {NoValue, U16, U32, C1400, U16}},  // sendudparray
    {142, 13, 14, 1, {U08, U32}},  // ping
    {143, 13, NoEntry, 0, {U32}},  // devicenr
    {144, 13, 13, 7, {C1400, U08, U16, U16, B01, U08, U08, C1400}},  // readrawknx
    {145, 13, 14, 1, {F32, U08}},  // geteslider
    {146, 13, 14, 4, {NoValue, U08, F32, U08, U08}},  // seteslider
    {147, 13, 14, 2, {F32, U08, U08}},  // getpeslider
    {148, 13, 14, 5, {NoValue, U08, F32, U08, U08, U08}},  // setpeslider
    {149, 13, 13, -3, {B01, U08, U08, B01, Any}},  // presetscene
    {150, 13, 14, 0, {C1400}},  // elog
    {151, 13, 14, 0, {U16}},  // elognum
    {152, 11, 14, 0, {U64}},  // utctime
    {154, 13, 14, 6, {NoValue, U08, C1400, U08, U08, U08, U08}},  // plink
    {155, 13, 14, 5, {NoValue, U08, C1400, U08, U08, U08, C1400}},  // link
    {156, 13, 14, 4, {NoValue, U08, C1400, U08, C1400}},  // picture
    {157, 13, 12, 1, {U16, C1400}},  // capacity
    {158, 13, 12, 5, {U08, C1400, C1400, C1400, C1400, U32}},  // ftpconfig
    {159, 13, 12, -2, {U08, U08, C1400, C1400}},  // sendftp
    {160, 13, 12, 1, {U08, U08}},  // flushftp
    {161, 11, 13, 2, {B01, U08, U08}},  // presun
    {162, 11, 14, 1, {C1400, U64}},  // utcconvert
    {163, 11, 14, 1, {U64, C1400}},  // utc
    {164, 13, 12, 4, {U08, U08, U08, U16, Any}},  // timebufferconfig
    {165, 13, 12, 2, {U08, U08, Any}},  // timebufferadd
    {166, 13, 12, 1, {U08, U08}},  // timebufferstore
    {167, 13, 12, 1, {U08, U08}},  // timebufferread
    {168, 13, 12, 3, {U08, U08, U64, Any, U64}},  // timebuffervalue
    {169, 13, 12, 1, {U16, U08}},  // timebuffersize
    {170, 13, 12, 5, {NoValue, U08, U08, U08, U16, U16}},  // mtimechartpos
    {171, 13, 12, 5, {NoValue, U08, U08, U08, U64, U64}},  // mtimechart
    {173, 6, 17, 2, {Any, Any, S08}},  // shift
    {174, 13, 12, 1, {U08, U08}},  // ftpstate
    {175, 13, 12, 1, {U32, U08}},  // ftptimeout
    {176, 13, 12, 1, {U16, U08}},  // ftpbuffer
    {177, 13, 14, 2, {NoValue, U08, C1400}},  // weboutput
    {181, 13, 12, 3, {C1400, C1400, C14, C14}},  // encode
    {183, 13, 12, 1, {NoValue, U64}},  // tinmarmaster
    {187, 13, 12, 2, {C1400, Any, C14}},  // getganame
    {188, 13, 12, 3, {C1400, C1400, C14, C14}},  // urlencode
    {189, 6, 12, 1, {C1400, C1400}},  // md5sum
    {190, 13, 12, 0, {U16}},  // processingtime
    {191, 11, 14, 1, {C1400, U64}},  // localtimeconvert
    {192, 11, 14, 1, {U64, C1400}},  // localtime
    {193, 13, 12, 3, {C1400, C1400, C14, C14}},  // urldecode
    {194, 11, 14, 0, {C1400}},  // getvpnusers
    {195, 13, 14, 5, {S32, C1400, S32, C1400, C1400, C1400}},  // sendprowl
    {196, 11, 14, 0, {U64}},  // difftime
    {197, 13, 12, -1, {C1400, U08, U08}},  // tostring
    {198, 13, 12, 1, {B01, Any}},  // writeflashvar
    {199, 13, 12, 1, {B01, Any}},  // readflashvar
    {200, 13, 12, 1, {U08, U08}},  // timebufferclear
    {201, 13, 12, 1, {U08, S16}},  // eastermonth
    {202, 13, 12, 1, {U08, S16}},  // easterday
    {0xfff9, 13, 13, 5, {B01, B01, U64, U64, B01}},  // afterc
    {0xfffa, 13, 13, 5, {B01, B01, U64, U64, B01}},  // delayc
    {0xfffc, 11, 14, 1, {U16, Any}},  // getaddress
    {0xfffd, 12, 14, 1, {U16, Any}},  // address
    {48, 13, 13, 3, {U16, U16, Any, U08}},  // no keyword
    {58, 13, 14, 1, {B01, Any}},  // no keyword
    {59, 11, 14, 1, {NoValue, Any}},  // no keyword
    {172, 13, 12, 4, {NoValue, U08, U08, U08, U08}},  // no keyword
    {179, 13, 12, 3, {NoValue, U24, B01, U08}},  // no keyword
    {180, 13, 12, 1, {U08, U24}},  // no keyword
    {182, 13, 12, 4, {NoValue, U24, U08, U08, U08}},  // no keyword
    {184, 13, 12, 1, {NoValue, U24}},  // no keyword
    {185, 13, 12, 2, {NoValue, U24, S08}},  // no keyword
    {186, 13, 12, 2, {NoValue, U24, U08, B01}},  // no keyword
  };
  return rows;
}

// The rows that equal another row, and the fields in which a copy differs.
// Order matters: a field assigned after a copy reaches only the later copies.
enum ECopyAction { Copy, SetArgumentRule };

struct SCopyStep {
  ECopyAction action;
  int first;   // Copy: source kind; SetArgumentRule: the kind
  int second;  // Copy: target kind; SetArgumentRule: the value
};

const std::vector<SCopyStep>& CopySteps() {
  static const std::vector<SCopyStep> steps = {
      // and -> or, xor, mult; mult (arithmetic) -> add (not bit), subtraction
      {Copy, 16, 17}, {Copy, 16, 73}, {Copy, 16, 24}, {SetArgumentRule, 24, 3},
      {Copy, 24, 23}, {SetArgumentRule, 23, 4}, {Copy, 24, 72},
      // == -> !=, >; > (arithmetic) -> >=, <, <=
      {Copy, 18, 28}, {Copy, 18, 19}, {SetArgumentRule, 19, 3},
      {Copy, 19, 20}, {Copy, 19, 21}, {Copy, 19, 22},
      // if_then -> if_else
      {Copy, 25, 47},
      // storescene -> callscene
      {Copy, 54, 55},
      // dayofweek -> hour, second, minute
      {Copy, 106, 119}, {Copy, 106, 121}, {Copy, 106, 120},
      // changehour -> changeminute, changesecond
      {Copy, 116, 117}, {Copy, 116, 118},
      // sin -> asin, cos, acos, sqrt, tan, atan
      {Copy, 62, 69}, {Copy, 62, 63}, {Copy, 62, 70}, {Copy, 62, 68}, {Copy, 62, 67},
      {Copy, 62, 71},
      // min -> max, average, div
      {Copy, 40, 41}, {Copy, 40, 42}, {Copy, 40, 43},
  };
  return steps;
}

void FillRow(SSignatureTable& table, const SSignatureRow& row) {
  table.ResultRule[row.kind] = row.resultRule;
  if (row.argumentRule != NoEntry) table.ArgumentRule[row.kind] = row.argumentRule;
  std::vector<SDataType>& types = table.TypeList[row.kind];
  for (const SDataType& type : row.types) types.push_back(type);
  if (row.argumentCount != NoEntry) table.ArgumentCount[row.kind] = row.argumentCount;
}

int EntryOrZero(const std::map<int, int>& map, int kind) {
  auto found = map.find(kind);
  return found == map.end() ? 0 : found->second;
}

}  // namespace

SSignatureTable SignatureTable;

SSignatureTable::SSignatureTable() {
  for (const SSignatureRow& row : DirectRows()) FillRow(*this, row);
  for (const SCopyStep& step : CopySteps()) {
    if (step.action == Copy)
      CopySignature(*this, step.first, step.second);
    else
      ArgumentRule[step.first] = step.second;
  }
}

void CopySignature(SSignatureTable& table, int from, int to) {
  if (table.ResultRule.find(from) == table.ResultRule.end()) InternalError(MissingResultRuleError);
  table.ResultRule[to] = table.ResultRule[from];
  table.ArgumentRule[to] = table.ArgumentRule[from];
  table.TypeList[to] = table.TypeList[from];
  table.ArgumentCount[to] = table.ArgumentCount[from];
  table.SpareSignature[to] = table.SpareSignature[from];
}

int ArgumentRuleOf(const SSignatureTable& table, int kind) {
  return EntryOrZero(table.ArgumentRule, kind);
}

int ArgumentCountOf(const SSignatureTable& table, int kind) {
  return EntryOrZero(table.ArgumentCount, kind);
}
