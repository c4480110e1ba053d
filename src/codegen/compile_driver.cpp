#include "codegen/compile_driver.h"

#include "diagnostics/error_exits.h"
#include "driver/sections.h"
#include "language/language_tables.h"

// Not built yet: compiles nothing.
void CompileInternalLines(const std::vector<std::string>& /*lines*/, ObjectTable& /*objects*/) {}

// Not built yet: reports only whether there is a code section to compile, so that
// the entry can tell a program without [Vanto]; no statement is compiled.
int CompileProgram(const std::vector<std::string>& /*programLines*/, ObjectTable& /*objects*/,
                   LineTable /*lineTable*/, const LineLengths& /*lineLengths*/) {
  const std::string& name = SectionNames()[SectionVanto];
  if (!AddtoCounters.count(name)) InternalError(146);
  return SectionTable.count(name) ? 1 : 0;
}
