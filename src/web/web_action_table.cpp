#include "web/web_actions.h"

#include <algorithm>

#include "web/web_state.h"
#include "web/web_tables.h"

namespace {

// One emitter of the EmitWebElement family, bound to its keyword.
template <const std::string& Kind>
void EmitKeywordElement(const char* first, const char* last) {
  EmitWebElement(Kind, first, last);
}

}  // namespace

// The arrays are defined without a bound: an entry too few or too many would
// contradict the bound of their declaration and not compile.
const WebAction DefaultWebActions[] = {
#define WEB_ACTION(Function, MatchEnd) Function,
#define WEB_ELEMENT_ACTION(Keyword, word) EmitKeywordElement<NWebKeyword::Keyword>,
#include "web/web_actions.def"
#undef WEB_ACTION
#undef WEB_ELEMENT_ACTION
};

const char* const WebActionNames[] = {
#define WEB_ACTION(Function, MatchEnd) #Function,
#define WEB_ELEMENT_ACTION(Keyword, word) "EmitWebElement:" #word,
#include "web/web_actions.def"
#undef WEB_ACTION
#undef WEB_ELEMENT_ACTION
};

const EMatchEnd WebActionMatchEnds[] = {
#define WEB_ACTION(Function, MatchEnd) MatchEnd,
#define WEB_ELEMENT_ACTION(Keyword, word) MovesMatchEnd,
#include "web/web_actions.def"
#undef WEB_ACTION
#undef WEB_ELEMENT_ACTION
};

WebAction WebActionTable[WebActionCount];

void RestoreWebActions() { std::copy(DefaultWebActions, DefaultWebActions + WebActionCount, WebActionTable); }

void RunWebAction(EWebAction action, const char* first, const char* last) {
  if (WebActionMatchEnds[action] == MovesMatchEnd) WebState.text.matchEnd = last;
  WebActionTable[action](first, last);
}

namespace {
// The table holds the real actions before the entry runs.
const int WebActionsBound = (RestoreWebActions(), 1);
}  // namespace
