// Chart and statement arguments: the value in parentheses of the paged elements,
// headers and footers, compact placement, and the graph type and position codes.
#include "codegen/object_table.h"
#include "diagnostics/data_types.h"
#include "diagnostics/error_numbers.h"
#include "diagnostics/exceptions.h"
#include "diagnostics/message_catalog.h"
#include "web/web_actions.h"
#include "web/web_state.h"
#include "web/web_tables.h"

using NEibHelfer::BitLen8Bit;
using NEibHelfer::CalcUnsigned;

namespace {

// Size of each of the two groups AppendGraphPosition exchanges.
constexpr std::size_t SwappedGroup = 3;

// The code of a word of `codes`, or a number that is the code of one of its rows.
int ChartCode(const char* first, const char* last, const std::map<std::string, int>& codes) {
  const std::string word = ToLowerAscii(std::string(first, last));
  const auto code = codes.find(word);
  if (code != codes.end()) return code->second;
  unsigned long number = 0;
  if (word.find_first_of("0123456789") != std::string::npos && ReadUnsignedDecimal(word, number)) {
    for (const auto& row : codes) {
      if (static_cast<unsigned long>(row.second) == number) return row.second;
    }
  }
  throw NMeldungen::CSyntaxError(
      TranslateWeb("Das Chart-Argument ist nicht vorhanden oder ungültig.") + " => >" + word + "<",
      WebArgumentError);
}

}  // namespace

std::string ResolveWebNumber(const std::string& text) {
  std::string value = text;
  return ResolveWebValue(value, "web", CalcUnsigned, BitLen8Bit, 2);
}

void AppendParenValue(const char* first, const char* last) {
  const std::string value = ResolveWebNumber(WithoutEnds(std::string(first, last)));
  TopCodeString() += value;
  WebState.run.elementValueText = value;
}

void SetCompactMode(const char* first, const char* last) {
  // Blanks inside the parentheses belong to neither the word nor the name.
  std::string written = WithoutEnds(std::string(first, last));
  Trim(written);
  const std::string word = ToLowerAscii(written);
  const std::map<std::string, std::string>& onOffWords = OnOffWords();
  const auto onOff = onOffWords.find(word);
  if (onOff != onOffWords.end()) {
    WebState.page.compactMode = onOff->second == "1";
    return;
  }
  // Names are case-sensitive: a variable is looked for as written first.
  std::string value;
  std::string text = IsDefinedVariableOfType(written, value, CalcUnsigned, BitLen8Bit) ? written : word;
  const std::string number = ResolveQuotedWebValue(text, word, "web", CalcUnsigned, BitLen8Bit, 2);
  WebState.page.compactMode = number.find_first_not_of('0') != std::string::npos;
}

void AppendGraphType(const char* first, const char* last) {
  const int code = ChartCode(first, last, GraphTypeCodes());
  TopCodeString() += ":" + LowerHex(static_cast<unsigned>(code), 1);
}

void AppendGraphPosition(const char* first, const char* last) {
  const int code = ChartCode(first, last, GraphStyleCodes());
  std::string& top = TopCodeString();
  top += LowerHex(static_cast<unsigned>(code), 1);
  // The element value moves behind the size and position codes just appended:
  // ...:M:v:zp becomes ...:M:zp:v.
  if (top.size() < 2 * SwappedGroup) return;
  const std::size_t second = top.size() - SwappedGroup;
  const std::size_t first3 = second - SwappedGroup;
  top = top.substr(0, first3) + top.substr(second) + top.substr(first3, SwappedGroup);
}
