// Work in progress: the argument actions only note where the matched text ends.
#include "web/web_actions.h"
#include "web/web_state.h"

void AppendIconList(const char* /*first*/, const char* last) { WebMatchEnd = last; }
void AppendShifterIcons(const char* /*first*/, const char* last) { WebMatchEnd = last; }
void AppendInputIcon(const char* /*first*/, const char* last) { WebMatchEnd = last; }

int ResolveIconCode(std::string /*item*/, const std::map<std::string, int>& /*codes*/) { return 0; }
