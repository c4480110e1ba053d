#include "output/table_text.h"

#include <algorithm>

namespace {

// The first storage of a table, and the text worth a write to the stream.
constexpr std::size_t FirstTableStorage = 1 << 12;
constexpr std::size_t TableWriteSize = 1 << 13;

}  // namespace

void GrowTableText(STableText& text, std::size_t size) {
  text.storage.resize(std::max({text.length + size, 2 * text.storage.size(), FirstTableStorage}));
}

void WriteTableText(std::ostream& stream, STableText& text) {
  stream.write(text.storage.data(), static_cast<std::streamsize>(text.length));
  text.length = 0;
}

void WriteFullTableText(std::ostream& stream, STableText& text) {
  if (text.length >= TableWriteSize) WriteTableText(stream, text);
}
