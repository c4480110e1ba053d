// A fingerprint of a whole table, for the tables that are part of the file formats:
// the expected values were computed once from the published tables, so a change
// to any byte of any row (or to the order of the rows) makes the test fail.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// 64-bit FNV-1a over the rows joined by line feeds.
inline std::uint64_t TableFingerprint(const std::vector<std::string>& rows) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::string text = i == 0 ? rows[i] : "\n" + rows[i];
    for (unsigned char byte : text) hash = (hash ^ byte) * 0x100000001b3ull;
  }
  return hash;
}
