// A fingerprint of a whole table, for the tables that are part of the file formats:
// the expected values were computed once from the published tables, so a change
// to any byte of any row (or to the order of the rows) makes the test fail.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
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

// The row in double quotes, control characters escaped: blanks at its ends and tabs show.
inline std::string QuotedRow(const std::string& row) {
  std::string quoted = "\"";
  for (unsigned char byte : row) {
    if (byte == '"' || byte == '\\') {
      quoted += '\\';
      quoted += static_cast<char>(byte);
    } else if (byte == '\t') {
      quoted += "\\t";
    } else if (byte < 0x20 || byte == 0x7f) {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02x", byte);
      quoted += escape;
    } else {
      quoted += static_cast<char>(byte);
    }
  }
  return quoted + "\"";
}

inline std::string HexText(std::uint64_t value) {
  char text[19];
  std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(value));
  return text;
}

// Passes when the rows have the expected fingerprint. A failure lists every row with
// its index, so the row that changed can be told from the published table.
inline ::testing::AssertionResult RowsMatchFingerprint(const std::vector<std::string>& rows, std::uint64_t expected) {
  const std::uint64_t actual = TableFingerprint(rows);
  if (actual == expected) return ::testing::AssertionSuccess();
  ::testing::AssertionResult failure = ::testing::AssertionFailure();
  failure << "fingerprint " << HexText(actual) << ", expected " << HexText(expected) << "; the " << rows.size()
          << " rows as they stand:";
  for (std::size_t i = 0; i < rows.size(); ++i) failure << "\n  [" << i << "] " << QuotedRow(rows[i]);
  return failure;
}
