// Types written as in the language for test tables: "u08", "c1400", "any"
// (untyped) and "no value" (the result of a function without a value).
#pragma once

#include <map>
#include <stdexcept>
#include <string>

#include "diagnostics/data_types.h"

inline SDataType TestType(const std::string& name) {
  using namespace NEibHelfer;
  static const std::map<std::string, SDataType> types = {
      {"any", NoType},
      {"no value", VoidType},
      {"b01", {BitLen1Bit, CalcBit}},
      {"b04", {BitLen4Bit, CalcBit}},
      {"b24", {BitLen24Bit, CalcBit}},
      {"u08", {BitLen8Bit, CalcUnsigned}},
      {"s08", {BitLen8Bit, CalcSigned}},
      {"x08", {BitLen8Bit, CalcNone}},  // 8 bit without calculation type
      {"u16", {BitLen16Bit, CalcUnsigned}},
      {"s16", {BitLen16Bit, CalcSigned}},
      {"f16", {BitLen16Bit, CalcFloat}},
      {"u24", {BitLen24Bit, CalcUnsigned}},
      {"t24", {BitLen24Bit, CalcTime}},
      {"d24", {BitLen24Bit, CalcDate}},
      {"u32", {BitLen32Bit, CalcUnsigned}},
      {"s32", {BitLen32Bit, CalcSigned}},
      {"f32", {BitLen32Bit, CalcFloat}},
      {"u64", {BitLen64Bit, CalcUnsigned}},
      {"y64", {BitLen64Bit, CalcDateTime}},
      {"c14", {BitLen14Byte, CalcText}},
      {"c1400", {BitLen1400Byte, CalcText}},
  };
  auto found = types.find(name);
  if (found == types.end()) throw std::invalid_argument("unknown test type " + name);
  return found->second;
}
