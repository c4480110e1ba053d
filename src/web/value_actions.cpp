// Work in progress: the argument actions only note where the matched text ends.
#include "web/web_actions.h"
#include "web/web_state.h"

void AppendElementValue(const char* /*first*/, const char* last) { WebMatchEnd = last; }
void AppendPageNumber(const char* /*first*/, const char* last) { WebMatchEnd = last; }
void AppendLinkPage(const char* /*first*/, const char* last) { WebMatchEnd = last; }
void AppendByteValue(const char* /*first*/, const char* last) { WebMatchEnd = last; }
void AppendLengthValue(const char* /*first*/, const char* last) { WebMatchEnd = last; }
void AppendF16Value(const char* /*first*/, const char* last) { WebMatchEnd = last; }
void AppendF32Value(const char* /*first*/, const char* last) { WebMatchEnd = last; }
void AppendScaleCode(const char* /*first*/, const char* last) { WebMatchEnd = last; }
void AppendAxisSideCode(const char* /*first*/, const char* last) { WebMatchEnd = last; }
void AppendIconModeCode(const char* /*first*/, const char* last) { WebMatchEnd = last; }
void PushMobileZoom(const char* /*first*/, const char* last) { WebMatchEnd = last; }

std::string ResolveWebValue(std::string& /*text*/, const std::string& /*rangeKind*/, NEibHelfer::ECalcType /*calcType*/,
                            NEibHelfer::EBitLen /*bitLen*/, int /*width*/) {
  return std::string();
}
void AppendCodedArgument(const std::string& /*text*/, const std::map<std::string, int>& /*codes*/) {}
