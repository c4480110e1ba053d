#include "driver/modbus.h"

// Not built yet: reads no entry.
int ReadModBusTcpSection(const ObjectTable& /*objects*/) { return 1; }

// Not built yet: knows no variable.
bool IsDefinedVariableOfType(const std::string& /*name*/, std::string& /*value*/,
                             NEibHelfer::ECalcType /*calcType*/, NEibHelfer::EBitLen /*bitLen*/) {
  return false;
}
