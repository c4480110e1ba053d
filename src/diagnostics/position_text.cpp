/*
 * Builds a report's place text: the bracketed line number when given, the translated file phrase,
 * the name and, unless left open, its closing quote.
 */
#include "diagnostics/position_text.h"

#include "diagnostics/message_catalog.h"

std::string PositionText(const std::string& file, std::optional<long long> lineNumber, EFileQuote quote) {
  std::string text;
  if (lineNumber) text = "[" + std::to_string(*lineNumber) + "]";
  text += TranslateParser(" in der Datei \"");
  text += file;
  if (quote == FileQuoteClosed) text += '"';
  return text;
}
