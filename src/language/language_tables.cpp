/*
 * Builds the compiler's fixed language data once, from rows of plain data, into maps and sorted
 * vectors: section names, ESF column names, built-in function keywords with their ids and argument
 * counts, sets of function ids, string-length and argument-index positions, argument-kind
 * signatures and value ranges per type. The first call to any accessor runs Tables(), which
 * constructs the single STables. Its default member initialisers call MakeSet for each set in
 * declaration order, and each call also sets that set's bit in KindSetMarks. The constructor body
 * then fills the maps. KindSetMarks holds only zeros until that first call, so code that reads it
 * directly must first call an accessor or construct a LanguageTables.
 */
#include "language/language_tables.h"

#include <algorithm>
#include <climits>
#include <iterator>

#include "language/rule_tags.h"

int DummyVariableCounter = 0;
// One entry per object kind, indexed by kind id. Bit n is set when the kind belongs to the set at
// position n of EFunctionIdSet. The array is zero-initialised statically, so MakeSet can OR into
// it even when the tables are built from another file's static initialiser.
std::array<std::uint16_t, KindCount> KindSetMarks = {};

namespace {

// Marks a keyword whose argument count the code generator leaves unchecked.
constexpr int NoArity = INT_MIN;

// Copied in this order into SectionNames(), so callers see the sections in the order listed here.
const char* const SectionNameList[] = {
    "ETS-ESF", "ShowETSAdresses", "Vanto",     "Output",      "Location", "Macros",
    "MacroLibs", "MailConf",      "WebServer", "RS232",       "Performance", "FTP",
    "InitGA",  "NTP",             "Ports",     "ModBusTCP",
};

// Copied in this order into EsfColumns().
const char* const EsfColumnList[] = {"Hauptgruppe", "Mittelgruppe", "Adresse", "Name", "Typ", "Prio"};

// One row per keyword. An arity of 0 means no arguments, 2 means exactly two, and -4
// (stringformat) means four or more. NoArity keeps the keyword out of FunctionArity() altogether.
struct SFunctionRow {
  const char* keyword;
  // Several keywords share one id. For example, wtime, htime, mtime and stime all give
  // KindTimeSwitch, and button and webbutton both give KindButton. Their counts can differ
  // (display is -5 but webdisplay is 5), so the keyword, not the id, selects the count.
  int id;
  int arity;  // n: exactly n; -n: n or more; NoArity: not counted
};

// The built-in functions in registration order; the id of each is its object
// kind, named from object_kinds.def, where the numbers are kept.
const SFunctionRow BuiltInFunctions[] = {
    {"and", KindAnd, NoArity},
    {"or", KindOr, NoArity},
    {"if", KindIfThen, NoArity},
    {"add", KindAdd, NoArity},
    {"mult", KindMultiply, NoArity},
    {"div", KindDivide, NoArity},
    {"after", KindAfter, 2},
    {"delay", KindDelay, 2},
    {"afterc", KindAfterC, 3},
    {"delayc", KindDelayC, 3},
    {"cycle", KindCycle, 2},
    {"change", KindChange, 1},
    {"sleep", KindSleep, 1},
    {"event", KindEvent, 1},
    {"eventread", KindEventRead, 1},
    {"eventwrite", KindEventWrite, 1},
    {"eventresponse", KindEventResponse, 1},
    {"wtime", KindTimeSwitch, 4},
    {"htime", KindTimeSwitch, 3},
    {"mtime", KindTimeSwitch, 2},
    {"stime", KindTimeSwitch, 1},
    {"cwtime", KindTimeSwitchC, 4},
    {"chtime", KindTimeSwitchC, 3},
    {"cmtime", KindTimeSwitchC, 2},
    {"cstime", KindTimeSwitchC, 1},
    {"date", KindDate, 3},
    {"month", KindDate, 2},
    {"day", KindDate, 1},
    {"eastermonth", KindEasterMonth, 1},
    {"easterday", KindEasterDay, 1},
    {"sun", KindSun, 0},
    {"presun", KindPreSun, 2},
    {"azimuth", KindAzimuth, 0},
    {"elevation", KindElevation, 0},
    {"sunrisehour", KindSunriseHour, 0},
    {"sunriseminute", KindSunriseMinute, 0},
    {"sunsethour", KindSunsetHour, 0},
    {"sunsetminute", KindSunsetMinute, 0},
    {"startvpn", KindStartVpn, 0},
    {"stopvpn", KindStopVpn, 0},
    {"openvpnuser", KindOpenVpnUser, 1},
    {"closevpnuser", KindCloseVpnUser, 1},
    {"getvpnusers", KindGetVpnUsers, 0},
    {"dayofweek", KindDayOfWeek, 0},
    {"hour", KindHour, 0},
    {"minute", KindMinute, 0},
    {"second", KindSecond, 0},
    {"changehour", KindChangeHour, 1},
    {"changeminute", KindChangeMinute, 1},
    {"changesecond", KindChangeSecond, 1},
    {"utctime", KindUtcTime, 0},
    {"utc", KindUtc, 1},
    {"localtime", KindLocalTime, 1},
    {"difftime", KindDiffTime, 0},
    {"utcconvert", KindUtcConvert, 1},
    {"localtimeconvert", KindLocalTimeConvert, 1},
    {"processingtime", KindProcessingTime, 0},
    {"timebufferconfig", KindTimeBufferConfig, 4},
    {"timebufferadd", KindTimeBufferAdd, 2},
    {"timebufferstore", KindTimeBufferStore, 1},
    {"timebufferread", KindTimeBufferRead, 1},
    {"timebuffersize", KindTimeBufferSize, 1},
    {"timebuffervalue", KindTimeBufferValue, 4},
    {"timebufferclear", KindTimeBufferClear, 1},
    {"mtimechartpos", KindMTimeChartPos, 5},
    {"mtimechart", KindMTimeChart, 5},
    {"resolve", KindResolve, 1},
    {"convert", KindConvert, 2},
    {"eibtelegramm", KindEibTelegram, NoArity},
    {"extractuserdata", KindExtractUserData, 2},
    {"settime", KindSetTime, 0},
    {"gettime", KindGetTime, 1},
    {"setdate", KindSetDate, 0},
    {"getdate", KindGetDate, 1},
    {"gettimedate", KindGetTimeDate, 1},
    {"settimedate", KindSetTimeDate, 0},
    {"max", KindMax, NoArity},
    {"min", KindMin, NoArity},
    {"average", KindAverage, NoArity},
    {"division", KindDivide, NoArity},
    {"input", KindInput, 1},
    {"address", KindAddress, 1},
    {"getaddress", KindGetAddress, 1},
    {"initga", KindInitGa, 1},
    {"read", KindRead, 1},
    {"gaimage", KindGaImage, 1},
    {"readknx", KindReadKnx, 2},
    {"readrawknx", KindReadRawKnx, 7},
    {"write", KindWrite, 2},
    {"writeresponse", KindWriteResponse, 2},
    {"writeflash", KindWriteFlash, 2},
    {"writeflashvar", KindWriteFlashVar, 1},
    {"readflash", KindReadFlash, 2},
    {"readflashvar", KindReadFlashVar, 1},
    {"getganame", KindGetGaName, 2},
    {"urlencode", KindUrlEncode, 3},
    {"urldecode", KindUrlDecode, 3},
    {"md5sum", KindMd5Sum, 1},
    {"stringformat", KindStringFormat, -4},
    {"stringcast", KindStringCast, 3},
    {"stringset", KindStringSet, 3},
    {"tostring", KindToString, -1},
    {"comobject", KindVariable, -1},
    {"hysteresis", KindHysteresis, 3},
    {"devicenr", KindDeviceNr, 0},
    {"elog", KindELog, 0},
    {"elognum", KindELogNum, 0},
    {"scene", KindScene, NoArity},
    {"presetscene", KindPresetScene, -4},
    {"callscene", KindCallScene, 2},
    {"storescene", KindStoreScene, 2},
    {"debug", KindDebug, 1},
    {"pow", KindPow, 2},
    {"log", KindLog, 2},
    {"random", KindRandom, 1},
    {"sin", KindSin, 1},
    {"asin", KindAsin, 1},
    {"tan", KindTan, 1},
    {"atan", KindAtan, 1},
    {"sqrt", KindSqrt, 1},
    {"cos", KindCos, 1},
    {"acos", KindAcos, 1},
    {"systemstart", KindSystemStart, 0},
    {"abs", KindAbs, 1},
    {"mod", KindMod, 2},
    {"shift", KindShift, 2},
    {"floor", KindFloor, 1},
    {"ceil", KindCeil, 1},
    {"exp", KindExp, 1},
    {"split", KindSplit, 3},
    {"find", KindFind, 3},
    {"size", KindSize, 1},
    {"capacity", KindCapacity, 1},
    {"readudp", KindReadUdp, -3},
    {"sendudp", KindSendUdp, -3},
    {"ftpconfig", KindFtpConfig, 5},
    {"sendftp", KindSendFtp, -2},
    {"flushftp", KindFlushFtp, 1},
    {"encode", KindEncode, 3},
    {"tinmarmaster", KindTinmarMaster, 1},
    {"ftpstate", KindFtpState, 1},
    {"ftptimeout", KindFtpTimeout, 1},
    {"ftpbuffer", KindFtpBuffer, 1},
    {"sendrs232", KindSendRs232, -1},
    {"resetrs232", KindResetRs232, 0},
    {"readrs232", KindReadRs232, 2},
    {"connecttcp", KindConnectTcp, 2},
    {"closetcp", KindCloseTcp, 2},
    {"readtcp", KindReadTcp, -3},
    {"sendtcp", KindSendTcp, -3},
    {"sendprowl", KindSendProwl, 5},
    {"sendtcparray", KindSendTcpArray, 4},
    {"sendudparray", KindSendUdpArray, 4},
    {"ping", KindPing, 1},
    {"sendmail", KindSendMail, 3},
    {"sendhtmlmail", KindSendHtmlMail, 3},
    {"webbutton", KindButton, 1},
    {"button", KindButton, 1},
    {"pbutton", KindPButton, 2},
    {"webpinput", KindWebPInput, 2},
    {"webinput", KindWebInput, 1},
    {"webdisplay", KindDisplay, 5},
    {"display", KindDisplay, -5},
    {"weboutput", KindWebOutput, 2},
    {"pdisplay", KindPDisplay, -6},
    {"plink", KindPLink, 6},
    {"link", KindLink, 6},
    {"picture", KindPicture, 4},
    {"webchart", KindChart, 4},
    {"chart", KindChart, 4},
    {"pchart", KindPChart, 5},
    {"mchart", KindMChart, 4},
    {"mpchart", KindMPChart, 5},
    {"mbutton", KindMButton, 2},
    {"mpbutton", KindMPButton, 3},
    {"getslider", KindGetSlider, 1},
    {"setslider", KindSetSlider, 4},
    {"getpslider", KindGetPSlider, 2},
    {"setpslider", KindSetPSlider, 5},
    {"geteslider", KindGetESlider, 1},
    {"seteslider", KindSetESlider, 4},
    {"getpeslider", KindGetPESlider, 2},
    {"setpeslider", KindSetPESlider, 5},
    {"eval", KindEval, 1},
};

// The constructor looks this up with at(), so it must be a keyword of BuiltInFunctions; otherwise
// building the tables throws std::out_of_range.
const char InputKeyword[] = "input";

// Members of the function-id sets.
const int NoInputTriggerMembers[] = {
    KindTimeSwitch, KindTimeSwitchC, KindDate, KindEibTelegram, KindChange, KindCycle, KindReadUdp, KindDelay,
    KindButton, KindMButton, KindWebInput, KindGetSlider, KindPButton, KindMPButton, KindWebPInput, KindGetPSlider,
    KindConnectTcp, KindCloseTcp, KindStringSet, KindReadFlash, KindAfter, KindGetESlider, KindGetPESlider, KindELog,
    KindELogNum, KindFtpConfig, KindSendFtp, KindFlushFtp, KindTimeBufferConfig, KindTimeBufferAdd, KindTimeBufferStore,
    KindTimeBufferRead, KindTimeBufferValue, KindTimeBufferSize, KindMTimeChartPos, KindMTimeChart, KindFtpState,
    KindFtpTimeout, KindFtpBuffer, KindReadFlashVar, KindAfterC, KindDelayC, KindGetAddress, KindAddress};
// Order and repeats in these member lists do not matter, because MakeSet sorts them and drops
// duplicates. One kind may be in several sets. KindWrite is in NoArgumentTrigger, AddressArgument,
// ThenBranchOnly and BusMessage, so its mark has bits 1, 3, 4 and 7 set: 2+8+16+128 = 154.
const int NoArgumentTriggerMembers[] = {
    KindResetRs232, KindGetTime, KindGetDate, KindGetTimeDate, KindRead, KindWriteResponse, KindWrite, KindScene,
    KindStoreScene, KindCallScene, KindSendUdp, KindSendMail, KindDisplay, KindChart, KindMChart, KindSetSlider,
    KindPDisplay, KindPChart, KindMPChart, KindSetPSlider, KindReadTcp, KindSendTcp, KindReadRs232, KindSendRs232,
    KindWriteFlash, KindReadKnx, KindSendHtmlMail, KindSendTcpArray, KindSendUdpArray, KindDeviceNr, KindReadRawKnx,
    KindSetESlider, KindSetPESlider, KindPresetScene, KindPLink, KindLink, KindPicture, KindCapacity, KindWebOutput,
    KindSendProwl, KindWriteFlashVar};
const int TelegramMembers[] = {KindEibTelegram};
const int AddressArgumentMembers[] = {
    KindRead, KindWriteResponse, KindWrite, KindGaImage, KindTinmarMaster, KindGetGaName, KindGetAddress};
const int ThenBranchOnlyMembers[] = {
    KindWriteResponse, KindWrite, KindWriteFlash, KindReadFlash, KindWriteFlashVar, KindReadFlashVar};
// Constants, input objects, message-out objects, variables, group addresses and
// the address-argument context besides the calls.
const int ValueSourceMembers[] = {
    KindConstant, KindInput, KindMessageOutput, KindVariable, KindGroupAddress, KindAddressContext, KindGetAddress,
    KindAddress};
const int AliasMembers[] = {KindGetAddress, KindAddress};
const int BusMessageMembers[] = {KindEibTelegram, KindRead,       KindWriteResponse, KindWrite,
                                 KindScene,       KindStoreScene, KindCallScene,     KindTinmarMaster};
const int UngatedMembers[] = {
    KindResolve, KindSendMail, KindConnectTcp, KindCloseTcp, KindWriteFlash, KindReadFlash, KindSendHtmlMail, KindPing,
    KindFlushFtp, KindTimeBufferStore, KindTimeBufferRead, KindSendProwl, KindWriteFlashVar, KindReadFlashVar};
const int BranchTriggeredMembers[] = {
    KindResolve, KindSendMail, KindRandom, KindSendTcp, KindConnectTcp, KindCloseTcp, KindWriteFlash, KindReadFlash,
    KindGaImage, KindSendHtmlMail, KindSendTcpArray, KindSendUdpArray, KindPing, KindSendFtp, KindFlushFtp,
    KindTimeBufferStore, KindTimeBufferRead, KindTimeBufferValue, KindSendProwl, KindWriteFlashVar, KindReadFlashVar};
const int FlashWriteMembers[] = {KindWriteFlash, KindWriteFlashVar};

// Names the argument whose string length the id takes.
struct SStringLengthRow {
  int id;
  int position;  // -1: the longest string among all arguments
};
// Example mappings: KindConvert takes the length from argument 1, KindSplit from argument 0, and
// KindAdd and KindVariable from the longest of all their arguments.
const SStringLengthRow StringLengthRows[] = {
    {KindAdd, -1}, {KindVariable, -1}, {KindConvert, 1}, {KindSplit, 0}, {KindEncode, 0}, {KindUrlEncode, 0},
    {KindMd5Sum, 0}, {KindUrlDecode, 0},
};

// Rows of plain data only: the tables may be built from another file's static
// initialiser, before this file's dynamic initialisers have run.
constexpr int NoPosition = -1;
// A fixed pair keeps the row plain data; the constructor drops the NoPosition slots.
struct SArgumentIndexRow {
  int id;
  int positions[2];  // NoPosition where the function has only one
};
// In argumentIndexLists, KindPButton becomes {0, 1} and KindButton becomes {0}.
const SArgumentIndexRow ArgumentIndexRows[] = {
    {KindButton, {0, NoPosition}}, {KindMButton, {0, NoPosition}}, {KindWebInput, {0, NoPosition}},
    {KindGetSlider, {0, NoPosition}}, {KindSetSlider, {0, NoPosition}}, {KindPButton, {0, 1}}, {KindMPButton, {0, 2}},
    {KindWebPInput, {0, 1}}, {KindGetPSlider, {0, 1}}, {KindSetPSlider, {0, 4}}, {KindGetESlider, {0, NoPosition}},
    {KindGetPESlider, {0, 1}}, {KindSetPESlider, {0, 4}}, {KindPLink, {0, 4}}, {KindLink, {0, 3}},
    {KindPicture, {0, 2}}, {KindMTimeChartPos, {0, NoPosition}}, {KindMTimeChart, {0, NoPosition}},
};

// A value range as text, copied into SValueRange. The text types c14 and c1400 have an empty min.
struct STypeRangeRow {
  const char* name;
  const char* min;
  const char* max;  // nullptr for c1400: a text of 1400 blanks
};
// The signed minimums one above two's complement and the u40/u48/u54 maximums of
// 2^n belong to the controller's ranges as they are.
const STypeRangeRow TypeRangeRows[] = {
    {"%", "0", "100"},
    {"phy", "0", "1"},
    {"b01", "0", "1"},
    {"b02", "0", "3"},
    {"b04", "0", "15"},
    {"u08", "0", "255"},
    {"u24", "0", "16777215"},
    {"u40", "0", "1099511627776"},
    {"u48", "0", "281474976710656"},
    {"u54", "0", "18014398509481984"},
    {"s08", "-127", "127"},
    {"u16", "0", "65535"},
    {"s16", "-32767", "32767"},
    {"u32", "0", "4294967295"},
    {"s32", "-2147483647", "2147483647"},
    {"u64", "0", "18446744073709551615"},
    {"s64", "-9223372036854775807", "9223372036854775807"},
    {"f16", "-670760.0", "670760.0"},
    {"f32", "-3.40282e+38", "3.40282e+38"},
    {"t24", "0", "1"},
    {"d24", "0", "1"},
    {"y64", "0", "1"},
    {"c14", "", "12345678901234"},
    {"c1400", "", nullptr},
    {"cxx", "0", "65534"},
};
// Length of the all-blank max built for a row whose max is null.
constexpr std::size_t LongTextLength = 1400;

using SignatureMap = std::map<int, std::map<int, std::vector<int>>>;

// Argument -1 stands for every position without an entry of its own.
constexpr int AnyPosition = -1;

// For each kind id, fills signatures with a map from argument position to the rule tags an
// argument there may have. An AnyPosition entry covers every position that has no entry of its
// own. One scratch map is reused and must be cleared between groups, or one group's positions
// would carry into the next. Each signatures[id] receives its own copy.
void EnterArgumentKindSignatures(SignatureMap& signatures) {
  const std::vector<int> groupAddressForms = {TypedGroupAddress, GroupAddressName,
                                              TypedGroupAddressName, AddressCall};
  std::map<int, std::vector<int>> signature;

  // Bus writes and scene calls: a group address, then any value.
  signature[0] = groupAddressForms;
  signature[1] = {NoRule};
  // Each of the four ids gets both positions: 0 with the address forms and 1 with {NoRule}.
  for (int id : {KindWrite, KindWriteResponse, KindCallScene, KindStoreScene}) signatures[id] = signature;
  signature.clear();

  signature[0] = groupAddressForms;
  // Only position 0 is entered here. KindTinmarMaster has no AnyPosition fallback, so no later
  // position has an entry.
  signatures[KindTinmarMaster] = signature;
  signature.clear();

  // read also admits a prefix operator before the address.
  signature[AnyPosition] = {TypedGroupAddress, Unary, GroupAddressName, TypedGroupAddressName, AddressCall};
  signatures[KindRead] = signature;
  signature.clear();

  // The event functions also admit a prefix operator or a call.
  signature[AnyPosition] = {TypedGroupAddress, GroupAddressName, Unary, TypedGroupAddressName, AddressCall,
                            FunctionCall};
  for (int id : {KindEvent, KindEventRead, KindEventWrite, KindEventResponse}) signatures[id] = signature;
  signature.clear();

  // scene also admits a variable name.
  signature[AnyPosition] = {TypedGroupAddress, GroupAddressName, TypedGroupAddressName, Identifier,
                            AddressCall};
  // The last group is not cleared, because the scratch map goes out of scope here.
  signatures[KindScene] = signature;
}

// The function-id sets in the order of their marks.
enum EFunctionIdSet {
  // Each enumerator is the bit position of its set's mark. NoInputTriggerSet gives mark 1, and
  // FlashWriteSet (position 10) gives 1 << 10 = 1024.
  NoInputTriggerSet,
  NoArgumentTriggerSet,
  TelegramSet,
  AddressArgumentSet,
  ThenBranchOnlySet,
  ValueSourceSet,
  AliasSet,
  BusMessageSet,
  UngatedSet,
  BranchTriggeredSet,
  FlashWriteSet,
  FunctionIdSetCount
};
// A set at position 16 or higher would need a bit beyond the uint16_t mark.
static_assert(FunctionIdSetCount <= 16, "one bit of KindSetMarks per set");

// Builds one set and ORs its bit into KindSetMarks for each member. Ids index the array directly,
// so each must lie in 0..KindCount-1. The stored members are sorted and unique, so a sorted-range
// search works on them.
template <std::size_t N>
FunctionIdSet MakeSet(const int (&members)[N], EFunctionIdSet position) {
  FunctionIdSet set;
  set.mark = static_cast<std::uint16_t>(1u << position);
  for (int id : members) KindSetMarks[static_cast<std::size_t>(id)] |= set.mark;
  set.members.assign(std::begin(members), std::end(members));
  std::sort(set.members.begin(), set.members.end());
  set.members.erase(std::unique(set.members.begin(), set.members.end()), set.members.end());
  return set;
}

// The default member initialisers below run in declaration order, before the constructor body. All
// KindSetMarks bits are therefore set before any map is filled.
struct STables {
  STables();

  std::vector<std::string> sectionNames;
  std::vector<std::string> esfColumns;
  std::map<std::string, int> functionIds;
  std::map<std::string, int> functionArity;
  std::map<std::string, int> inputFunctionIds;
  FunctionIdSet noInputTrigger = MakeSet(NoInputTriggerMembers, NoInputTriggerSet);
  FunctionIdSet noArgumentTrigger = MakeSet(NoArgumentTriggerMembers, NoArgumentTriggerSet);
  FunctionIdSet telegram = MakeSet(TelegramMembers, TelegramSet);
  FunctionIdSet addressArgument = MakeSet(AddressArgumentMembers, AddressArgumentSet);
  FunctionIdSet thenBranchOnly = MakeSet(ThenBranchOnlyMembers, ThenBranchOnlySet);
  FunctionIdSet valueSource = MakeSet(ValueSourceMembers, ValueSourceSet);
  FunctionIdSet alias = MakeSet(AliasMembers, AliasSet);
  FunctionIdSet busMessage = MakeSet(BusMessageMembers, BusMessageSet);
  FunctionIdSet ungated = MakeSet(UngatedMembers, UngatedSet);
  FunctionIdSet branchTriggered = MakeSet(BranchTriggeredMembers, BranchTriggeredSet);
  FunctionIdSet flashWrite = MakeSet(FlashWriteMembers, FlashWriteSet);
  std::map<int, int> stringLengthSources;
  std::map<int, std::vector<int>> argumentIndexLists;
  SignatureMap argumentKindSignatures;
  std::map<std::string, SValueRange> typeRanges;
};

// A keyword that appears twice keeps its last row in functionIds. functionArity leaves out NoArity
// keywords, so a keyword absent from it has no count to check.
STables::STables() {
  sectionNames.assign(std::begin(SectionNameList), std::end(SectionNameList));
  esfColumns.assign(std::begin(EsfColumnList), std::end(EsfColumnList));
  for (const SFunctionRow& row : BuiltInFunctions) {
    functionIds[row.keyword] = row.id;
    if (row.arity != NoArity) functionArity[row.keyword] = row.arity;
  }
  // Holds only the "input" keyword, with the same id that functionIds gives it.
  inputFunctionIds[InputKeyword] = functionIds.at(InputKeyword);
  for (const SStringLengthRow& row : StringLengthRows) stringLengthSources[row.id] = row.position;
  for (const SArgumentIndexRow& row : ArgumentIndexRows) {
    std::vector<int>& positions = argumentIndexLists[row.id];
    for (int position : row.positions) {
      if (position != NoPosition) positions.push_back(position);
    }
  }
  EnterArgumentKindSignatures(argumentKindSignatures);
  for (const STypeRangeRow& row : TypeRangeRows) {
    // For example, u08 gives min "0" and max "255", while c1400 gets an empty min and a max of
    // 1400 blanks.
    SValueRange& range = typeRanges[row.name];
    range.min = row.min;
    range.max = row.max ? std::string(row.max) : std::string(LongTextLength, ' ');
  }
}

// Built on first use, so that no static initialiser elsewhere can read a table
// before it is filled.
const STables& Tables() {
  // A function-local static is initialised once, on the first call, and concurrent first callers
  // wait for it. Every accessor below returns a reference into this one object, which stays valid
  // until program exit.
  static const STables tables;
  return tables;
}

}  // namespace

// Constructing a LanguageTables forces the tables, and with them KindSetMarks, to be built. The
// returned reference is not needed.
LanguageTables::LanguageTables() { Tables(); }

const std::vector<std::string>& SectionNames() { return Tables().sectionNames; }
const std::vector<std::string>& EsfColumns() { return Tables().esfColumns; }
const std::map<std::string, int>& FunctionIds() { return Tables().functionIds; }
const std::map<std::string, int>& FunctionArity() { return Tables().functionArity; }
const std::map<std::string, int>& InputFunctionIds() { return Tables().inputFunctionIds; }

// Each set exposes its bit mark and its sorted, unique member ids. A kind's KindSetMarks entry
// ANDed with the mark tells membership without a search.
const FunctionIdSet& NoInputTriggerKinds() { return Tables().noInputTrigger; }
const FunctionIdSet& NoArgumentTriggerKinds() { return Tables().noArgumentTrigger; }
const FunctionIdSet& TelegramKinds() { return Tables().telegram; }
const FunctionIdSet& AddressArgumentKinds() { return Tables().addressArgument; }
const FunctionIdSet& ThenBranchOnlyKinds() { return Tables().thenBranchOnly; }
const FunctionIdSet& ValueSourceKinds() { return Tables().valueSource; }
const FunctionIdSet& AliasKinds() { return Tables().alias; }
const FunctionIdSet& BusMessageKinds() { return Tables().busMessage; }
const FunctionIdSet& UngatedKinds() { return Tables().ungated; }
const FunctionIdSet& BranchTriggeredKinds() { return Tables().branchTriggered; }
const FunctionIdSet& FlashWriteKinds() { return Tables().flashWrite; }

const std::map<int, int>& StringLengthSources() { return Tables().stringLengthSources; }
const std::map<int, std::vector<int>>& ArgumentIndexLists() { return Tables().argumentIndexLists; }
const std::map<std::string, SValueRange>& TypeRanges() { return Tables().typeRanges; }
const std::map<int, std::map<int, std::vector<int>>>& ArgumentKindSignatures() {
  return Tables().argumentKindSignatures;
}

// Scans FunctionIds() linearly in keyword order, so an id shared by several keywords yields the
// alphabetically first. For example, KindTimeSwitch gives "htime", KindDivide gives "div", and
// KindDate gives "date". An id with no keyword gives an empty string.
std::string FunctionKeywordOfId(int functionId) {
  for (const auto& entry : FunctionIds()) {
    if (entry.second == functionId) return entry.first;
  }
  return std::string();
}
