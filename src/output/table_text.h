// The text of an output table, built record by record in storage that grows ahead
// of it: a piece is copied in place, without a call and a capacity check of the
// string per piece. The writers keep one for a whole table and hand it to the
// stream in large pieces.
#pragma once

#include <cstddef>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>

#include "diagnostics/hex_text.h"

struct STableText {
  std::string storage;     // the text is its first `length` bytes; the rest is room
  std::size_t length = 0;
};

// Grows the storage so that `size` more bytes fit behind the text.
void GrowTableText(STableText& text, std::size_t size);

// Where `size` more bytes go; the caller writes them and adds them to length.
inline char* RoomAtEnd(STableText& text, std::size_t size) {
  if (text.storage.size() - text.length < size) GrowTableText(text, size);
  return &text.storage[text.length];
}

inline void Append(STableText& text, std::string_view piece) {
  std::memcpy(RoomAtEnd(text, piece.size()), piece.data(), piece.size());
  text.length += piece.size();
}

inline void Append(STableText& text, char c) {
  *RoomAtEnd(text, 1) = c;
  ++text.length;
}

// value in lower-case hexadecimal, zero-filled to at least `digits` digits.
inline void AppendHex(STableText& text, unsigned value, int digits) {
  if (digits > MaxHexDigits) {
    Append(text, std::string(static_cast<std::size_t>(digits - MaxHexDigits), '0'));
    digits = MaxHexDigits;
  }
  char* const at = RoomAtEnd(text, MaxHexDigits);
  text.length += static_cast<std::size_t>(WriteLowerHex(at, value, digits) - at);
}

inline std::string_view TextOf(const STableText& text) { return std::string_view(text.storage.data(), text.length); }

// Writes the text to the stream and empties it.
void WriteTableText(std::ostream& stream, STableText& text);
// The same once the text is long enough to be worth a write; else nothing.
void WriteFullTableText(std::ostream& stream, STableText& text);
