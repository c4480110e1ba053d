// Work in progress: the argument actions only note where the matched text ends.
#include "web/web_actions.h"
#include "web/web_state.h"

void AppendParenValue(const char* /*first*/, const char* last) { WebMatchEnd = last; }
void SetCompactMode(const char* /*first*/, const char* last) { WebMatchEnd = last; }
void AppendGraphType(const char* /*first*/, const char* last) { WebMatchEnd = last; }
void AppendGraphPosition(const char* /*first*/, const char* last) { WebMatchEnd = last; }

std::string ResolveWebNumber(const std::string& /*text*/) { return std::string(); }
