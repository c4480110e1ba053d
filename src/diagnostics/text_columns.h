// Text laid out in columns of blanks: the usage report of the controller file and
// the page listing of the web compiler.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// text padded with blanks to width: after the text when textFirst, else before it.
// A text longer than width ends the run with internal error 145.
std::string PadText(const std::string& text, std::size_t width, bool textFirst);

// Writes text at character `column` of row `index`, padding the row with blanks up
// to the column; an index past the last row appends a new row.
void AddTableCell(std::vector<std::string>& rows, std::size_t index, const std::string& text, std::size_t column);
