// The actions of the statements that describe the page rather than a cell:
// page, header, footer, design, user, timechartcolor, fastinit, the filing of
// line records, and the item count of the multi-state elements.
#include "diagnostics/error_exits.h"
#include "diagnostics/error_numbers.h"
#include "diagnostics/exceptions.h"
#include "diagnostics/message_catalog.h"
#include "web/page_grid.h"
#include "web/web_actions.h"
#include "web/web_state.h"
#include "web/web_tables.h"

namespace {

namespace K = NWebKeyword;

constexpr int LargestColourGraph = 4;

void EmitHeaderOrFooter(const std::string& which, const char* tag) {
  WebState.run.headerFooterDeclared[which] = 1;
  WebState.line.codeStack.push_back(tag);
  WebState.line.soleStatement = true;
}

void CheckPageText(const std::string& text) {
  if (WebTextLength(text) > WebTextLimit(K::Label))
    ApplicationError(WebTextTooLongError,
                     TranslateWeb("Maximale Länge des eingebauten WebInterfaces: 127 Bytes") + " :>" + text + "<");
}

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

}  // namespace

void EmitHeader(const char* /*first*/, const char* /*last*/) { EmitHeaderOrFooter(K::Header, "HDR:0x"); }

void EmitFooter(const char* /*first*/, const char* /*last*/) { EmitHeaderOrFooter(K::Footer, "FTR:0x"); }

void EmitDesign(const char* /*first*/, const char* /*last*/) { WebState.line.codeStack.push_back("DSN:"); }

void EmitPageGroup(const char* first, const char* last) {
  const std::string matched(first, last);
  const std::string group = matched.size() >= 3 ? matched.substr(2, matched.size() - 3) : std::string();
  CheckPageText(group);
  std::vector<std::string>& codeStack = WebState.line.codeStack;
  if (group != WebState.run.lastPageGroup) {
    WebState.run.lastPageGroup = group;
    // Below the page record of the same statement, so the group comes first.
    const auto below = codeStack.empty() ? codeStack.end() : codeStack.end() - 1;
    codeStack.insert(below, "GRP:" + group);
  }
  WebState.run.pageGroupText = group;
}

void EmitPageName(const char* first, const char* last) {
  const std::string matched(first, last);
  const std::string name = matched.size() >= 3 ? matched.substr(1, matched.size() - 3) : std::string();
  CheckPageText(name);
  TopCodeString() += ":" + name;
}

void NoteKeywordEnd(const char* /*first*/, const char* /*last*/) {}

void EmitPage(const char* first, const char* /*last*/) {
  // A page statement opens its page block; anywhere else on a line it would
  // file its records into the page block before it.
  if (WebState.text.start != nullptr && first != WebState.text.start)
    throw NMeldungen::CSyntaxError(TranslateWeb("Die page-Anweisung muss am Anfang der Zeile stehen."),
                                   PageNotFirstError);
  WebState.line.codeStack.push_back("PGE:0x");
  ++WebState.run.elementUsage[K::Page];
}

void EmitTimeChartColour(const char* /*first*/, const char* /*last*/) { WebState.line.codeStack.push_back("TCC"); }

void AppendColourGraph(const char* first, const char* last) {
  const std::string graph(first, last);
  TopCodeString() += ":" + graph;
  // Blanks between the digits, or a number too large to read, name no graph.
  unsigned long number = 0;
  if (!ReadUnsignedDecimal(graph, number) || number > LargestColourGraph)
    throw NMeldungen::CSyntaxError(TranslateWeb("Maximal 4 Grafen für die Farbwahl erlaubt."), ColourError);
}

void CheckColourCode(const char* first, const char* last) {
  const std::string colour(first, last);
  bool valid = colour.size() == 6;
  for (const char c : colour) valid = valid && IsHexDigit(c);
  if (!valid)
    throw NMeldungen::CSyntaxError(TranslateWeb("6-Stelligen Farbcode in der Form #10FF56 erwartet."), ColourError);
  TopCodeString() += ":" + colour;
}

void EmitUser(const char* first, const char* last) {
  const std::string name = WithoutEnds(std::string(first, last));
  std::vector<std::string>& codeStack = WebState.line.codeStack;
  codeStack.push_back("USR:" + name);
  WebState.run.currentUser = name;
  const std::map<std::string, std::string>& passwords = WebState.run.userPasswords;
  const auto password = passwords.find(name);
  if (password != passwords.end()) codeStack.back() += ":" + password->second;
}

void StoreLineRecord(const char* /*first*/, const char* /*last*/) {
  const unsigned row = WebState.cursor.Row();
  if (row >= PageGridRows) RaiseGridRowsExceeded();
  WebState.page.rowStrings[row] += TopCodeString();
  WebState.line.codeStack.pop_back();
  // A line takes a number like an element; the page limit counts it here, since
  // no element statement may follow it on the page.
  if (WebState.page.elementCounter > 60)
    throw NMeldungen::CSyntaxError(
        TranslateWeb("Maximal 60 Elemente bei Nutzung des eingebauten WebInterfaces möglich"), TooManyElementsError);
}

void InsertItemCount(const char* /*first*/, const char* /*last*/) {
  const std::string count = ":I" + LowerHex(static_cast<unsigned>(WebState.run.itemIndexCounter), 2);
  std::string& top = TopCodeString();
  std::size_t at = std::string::npos;
  const std::size_t extended = top.find(":E");
  if (extended != std::string::npos && extended <= 15) {
    at = extended + 6;
  } else {
    const std::size_t toggle = top.find(":T");
    if (toggle != std::string::npos && toggle >= 1 && toggle <= 16) at = toggle + 5;
  }
  if (at == std::string::npos || at > top.size()) InternalError(ItemCountPlaceError);
  top.insert(at, count);
}
