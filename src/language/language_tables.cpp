#include "language/language_tables.h"

#include <algorithm>
#include <climits>
#include <iterator>

#include "language/rule_tags.h"

int DummyVariableCounter = 0;
std::array<std::uint16_t, KindCount> KindSetMarks = {};

namespace {

// Marks a keyword whose argument count the code generator leaves unchecked.
constexpr int NoArity = INT_MIN;

const char* const SectionNameList[] = {
    "ETS-ESF", "ShowETSAdresses", "Vanto",     "Output",      "Location", "Macros",
    "MacroLibs", "MailConf",      "WebServer", "RS232",       "Performance", "FTP",
    "InitGA",  "NTP",             "Ports",     "ModBusTCP",
};

const char* const EsfColumnList[] = {"Hauptgruppe", "Mittelgruppe", "Adresse", "Name", "Typ", "Prio"};

struct SFunctionRow {
  const char* keyword;
  int id;
  int arity;  // n: exactly n; -n: n or more; NoArity: not counted
};

// The built-in functions in registration order. The ids are object kinds of the
// controller file and must never change.
const SFunctionRow BuiltInFunctions[] = {
    {"and", 16, NoArity},
    {"or", 17, NoArity},
    {"if", 25, NoArity},
    {"add", 23, NoArity},
    {"mult", 24, NoArity},
    {"div", 43, NoArity},
    {"after", 136, 2},
    {"delay", 79, 2},
    {"afterc", 0xfff9, 3},
    {"delayc", 0xfffa, 3},
    {"cycle", 57, 2},
    {"change", 56, 1},
    {"sleep", 111, 1},
    {"event", 60, 1},
    {"eventread", 137, 1},
    {"eventwrite", 139, 1},
    {"eventresponse", 138, 1},
    {"wtime", 9, 4},
    {"htime", 9, 3},
    {"mtime", 9, 2},
    {"stime", 9, 1},
    {"cwtime", 10, 4},
    {"chtime", 10, 3},
    {"cmtime", 10, 2},
    {"cstime", 10, 1},
    {"date", 11, 3},
    {"month", 11, 2},
    {"day", 11, 1},
    {"eastermonth", 201, 1},
    {"easterday", 202, 1},
    {"sun", 13, 0},
    {"presun", 161, 2},
    {"azimuth", 81, 0},
    {"elevation", 80, 0},
    {"sunrisehour", 107, 0},
    {"sunriseminute", 108, 0},
    {"sunsethour", 109, 0},
    {"sunsetminute", 110, 0},
    {"startvpn", 130, 0},
    {"stopvpn", 131, 0},
    {"openvpnuser", 132, 1},
    {"closevpnuser", 133, 1},
    {"getvpnusers", 194, 0},
    {"dayofweek", 106, 0},
    {"hour", 119, 0},
    {"minute", 120, 0},
    {"second", 121, 0},
    {"changehour", 116, 1},
    {"changeminute", 117, 1},
    {"changesecond", 118, 1},
    {"utctime", 152, 0},
    {"utc", 163, 1},
    {"localtime", 192, 1},
    {"difftime", 196, 0},
    {"utcconvert", 162, 1},
    {"localtimeconvert", 191, 1},
    {"processingtime", 190, 0},
    {"timebufferconfig", 164, 4},
    {"timebufferadd", 165, 2},
    {"timebufferstore", 166, 1},
    {"timebufferread", 167, 1},
    {"timebuffersize", 169, 1},
    {"timebuffervalue", 168, 4},
    {"timebufferclear", 200, 1},
    {"mtimechartpos", 170, 5},
    {"mtimechart", 171, 5},
    {"resolve", 78, 1},
    {"convert", 30, 2},
    {"eibtelegramm", 31, NoArity},
    {"extractuserdata", 32, 2},
    {"settime", 34, 0},
    {"gettime", 33, 1},
    {"setdate", 36, 0},
    {"getdate", 35, 1},
    {"gettimedate", 37, 1},
    {"settimedate", 38, 0},
    {"max", 41, NoArity},
    {"min", 40, NoArity},
    {"average", 42, NoArity},
    {"division", 43, NoArity},
    {"input", 14, 1},
    {"address", 0xfffd, 1},
    {"getaddress", 0xfffc, 1},
    {"initga", 0xfffb, 1},
    {"read", 44, 1},
    {"gaimage", 134, 1},
    {"readknx", 129, 2},
    {"readrawknx", 144, 7},
    {"write", 46, 2},
    {"writeresponse", 45, 2},
    {"writeflash", 126, 2},
    {"writeflashvar", 198, 1},
    {"readflash", 127, 2},
    {"readflashvar", 199, 1},
    {"getganame", 187, 2},
    {"urlencode", 188, 3},
    {"urldecode", 193, 3},
    {"md5sum", 189, 1},
    {"stringformat", 128, -4},
    {"stringcast", 92, 3},
    {"stringset", 124, 3},
    {"tostring", 197, -1},
    {"comobject", 26, -1},
    {"hysteresis", 86, 3},
    {"devicenr", 143, 0},
    {"elog", 150, 0},
    {"elognum", 151, 0},
    {"scene", 50, NoArity},
    {"presetscene", 149, -4},
    {"callscene", 55, 2},
    {"storescene", 54, 2},
    {"debug", 49, 1},
    {"pow", 52, 2},
    {"log", 53, 2},
    {"random", 85, 1},
    {"sin", 62, 1},
    {"asin", 69, 1},
    {"tan", 67, 1},
    {"atan", 71, 1},
    {"sqrt", 68, 1},
    {"cos", 63, 1},
    {"acos", 70, 1},
    {"systemstart", 64, 0},
    {"abs", 65, 1},
    {"mod", 89, 2},
    {"shift", 173, 2},
    {"floor", 90, 1},
    {"ceil", 91, 1},
    {"exp", 66, 1},
    {"split", 74, 3},
    {"find", 75, 3},
    {"size", 87, 1},
    {"capacity", 157, 1},
    {"readudp", 76, -3},
    {"sendudp", 77, -3},
    {"ftpconfig", 158, 5},
    {"sendftp", 159, -2},
    {"flushftp", 160, 1},
    {"encode", 181, 3},
    {"tinmarmaster", 183, 1},
    {"ftpstate", 174, 1},
    {"ftptimeout", 175, 1},
    {"ftpbuffer", 176, 1},
    {"sendrs232", 123, -1},
    {"resetrs232", 8, 0},
    {"readrs232", 122, 2},
    {"connecttcp", 114, 2},
    {"closetcp", 115, 2},
    {"readtcp", 112, -3},
    {"sendtcp", 113, -3},
    {"sendprowl", 195, 5},
    {"sendtcparray", 140, 4},
    {"sendudparray", 141, 4},
    {"ping", 142, 1},
    {"sendmail", 82, 3},
    {"sendhtmlmail", 135, 3},
    {"webbutton", 83, 1},
    {"button", 83, 1},
    {"pbutton", 98, 2},
    {"webpinput", 103, 2},
    {"webinput", 95, 1},
    {"webdisplay", 84, 5},
    {"display", 84, -5},
    {"weboutput", 177, 2},
    {"pdisplay", 99, -6},
    {"plink", 154, 6},
    {"link", 155, 6},
    {"picture", 156, 4},
    {"webchart", 88, 4},
    {"chart", 88, 4},
    {"pchart", 100, 5},
    {"mchart", 94, 4},
    {"mpchart", 102, 5},
    {"mbutton", 93, 2},
    {"mpbutton", 101, 3},
    {"getslider", 96, 1},
    {"setslider", 97, 4},
    {"getpslider", 104, 2},
    {"setpslider", 105, 5},
    {"geteslider", 145, 1},
    {"seteslider", 146, 4},
    {"getpeslider", 147, 2},
    {"setpeslider", 148, 5},
    {"eval", 125, 1},
};

const char InputKeyword[] = "input";

// Members of the function-id sets, as ids.
const int NoInputTriggerMembers[] = {
    9,   10,  11,  31,  56,  57,  76,  79,  83,  93,  95,  96,  98,  101, 103,
    104, 114, 115, 124, 127, 136, 145, 147, 150, 151, 158, 159, 160, 164, 165,
    166, 167, 168, 169, 170, 171, 174, 175, 176, 199, 0xfff9, 0xfffa, 0xfffc, 0xfffd};
const int NoArgumentTriggerMembers[] = {
    8,   33,  35,  37,  44,  45,  46,  50,  54,  55,  77,  82,  84,  88,
    94,  97,  99,  100, 102, 105, 112, 113, 122, 123, 126, 129, 135, 140,
    141, 143, 144, 146, 148, 149, 154, 155, 156, 157, 177, 195, 198};
const int TelegramMembers[] = {31};
const int AddressArgumentMembers[] = {44, 45, 46, 134, 183, 187, 0xfffc};
const int ThenBranchOnlyMembers[] = {45, 46, 126, 127, 198, 199};
// Constants (6), input objects (14), message-out objects (15), variables (26),
// group addresses (51) and the address-argument context besides the calls.
const int ValueSourceMembers[] = {6, 14, 15, 26, 51, AddressArgumentContext, 0xfffc, 0xfffd};
const int AliasMembers[] = {0xfffc, 0xfffd};
const int BusMessageMembers[] = {31, 44, 45, 46, 50, 54, 55, 183};
const int UngatedMembers[] = {78, 82, 114, 115, 126, 127, 135, 142, 160, 166, 167, 195, 198, 199};
const int BranchTriggeredMembers[] = {78,  82,  85,  113, 114, 115, 126, 127, 134, 135, 140,
                                      141, 142, 159, 160, 166, 167, 168, 195, 198, 199};
const int FlashWriteMembers[] = {126, 198};

struct SStringLengthRow {
  int id;
  int position;  // -1: the longest string among all arguments
};
const SStringLengthRow StringLengthRows[] = {
    {23, -1}, {26, -1}, {30, 1}, {74, 0}, {181, 0}, {188, 0}, {189, 0}, {193, 0},
};

// Rows of plain data only: the tables may be built from another file's static
// initialiser, before this file's dynamic initialisers have run.
constexpr int NoPosition = -1;
struct SArgumentIndexRow {
  int id;
  int positions[2];  // NoPosition where the function has only one
};
const SArgumentIndexRow ArgumentIndexRows[] = {
    {83, {0, NoPosition}},  {93, {0, NoPosition}},  {95, {0, NoPosition}},  {96, {0, NoPosition}},
    {97, {0, NoPosition}},  {98, {0, 1}},           {101, {0, 2}},          {103, {0, 1}},
    {104, {0, 1}},          {105, {0, 4}},          {145, {0, NoPosition}}, {147, {0, 1}},
    {148, {0, 4}},          {154, {0, 4}},          {155, {0, 3}},          {156, {0, 2}},
    {170, {0, NoPosition}}, {171, {0, NoPosition}},
};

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
constexpr std::size_t LongTextLength = 1400;

using SignatureMap = std::map<int, std::map<int, std::vector<int>>>;

// Argument -1 stands for every position without an entry of its own.
constexpr int AnyPosition = -1;

void EnterArgumentKindSignatures(SignatureMap& signatures) {
  const std::vector<int> groupAddressForms = {TypedGroupAddress, GroupAddressName,
                                              TypedGroupAddressName, AddressCall};
  std::map<int, std::vector<int>> signature;

  // Bus writes and scene calls: a group address, then any value.
  signature[0] = groupAddressForms;
  signature[1] = {NoRule};
  for (int id : {46, 45, 55, 54}) signatures[id] = signature;
  signature.clear();

  signature[0] = groupAddressForms;
  signatures[183] = signature;  // tinmarmaster
  signature.clear();

  // read also admits a prefix operator before the address.
  signature[AnyPosition] = {TypedGroupAddress, Unary, GroupAddressName, TypedGroupAddressName, AddressCall};
  signatures[44] = signature;
  signature.clear();

  // The event functions also admit a prefix operator or a call.
  signature[AnyPosition] = {TypedGroupAddress, GroupAddressName, Unary, TypedGroupAddressName, AddressCall,
                            FunctionCall};
  for (int id : {60, 137, 139, 138}) signatures[id] = signature;
  signature.clear();

  // scene also admits a variable name.
  signature[AnyPosition] = {TypedGroupAddress, GroupAddressName, TypedGroupAddressName, Identifier,
                            AddressCall};
  signatures[50] = signature;
}

// The function-id sets in the order of their marks.
enum EFunctionIdSet {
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
static_assert(FunctionIdSetCount <= 16, "one bit of KindSetMarks per set");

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

STables::STables() {
  sectionNames.assign(std::begin(SectionNameList), std::end(SectionNameList));
  esfColumns.assign(std::begin(EsfColumnList), std::end(EsfColumnList));
  for (const SFunctionRow& row : BuiltInFunctions) {
    functionIds[row.keyword] = row.id;
    if (row.arity != NoArity) functionArity[row.keyword] = row.arity;
  }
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
    SValueRange& range = typeRanges[row.name];
    range.min = row.min;
    range.max = row.max ? std::string(row.max) : std::string(LongTextLength, ' ');
  }
}

// Built on first use, so that no static initialiser elsewhere can read a table
// before it is filled.
const STables& Tables() {
  static const STables tables;
  return tables;
}

}  // namespace

LanguageTables::LanguageTables() { Tables(); }

const std::vector<std::string>& SectionNames() { return Tables().sectionNames; }
const std::vector<std::string>& EsfColumns() { return Tables().esfColumns; }
const std::map<std::string, int>& FunctionIds() { return Tables().functionIds; }
const std::map<std::string, int>& FunctionArity() { return Tables().functionArity; }
const std::map<std::string, int>& InputFunctionIds() { return Tables().inputFunctionIds; }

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

std::string FunctionKeywordOfId(int functionId) {
  for (const auto& entry : FunctionIds()) {
    if (entry.second == functionId) return entry.first;
  }
  return std::string();
}
