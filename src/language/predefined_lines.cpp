// The lines of the predefined definitions, current and older list.
#include <algorithm>
#include <iterator>

#include "language/predefined.h"

const char CompilerVersionNumber[] = "3.201";

namespace {

const char VersionLinePrefix[] = "VantoCompVersion=";
const char VersionSuffix[] = "f32";
const char OldVersionValue[] = "3.006f32";
const char StartupSymbol[] = "WIN32";

// Group 1, kept in written order: switching values, heating modes, two reals,
// two 16-bit limits, line ends, weekdays and colour numbers.
const char* const SwitchingAndCalendarLines[] = {
    "SHUTDOWN=0b01", "SHUTDOWN_READY=0b01", "PI=3.141592653590f32", "E=2.718281828459f32",
    "EIN=1b01", "AUS=0b01", "HELL=1b01", "DUNKEL=0b01", "RAUF=0b01", "RUNTER=1b01", "ZU=1b01",
    "AUF=0b01", "ON=1b01", "OFF=0b01", "NACHTMODUS=3", "KOMFORT=1", "STANDBY=2", "NIGHTMODE=3",
    "COMFORT=1", "END=65534u16", "EOS=65535u16", "CRLF=tostring(0xd,0xa)", "CR=tostring(0xd)",
    "LF=tostring(0xa)", "MONTAG=1", "DIENSTAG=2", "MITTWOCH=3", "DONNERSTAG=4", "FREITAG=5",
    "SAMSTAG=6", "SONNTAG=0", "WERKTAGS=7", "WOCHENENDE=8", "MONDAY=1", "TUESDAY=2", "WEDNESDAY=3",
    "THURSDAY=4", "FRIDAY=5", "SATURDAY=6", "SUNDAY=0", "WEEKDAY=7", "WEEKEND=8", "GREY=0",
    "GREEN=1", "BLINKRED=2", "BLINKBLUE=3",
};

// Group 2: the icon numbers of web-page elements (PHONE 65, PERSON 66).
const char* const IconLines[] = {
    "ABSENT=21", "ANGLE=61", "ASK=53", "BEAMER=68", "BLIND=8", "CAMERA=56", "CLOCK=16", "COOLER=45",
    "CROSSCIRCLE=33", "CURTAIN=60", "DATE=19", "DISHWASHER=75", "DOOR=58", "DOWN=3", "EJECT=28",
    "EMAIL=63", "FLOORHEATING=43", "FORWARD=25", "FRIDGE=73", "GARAGE=59", "HALT=27",
    "HEATINGPUMP=42", "HEATINGUNIT=41", "HOLIDAY=76", "ICE=14", "INFO=0", "KEY=51", "LEFT=31",
    "LIGHT=6", "LUX=49", "MAIL=10", "MEDIA=71", "METER=37", "MICRO=46", "MINUS=5", "MONITOR=12",
    "NEAR=55", "NEXT=29", "NIGHT=15", "OKCIRCLE=34", "PAUSE=24", "PERSON=66", "PETS=64", "PHONE=65",
    "PLAY=23", "PLUG=36", "PLUS=4", "PRESENT=20", "PREVIOUS=30", "PUMP=40", "PVSOLAR=38",
    "RADIO=69", "RAIN=50", "RECIEVER=70", "RECORD=26", "REWIND=22", "RGB=48", "RIGHT=32",
    "ROLLER=62", "SCENES=11", "SIGNAL=57", "SLEEP=77", "SPEAKER=47", "STATESWITCH=35", "STOP=9",
    "STOVE=72", "SWITCH=1", "TEMPERATURE=7", "THERMSOLAR=39", "TV=67", "UP=2", "UPDATE=78",
    "WALLHEATING=44", "WARN=54", "WASHER=74", "WASTE=52", "WEATHER=13", "WIND=17", "WINDOW=18",
};

// Group 3: the constants of the signal device Tinmar.
const char* const TinmarLines[] = {
    "TinmarAT=32", "TinmarCLOUDS=8", "TinmarINTENSITY=1", "TinmarLIGHT=64", "TinmarPULSATE=0",
    "TinmarRAIN=2", "TinmarSNOW=16", "TinmarSUN=1", "TinmarSUNCLOUDS=4",
};

// Group 4: the state numbers.
const char* const StateLines[] = {
    "ACTIVE=2", "BRIGHTRED=9", "DARKRED=0", "DISPLAY=3", "INACTIVE=1", "STATE4=4", "STATE5=5",
    "STATE6=6", "STATE7=7", "STATE8=8",
};

// Group 5: sizes, chart settings and input modes of web-page elements.
const char* const WebElementLines[] = {
    "AUTOSCALE=2", "AUTOSCALELEFT=0", "AUTOSCALERIGHT=1", "CENTERGRAF=1", "COLORPICK=2", "COLUMN=3",
    "DATEPICK=3", "DOTS=1", "DOUBLE=1", "HALF=2", "HEXA=3", "HEXAHEXA=6", "LEFTGRAF=0", "LINE=0",
    "LINEDOTS=2", "LONG=3", "NOAUTOSCALE=3", "NORMAL=0", "PASSWORD=1", "QUADHEXA=5", "QUADQUAD=4",
    "RIGHTGRAF=1", "SINGLE=0", "SXY=9", "TIMEPICK=4", "XY=8", "ZOOMGRAF=2",
};

// Group 6.
const char* const AccessLines[] = {
    "READ=0", "WRITE=1",
};

// Group 7: clock and date as text.
const char* const ClockStringLines[] = {
    "CLOCKDATE_STRING=convert(settime(),$$)+$ - $+convert(setdate(),$$)",
    "CLOCK_STRING=convert(settime(),$$)", "DATE_STRING=convert(setdate(),$$)",
};

// Older group 5: the web-element lines that the older list knows.
const char* const OldWebElementLines[] = {
    "AUTOSCALE=2", "AUTOSCALELEFT=0", "AUTOSCALERIGHT=1", "CENTERGRAF=1", "COLUMN=3", "DOTS=1",
    "DOUBLE=1", "HALF=2", "LEFTGRAF=0", "LINE=0", "LINEDOTS=2", "LONG=3", "NOAUTOSCALE=3",
    "RIGHTGRAF=1", "SINGLE=0", "SXY=9", "XY=8", "ZOOMGRAF=2",
};

// The older list has no line-end strings in group 1 ...
const char* const LinesMissingFromOldList[] = {"CRLF=tostring(0xd,0xa)", "CR=tostring(0xd)", "LF=tostring(0xa)"};

// ... and PERSON and PHONE swapped in group 2.
struct SReplacedLine {
  const char* current;
  const char* old;
};
const SReplacedLine OldIconValues[] = {{"PERSON=66", "PERSON=65"}, {"PHONE=65", "PHONE=66"}};

template <std::size_t N>
std::vector<std::string> LinesOf(const char* const (&lines)[N]) {
  return std::vector<std::string>(std::begin(lines), std::end(lines));
}

void AppendInOrder(const std::vector<std::string>& group) {
  PredefinedLines.insert(PredefinedLines.end(), group.begin(), group.end());
}

// Each sorted group is sorted on its own, byte by byte, so the groups stay
// contiguous blocks in the order they are appended.
void AppendSorted(const std::vector<std::string>& group) {
  const std::size_t first = PredefinedLines.size();
  AppendInOrder(group);
  std::sort(PredefinedLines.begin() + first, PredefinedLines.end());
}

void DefineStartupSymbol() {
  if (std::find(DefineList.begin(), DefineList.end(), StartupSymbol) == DefineList.end()) {
    DefineList.push_back(StartupSymbol);
  }
}

std::vector<std::string> OldSwitchingAndCalendarLines() {
  std::vector<std::string> group;
  for (const std::string& line : LinesOf(SwitchingAndCalendarLines)) {
    if (std::find(std::begin(LinesMissingFromOldList), std::end(LinesMissingFromOldList), line) ==
        std::end(LinesMissingFromOldList)) {
      group.push_back(line);
    }
  }
  return group;
}

std::vector<std::string> OldIconLines() {
  std::vector<std::string> group = LinesOf(IconLines);
  for (std::string& line : group) {
    for (const SReplacedLine& replaced : OldIconValues) {
      if (line == replaced.current) line = replaced.old;
    }
  }
  return group;
}

}  // namespace

void SPredefinedTable::FillPredefinedLines() {
  AppendInOrder(LinesOf(SwitchingAndCalendarLines));
  AppendSorted(LinesOf(IconLines));
  AppendSorted(LinesOf(TinmarLines));
  AppendSorted(LinesOf(StateLines));
  AppendSorted(LinesOf(WebElementLines));
  AppendSorted(LinesOf(AccessLines));
  AppendSorted(LinesOf(ClockStringLines));
  // The version as an f32 real constant.
  PredefinedLines.push_back(std::string(VersionLinePrefix) + CompilerVersionNumber + VersionSuffix);
  DefineStartupSymbol();
}

void SPredefinedTable::FillOldPredefinedLines() {
  AppendInOrder(OldSwitchingAndCalendarLines());
  AppendSorted(OldIconLines());
  AppendSorted(LinesOf(TinmarLines));
  AppendSorted(LinesOf(StateLines));
  AppendSorted(LinesOf(OldWebElementLines));
  PredefinedLines.push_back(std::string(VersionLinePrefix) + OldVersionValue);
  DefineStartupSymbol();
}
