// The [ModBusTCP] section, and the lookup of variables defined with a typed constant.
#pragma once

#include <string>

#include "codegen/object_table.h"
#include "diagnostics/data_types.h"

// Appends eight values per entry line to Settings.modBusTcp; returns 1.
int ReadModBusTcpSection(const ObjectTable& objects);

// A variable of the code section defined with a constant of the given type: value
// receives the constant's text and the result is true; false leaves value unchanged.
bool IsDefinedVariableOfType(const std::string& name, std::string& value, NEibHelfer::ECalcType calcType,
                             NEibHelfer::EBitLen bitLen);
