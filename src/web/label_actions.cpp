// Work in progress: the argument actions only note where the matched text ends.
#include "web/web_actions.h"
#include "web/web_state.h"

void AppendChartLabels(const char* /*first*/, const char* last) { WebMatchEnd = last; }
void AppendGraphLabel(const char* /*first*/, const char* last) { WebMatchEnd = last; }
