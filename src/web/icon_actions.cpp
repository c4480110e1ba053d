// Icon lists of buttons, sliders, links, shifters and input fields.
#include "diagnostics/data_types.h"
#include "diagnostics/error_exits.h"
#include "diagnostics/error_numbers.h"
#include "diagnostics/exceptions.h"
#include "diagnostics/message_catalog.h"
#include "web/web_actions.h"
#include "web/web_state.h"
#include "web/web_tables.h"

namespace {

// Resolved numbers above 255 are refused by ResolveIconCode, so a code such as 300 never reaches
// CodeField.
constexpr unsigned long LargestIconCode = 255;
constexpr std::size_t MostShifterIcons = 4;
constexpr std::size_t MostIconItems = 2;
// For a shifter of n states, which of its icons are followed by ":1".
constexpr bool ShifterStateMarked[MostShifterIcons + 1][MostShifterIcons] = {
    {}, {false}, {true, false}, {true, false, true}, {true, true, true, false}};

// The message quotes the list as it stood between the brackets.
[[noreturn]] void ThrowTooFew(const std::string& list) {
  throw NMeldungen::CSyntaxError(TranslateWeb("Zu wenig Argumente.") + " => >" + list + "<", TooFewItemsError);
}

// Appends a colon and the code in lower-case hex with a width argument of 2, so code 26 gives
// ":1a".
std::string CodeField(int code) { return ":" + LowerHex(static_cast<unsigned>(code), 2); }

// The list between the brackets and its items; an empty list is refused.
std::vector<std::string> ListOf(const char* first, const char* last) {
  const std::string list = WithoutEnds(std::string(first, last));
  std::vector<std::string> items = ListItems(list);
  // An empty list stops here, so every caller may read items[0] without a check of its own.
  if (items.empty()) ThrowTooFew(list);
  return items;
}

}  // namespace

// The item is trimmed and lowered before the name lookup, so " Lamp " is looked up as "lamp". Only
// a name missing from the table falls back to a decimal number.
int ResolveIconCode(std::string item, const std::map<std::string, int>& codes) {
  Trim(item);
  item = ToLowerAscii(item);
  const auto code = codes.find(item);
  if (code != codes.end()) return code->second;
  unsigned long number = 0;
  // Refused are a text with no digit at all (an unknown name or an empty item), a text that does
  // not read as an unsigned decimal, and a number above 255.
  if (item.find_first_of("0123456789") == std::string::npos || !ReadUnsignedDecimal(item, number) ||
      number > LargestIconCode)
    throw NMeldungen::CSyntaxError(TranslateWeb("Das Grafik-Element ist nicht vorhanden.") + " => >" + item + "<",
                                   WebArgumentError);
  return static_cast<int>(number);
}

void AppendIconList(const char* first, const char* last) {
  const std::vector<std::string> items = ListOf(first, last);
  // Only the first icon is shown; a second one is accepted and not looked at.
  TopCodeString() += CodeField(ResolveIconCode(items[0], WebIconCodes()));
  if (items.size() > MostIconItems) throw NMeldungen::CSyntaxError(TranslateWeb("Zu viele Argumente."), TooManyItemsError);
}

void AppendShifterIcons(const char* first, const char* last) {
  std::string& top = TopCodeString();
  // The shifter record must already hold an :EX or :DX tag. :EX wins when both occur, and a record
  // with neither is an internal error.
  std::size_t tag = top.find(":EX");
  if (tag == std::string::npos) tag = top.find(":DX");
  if (tag == std::string::npos) InternalError(NoShifterTagError);
  // countPosition points at the X of the tag, which is overwritten with the state count, so three
  // icons turn :EX into :E3. The count is at most 4, so one digit suffices.
  const std::size_t countPosition = tag + 2;
  const std::string list = WithoutEnds(std::string(first, last));
  const std::vector<std::string> items = ListItems(list);
  // Without a state the controller cannot read the shifter.
  if (items.empty()) ThrowTooFew(list);
  if (items.size() > MostShifterIcons)
    throw NMeldungen::CSyntaxError(TranslateWeb("Zu viele Argumente.") + " => >" + list + "<", TooManyItemsError);
  top[countPosition] = static_cast<char>('0' + items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    top += CodeField(ResolveIconCode(items[i], WebIconCodes()));
    // The table row is chosen by the state count. With three states, the first and third codes get
    // ":1", as in :0a:1:0b:0c:1.
    if (ShifterStateMarked[items.size()][i]) top += ":1";
  }
}

void AppendInputIcon(const char* first, const char* last) {
  const std::vector<std::string> items = ListOf(first, last);
  std::string& top = TopCodeString();
  top += CodeField(ResolveIconCode(items[0], WebIconCodes()));
  // The optional second item is the input kind, resolved against InputKindCodes() rather than the
  // icon names. Without it CodeField(0) is appended, so the record always gets two fields here.
  top += items.size() == 1 ? CodeField(0) : CodeField(ResolveIconCode(items[1], InputKindCodes()));
  if (items.size() > MostIconItems) throw NMeldungen::CSyntaxError(TranslateWeb("Zu viele Argumente."), TooManyItemsError);
}
