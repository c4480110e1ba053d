/*
 * Builds the one global signature table the type checker reads: for each object kind, a result
 * rule, an argument rule, a list of data types (result first, then one per argument) and an
 * argument count. The constructor first loads every row of DirectRows through FillRow. It then
 * runs CopySteps strictly in their listed order, cloning whole signatures from one kind to another
 * and overriding single argument rules, so a copy made after an override carries it and a copy
 * made before does not. ArgumentRuleOf and ArgumentCountOf read the finished table without
 * changing it and give 0 for a kind that has no entry.
 */
#include "typecheck/signature_table.h"

#include <climits>
#include <string>

#include "diagnostics/error_exits.h"
#include "diagnostics/error_numbers.h"
#include "diagnostics/object_kinds.h"

namespace {

using namespace NEibHelfer;

// Marks a row that has no entry in a map (devicenr has no ArgumentRule,
// gaimage no ArgumentCount).
constexpr int NoEntry = INT_MIN;

// The types the rows use, named as in the language.
constexpr SDataType Any = NoType;         // no requirement, or no fixed result type
constexpr SDataType NoValue = VoidType;   // the function returns no value
// Each type pairs a bit length with a calculation class, and the name follows that pairing: B01 is
// a 1-bit value, U16 a 16-bit unsigned one, T24 a 24-bit time. C14 and C1400 are texts whose
// lengths are counted in bytes, not bits.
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

// One signature as written in DirectRows. NoEntry in argumentRule or argumentCount means FillRow
// leaves that map without an entry for the kind, so the lookup functions return 0 for it.
struct SSignatureRow {
  int kind;
  int resultRule;
  int argumentRule;
  int argumentCount;
  std::vector<SDataType> types;  // element 0 result, then one per argument
};

// Every row that is not a copy of another, by kind.
const std::vector<SSignatureRow>& DirectRows() {
  // Built once, on the first call, as a function-local static, so the constructor of the global
  // table reads a finished vector. Example row: KindPow {F32, F32, F32} is a 32-bit float result
  // with two float arguments, and its argument count of 2 matches those two argument types.
  static const std::vector<SSignatureRow> rows = {
    {KindConstant, 14, 14, 0, {Any}},
    {KindResetRs232, 11, 14, 0, {B01}},
    {KindTimeSwitch, 13, 13, -2, {B01, U08, U08, U08, U08}},  // wtime, htime, mtime, stime
    {KindTimeSwitchC, 13, 13, -2, {B01, U08, U08, U08, U08}},  // cwtime, chtime, cmtime, cstime
    {KindDate, 13, 13, -2, {B01, U08, U08, U08}},  // date, month, day
    {KindSun, 11, 14, 3, {B01, U08, U08, U08}},
    {KindInput, 14, 14, 1, {Any, Any}},
    {KindMessageOutput, 14, 14, 1, {Any, Any}},
    {KindAnd, 6, 1, -2, {Any, Any, Any}},  // and, &&
    {KindEqual, 11, 1, 2, {B01}},  // ==
    {KindIfThen, 13, 14, 1, {B01, B01}},  // if, if_then object
    {KindVariable, 6, 1, -1, {Any}},  // comobject
    {KindNot, 6, 14, 1, {Any, Any}},  // !
    {KindNegate, 6, 3, 1, {Any}},  // negation -
    {KindConvert, 7, 14, 2, {Any, Any, Any}},
    // eibtelegramm: u08, u16 and 15 x u08
    {KindEibTelegram, 14, 12, -4,
     {U08, U16, U08, U08, U08, U08, U08, U08, U08, U08, U08, U08, U08, U08, U08, U08, U08}},
    {KindExtractUserData, 13, 12, 2, {U08, Any, U08}},
    {KindGetTime, 13, 12, 1, {NoValue, T24}},
    {KindSetTime, 11, 14, 0, {T24}},
    {KindGetDate, 13, 12, 1, {NoValue, D24}},
    {KindSetDate, 11, 14, 0, {D24}},
    {KindGetTimeDate, 13, 12, 1, {NoValue, Y64}},
    {KindSetTimeDate, 11, 14, 0, {Y64}},
    {KindMin, 6, 3, -2, {Any}},
    {KindRead, 11, 14, 1, {NoValue, Any}},
    {KindWriteResponse, 11, 1, 2, {NoValue, Any, Any}},
    {KindWrite, 11, 1, 2, {NoValue, Any, Any}},
    {KindDebug, 13, 14, 1, {NoValue, B01}},
    {KindScene, 13, 13, -1, {B24, U08, U08}},
    {KindGroupAddress, 14, 14, 0, {Any}},
    {KindPow, 13, 13, 2, {F32, F32, F32}},
    {KindLog, 13, 13, 2, {F32, F32, F32}},
    {KindStoreScene, 13, 14, 2, {NoValue, U08, U08}},
    {KindChange, 13, 14, 1, {B01, Any}},
    {KindCycle, 13, 13, 3, {B01, U08, U08, U64}},
    {KindEvent, 13, 14, 1, {B01, Any}},
    {KindConditionalAssignment, 13, 1, 2, {NoValue, Any, Any}},
    {KindSin, 13, 13, 1, {F32, F32}},
    {KindSystemStart, 11, 14, 0, {B01}},
    {KindAbs, 6, 3, 1, {Any}},
    {KindExp, 13, 13, 1, {F32, F32}},
    {KindSplit, 13, 12, 3, {C1400, C1400, U16, U16}},
    {KindFind, 13, 12, 3, {U16, C1400, C1400, U16}},
    {KindReadUdp, 13, 14, -2, {B01, U16, U32, Any, Any}},
    {KindSendUdp, 13, 14, -2, {NoValue, U16, U32, Any, Any}},
    {KindResolve, 13, 12, 1, {U32, C1400}},
    {KindDelay, 13, 13, 5, {B01, B01, U64, U64, B01}},
    {KindElevation, 11, 14, 0, {F32, Any}},
    {KindAzimuth, 11, 14, 0, {F32, Any}},
    {KindSendMail, 13, 12, 3, {U08, C1400, C1400, C1400}},
    {KindButton, 13, 14, 1, {U08, U08}},  // webbutton, button
    {KindDisplay, 13, 14, -5, {NoValue, U08, Any, U08, U08, U08, U08}},  // webdisplay, display
    {KindRandom, 13, 14, 1, {U32, U32}},
    {KindHysteresis, 11, 3, 3, {B01, Any, Any, Any}},
    {KindSize, 13, 12, 1, {U16, C1400}},
    {KindChart, 13, 14, 4, {U08, U08, U08, C14, C14}},  // webchart, chart
    {KindMod, 6, 18, 2, {Any, Any, Any}},
    {KindFloor, 6, 2, 1, {Any, Any}},
    {KindCeil, 6, 2, 1, {Any, Any}},
    {KindStringCast, 7, 14, 3, {Any, C1400, Any, U16}},
    {KindMButton, 13, 14, 2, {U08, U08, U08}},
    {KindMChart, 13, 14, 4, {U08, U08, F16, F16, U08}},
    {KindWebInput, 13, 13, 1, {C1400, U08}},
    {KindGetSlider, 13, 14, 1, {U08, U08}},
    {KindSetSlider, 13, 14, 4, {NoValue, U08, U08, U08, U08}},
    {KindPButton, 13, 14, 2, {U08, U08, U08}},
    {KindPDisplay, 13, 14, -6, {NoValue, U08, Any, U08, U08, U08, U08, U08}},
    {KindPChart, 13, 14, 5, {U08, U08, U08, C14, C14, U08}},
    {KindMPButton, 13, 14, 3, {U08, U08, U08, U08}},
    {KindMPChart, 13, 14, 5, {U08, U08, F16, F16, U08, U08}},
    {KindWebPInput, 13, 13, 2, {C1400, U08, U08}},
    {KindGetPSlider, 13, 14, 2, {U08, U08, U08}},
    {KindSetPSlider, 13, 14, 5, {NoValue, U08, U08, U08, U08, U08}},
    {KindDayOfWeek, 13, 13, 0, {U08}},
    {KindSunriseHour, 11, 14, 0, {U08}},
    {KindSunriseMinute, 11, 14, 0, {U08}},
    {KindSunsetHour, 11, 14, 0, {U08}},
    {KindSunsetMinute, 11, 14, 0, {U08}},
    {KindSleep, 13, 14, 1, {Any, B01}},
    {KindReadTcp, 13, 14, -3, {B01, U16, U32, Any, Any}},
    {KindSendTcp, 13, 14, -3, {NoValue, U16, U32, Any, Any}},
    {KindConnectTcp, 13, 14, 2, {U08, U16, U32}},
    {KindCloseTcp, 13, 14, 2, {U08, U16, U32}},
    {KindChangeHour, 13, 14, 1, {NoValue, U08}},
    {KindReadRs232, 13, 14, -1, {B01, C1400, U16}},
    {KindSendRs232, 11, 14, -1, {NoValue, Any}},
    {KindStringSet, 11, 13, 3, {B01, C1400, Any, U16}},
    {KindEval, 6, 14, 1, {Any, Any}},
    {KindWriteFlash, 13, 12, 2, {B01, Any, U16}},
    {KindReadFlash, 13, 12, 2, {B01, Any, U16}},
    {KindStringFormat, 11, 14, -4, {C1400, Any, U08, U08, U08, U08, U08}},
    {KindReadKnx, 13, 14, 2, {C1400, U16, C1400}},
    {KindStartVpn, 11, 14, 0, {B01}},
    {KindStopVpn, 11, 14, 0, {B01}},
    {KindOpenVpnUser, 11, 14, 1, {B01, C1400}},
    {KindCloseVpnUser, 11, 14, 1, {B01}},
    {KindGaImage, 11, 14, NoEntry, {C1400, U16}},
    {KindSendHtmlMail, 13, 12, 3, {U08, C1400, C1400, C1400}},
    {KindAfter, 13, 13, 5, {B01, B01, U64, U64, B01}},
    {KindEventRead, 13, 14, 1, {B01, Any}},
    {KindEventResponse, 13, 14, 1, {B01, Any}},
    {KindEventWrite, 13, 14, 1, {B01, Any}},
    {KindSendTcpArray, 13, 14, 4, {NoValue, U16, U32, C1400, U16}},
    {KindSendUdpArray, 13, 14, 4, {NoValue, U16, U32, C1400, U16}},
    {KindPing, 13, 14, 1, {U08, U32}},
    {KindDeviceNr, 13, NoEntry, 0, {U32}},
    {KindReadRawKnx, 13, 13, 7, {C1400, U08, U16, U16, B01, U08, U08, C1400}},
    {KindGetESlider, 13, 14, 1, {F32, U08}},
    {KindSetESlider, 13, 14, 4, {NoValue, U08, F32, U08, U08}},
    {KindGetPESlider, 13, 14, 2, {F32, U08, U08}},
    {KindSetPESlider, 13, 14, 5, {NoValue, U08, F32, U08, U08, U08}},
    {KindPresetScene, 13, 13, -3, {B01, U08, U08, B01, Any}},
    {KindELog, 13, 14, 0, {C1400}},
    {KindELogNum, 13, 14, 0, {U16}},
    {KindUtcTime, 11, 14, 0, {U64}},
    {KindPLink, 13, 14, 6, {NoValue, U08, C1400, U08, U08, U08, U08}},
    {KindLink, 13, 14, 5, {NoValue, U08, C1400, U08, U08, U08, C1400}},
    {KindPicture, 13, 14, 4, {NoValue, U08, C1400, U08, C1400}},
    {KindCapacity, 13, 12, 1, {U16, C1400}},
    {KindFtpConfig, 13, 12, 5, {U08, C1400, C1400, C1400, C1400, U32}},
    {KindSendFtp, 13, 12, -2, {U08, U08, C1400, C1400}},
    {KindFlushFtp, 13, 12, 1, {U08, U08}},
    {KindPreSun, 11, 13, 2, {B01, U08, U08}},
    {KindUtcConvert, 11, 14, 1, {C1400, U64}},
    {KindUtc, 11, 14, 1, {U64, C1400}},
    {KindTimeBufferConfig, 13, 12, 4, {U08, U08, U08, U16, Any}},
    {KindTimeBufferAdd, 13, 12, 2, {U08, U08, Any}},
    {KindTimeBufferStore, 13, 12, 1, {U08, U08}},
    {KindTimeBufferRead, 13, 12, 1, {U08, U08}},
    {KindTimeBufferValue, 13, 12, 3, {U08, U08, U64, Any, U64}},
    {KindTimeBufferSize, 13, 12, 1, {U16, U08}},
    {KindMTimeChartPos, 13, 12, 5, {NoValue, U08, U08, U08, U16, U16}},
    {KindMTimeChart, 13, 12, 5, {NoValue, U08, U08, U08, U64, U64}},
    {KindShift, 6, 17, 2, {Any, Any, S08}},
    {KindFtpState, 13, 12, 1, {U08, U08}},
    {KindFtpTimeout, 13, 12, 1, {U32, U08}},
    {KindFtpBuffer, 13, 12, 1, {U16, U08}},
    {KindWebOutput, 13, 14, 2, {NoValue, U08, C1400}},
    {KindEncode, 13, 12, 3, {C1400, C1400, C14, C14}},
    {KindTinmarMaster, 13, 12, 1, {NoValue, U64}},
    {KindGetGaName, 13, 12, 2, {C1400, Any, C14}},
    {KindUrlEncode, 13, 12, 3, {C1400, C1400, C14, C14}},
    {KindMd5Sum, 6, 12, 1, {C1400, C1400}},
    {KindProcessingTime, 13, 12, 0, {U16}},
    {KindLocalTimeConvert, 11, 14, 1, {C1400, U64}},
    {KindLocalTime, 11, 14, 1, {U64, C1400}},
    {KindUrlDecode, 13, 12, 3, {C1400, C1400, C14, C14}},
    {KindGetVpnUsers, 11, 14, 0, {C1400}},
    {KindSendProwl, 13, 14, 5, {S32, C1400, S32, C1400, C1400, C1400}},
    {KindDiffTime, 11, 14, 0, {U64}},
    {KindToString, 13, 12, -1, {C1400, U08, U08}},
    {KindWriteFlashVar, 13, 12, 1, {B01, Any}},
    {KindReadFlashVar, 13, 12, 1, {B01, Any}},
    {KindTimeBufferClear, 13, 12, 1, {U08, U08}},
    {KindEasterMonth, 13, 12, 1, {U08, S16}},
    {KindEasterDay, 13, 12, 1, {U08, S16}},
    {KindAfterC, 13, 13, 5, {B01, B01, U64, U64, B01}},
    {KindDelayC, 13, 13, 5, {B01, B01, U64, U64, B01}},
    {KindGetAddress, 11, 14, 1, {U16, Any}},
    {KindAddress, 12, 14, 1, {U16, Any}},
    {KindReserved48, 13, 13, 3, {U16, U16, Any, U08}},
    {KindReserved58, 13, 14, 1, {B01, Any}},
    {KindReserved59, 11, 14, 1, {NoValue, Any}},
    {KindReserved172, 13, 12, 4, {NoValue, U08, U08, U08, U08}},
    {KindReserved179, 13, 12, 3, {NoValue, U24, B01, U08}},
    {KindReserved180, 13, 12, 1, {U08, U24}},
    {KindReserved182, 13, 12, 4, {NoValue, U24, U08, U08, U08}},
    {KindReserved184, 13, 12, 1, {NoValue, U24}},
    {KindReserved185, 13, 12, 2, {NoValue, U24, S08}},
    {KindReserved186, 13, 12, 2, {NoValue, U24, U08, B01}},
  };
  return rows;
}

// The rows that equal another row, and the fields in which a copy differs.
// Order matters: a field assigned after a copy reaches only the later copies.
enum ECopyAction { Copy, SetArgumentRule };

// Both fields are plain ints, so `first` holds a kind for either action, while `second` holds a
// kind only for Copy and a rule value for SetArgumentRule.
struct SCopyStep {
  ECopyAction action;
  int first;   // Copy: source kind; SetArgumentRule: the kind
  int second;  // Copy: target kind; SetArgumentRule: the value
};

const std::vector<SCopyStep>& CopySteps() {
  // Worked order: KindMultiply is copied from KindAnd with argument rule 1, then set to 3. KindAdd
  // is copied from it, inherits 3 and is then set to 4. KindSubtract is copied from KindMultiply
  // after that and keeps 3, while KindOr and KindXor, copied before the override, keep 1. In the
  // same way KindNotEqual keeps rule 1 from KindEqual, and KindGreaterEqual, KindLess and
  // KindLessEqual get 3. Every source kind must already have a ResultRule when its step runs.
  static const std::vector<SCopyStep> steps = {
      // and -> or, xor, mult; mult (arithmetic) -> add (not bit), subtraction
      {Copy, KindAnd, KindOr}, {Copy, KindAnd, KindXor}, {Copy, KindAnd, KindMultiply},
      {SetArgumentRule, KindMultiply, 3}, {Copy, KindMultiply, KindAdd}, {SetArgumentRule, KindAdd, 4},
      {Copy, KindMultiply, KindSubtract},
      // == -> !=, >; > (arithmetic) -> >=, <, <=
      {Copy, KindEqual, KindNotEqual}, {Copy, KindEqual, KindGreater}, {SetArgumentRule, KindGreater, 3},
      {Copy, KindGreater, KindGreaterEqual}, {Copy, KindGreater, KindLess}, {Copy, KindGreater, KindLessEqual},
      // if_then -> if_else
      {Copy, KindIfThen, KindIfElse},
      // storescene -> callscene
      {Copy, KindStoreScene, KindCallScene},
      // dayofweek -> hour, second, minute
      {Copy, KindDayOfWeek, KindHour}, {Copy, KindDayOfWeek, KindSecond}, {Copy, KindDayOfWeek, KindMinute},
      // changehour -> changeminute, changesecond
      {Copy, KindChangeHour, KindChangeMinute}, {Copy, KindChangeHour, KindChangeSecond},
      // sin -> asin, cos, acos, sqrt, tan, atan
      {Copy, KindSin, KindAsin}, {Copy, KindSin, KindCos}, {Copy, KindSin, KindAcos}, {Copy, KindSin, KindSqrt},
      {Copy, KindSin, KindTan}, {Copy, KindSin, KindAtan},
      // min -> max, average, div
      {Copy, KindMin, KindMax}, {Copy, KindMin, KindAverage}, {Copy, KindMin, KindDivide},
  };
  return steps;
}

// Loads one direct row into the table's maps. ResultRule and TypeList always get an entry for the
// kind; ArgumentRule and ArgumentCount get one only when the row's value is not NoEntry.
void FillRow(SSignatureTable& table, const SSignatureRow& row) {
  table.ResultRule[row.kind] = row.resultRule;
  if (row.argumentRule != NoEntry) table.ArgumentRule[row.kind] = row.argumentRule;
  std::vector<SDataType>& types = table.TypeList[row.kind];
  // The types are appended, not assigned, so a kind listed twice in DirectRows would end up with
  // both rows' types in one list.
  for (const SDataType& type : row.types) types.push_back(type);
  if (row.argumentCount != NoEntry) table.ArgumentCount[row.kind] = row.argumentCount;
}

// Uses find instead of operator[], so the const map stays unchanged and an absent kind yields 0
// rather than gaining an entry.
int EntryOrZero(const std::map<int, int>& map, int kind) {
  auto found = map.find(kind);
  return found == map.end() ? 0 : found->second;
}

}  // namespace

// The single table, filled completely by its constructor when this file's globals are initialized.
SSignatureTable SignatureTable;

// All direct rows must be loaded before any copy step runs, because each copy reads its source
// from the maps filled here.
SSignatureTable::SSignatureTable() {
  for (const SSignatureRow& row : DirectRows()) FillRow(*this, row);
  for (const SCopyStep& step : CopySteps()) {
    if (step.action == Copy)
      CopySignature(*this, step.first, step.second);
    else
      ArgumentRule[step.first] = step.second;
  }
}

// Overwrites every entry of `to` with the entries of `from`. Of the five maps, only ResultRule is
// checked for an entry of `from`, and that check runs before any copying.
void CopySignature(SSignatureTable& table, int from, int to) {
  if (table.ResultRule.find(from) == table.ResultRule.end()) InternalError(MissingResultRuleError);
  table.ResultRule[to] = table.ResultRule[from];
  // ArgumentRule is a std::map<int, int>, so operator[] on a source with no entry inserts 0 for
  // it. The target then gets an entry of 0 instead of staying without one; the same holds for
  // ArgumentCount below.
  table.ArgumentRule[to] = table.ArgumentRule[from];
  table.TypeList[to] = table.TypeList[from];
  table.ArgumentCount[to] = table.ArgumentCount[from];
  // No row in this file fills SpareSignature, so whatever the source holds there is copied
  // unchanged.
  table.SpareSignature[to] = table.SpareSignature[from];
}

// Returns 0 for a kind with no argument-rule entry; among the direct rows that is KindDeviceNr,
// whose row gives NoEntry.
int ArgumentRuleOf(const SSignatureTable& table, int kind) {
  return EntryOrZero(table.ArgumentRule, kind);
}

// Returns 0 for a kind with no count, such as KindGaImage. A result of 0 therefore cannot be told
// apart from a stored count of 0, as KindConstant has.
int ArgumentCountOf(const SSignatureTable& table, int kind) {
  return EntryOrZero(table.ArgumentCount, kind);
}
