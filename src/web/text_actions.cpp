// Work in progress: the argument actions only note where the matched text ends.
#include "web/web_actions.h"
#include "web/web_state.h"

void AppendLabelText(const char* /*first*/, const char* last) { WebMatchEnd = last; }
void AppendButtonText(const char* /*first*/, const char* last) { WebMatchEnd = last; }
void AppendSliderLabel(const char* /*first*/, const char* last) { WebMatchEnd = last; }
void AppendSliderUnit(const char* /*first*/, const char* last) { WebMatchEnd = last; }
void AppendLineText(const char* /*first*/, const char* last) { WebMatchEnd = last; }
void AppendStateLabel(const char* /*first*/, const char* last) { WebMatchEnd = last; }
void AppendTimeChartLabel(const char* /*first*/, const char* last) { WebMatchEnd = last; }
void AppendLongText(const char* /*first*/, const char* last) { WebMatchEnd = last; }
void AppendDesign(const char* /*first*/, const char* last) { WebMatchEnd = last; }
void AppendUserPassword(const char* /*first*/, const char* last) { WebMatchEnd = last; }

int WebTextLength(const std::string& text) {
  int length = 0;
  for (const char c : text) length += static_cast<unsigned char>(c) >= 0x80 ? 2 : 1;
  return length;
}

std::string& TopCodeString() {
  if (CodeStack.empty()) CodeStack.emplace_back();
  return CodeStack.back();
}
