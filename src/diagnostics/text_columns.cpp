/*
 * Lays text out in blank-padded columns: PadText fills a text to a width, and AddTableCell uses it
 * to set a cell at a column of a row.
 */
#include "diagnostics/text_columns.h"

#include "diagnostics/error_exits.h"
#include "diagnostics/error_numbers.h"

std::string PadText(const std::string& text, std::size_t width, bool textFirst) {
  if (text.size() > width) InternalError(PadWidthError);
  const std::string blanks(width - text.size(), ' ');
  return textFirst ? text + blanks : blanks + text;
}

void AddTableCell(std::vector<std::string>& rows, std::size_t index, const std::string& text, std::size_t column) {
  // A row already wider than `column` fails PadText's width check.
  if (index < rows.size())
    rows[index] = PadText(rows[index], column, true) + text;
  else
    rows.push_back(std::string(column, ' ') + text);
}
