#include "web/web_compiler.h"

// Not built yet: compiles nothing and adds no record.
int CompileWebServerBlock(const std::vector<std::string>& /*block*/, std::vector<std::string>& /*webRecords*/,
                          const LineTable& /*lineTable*/, const LineLengths& /*lineLengths*/,
                          int /*firstLineIndex*/) {
  return 1;
}
