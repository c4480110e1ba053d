/*
 * Places web elements on a grid of PageGridRows by PageGridColumns cells kept in WebState.page,
 * and turns that grid into page records. PlaceInGrid takes the spans either from a named size
 * through SpanOf or from an explicit width X height through ParsePageSize; both record the spans
 * under ElementKey(). It then checks bounds and overlap before marking any cell, and moves the
 * cursor. ElementSpanCode reads the spans back under the same key, so the element counter and
 * statement flag must not change in between. PlaceWebElement moves the element record into its
 * cell, FinishPageGrid converts cell states to records, and PrintPageGrid lists the annotations.
 */
#include "diagnostics/error_numbers.h"
#include "web/page_grid.h"

#include <cerrno>
#include <cstdlib>
#include <iostream>

#include "diagnostics/error_exits.h"
#include "diagnostics/exceptions.h"
#include "diagnostics/message_catalog.h"
#include "diagnostics/text_columns.h"
#include "diagnostics/text_helpers.h"
#include "web/web_actions.h"
#include "web/web_state.h"
#include "web/web_tables.h"

namespace {

const char* const OverlapMessage = "Konfiguration des WebInterface beim Überlappen nicht möglich";

// The key of the span maps for the element being placed: its number while no
// paged element has cleared the statement flag, its number + 128 afterwards.
unsigned ElementKey() {
  // With counter 5, the key is 4 while the flag is set and 132 after the flag is cleared.
  const unsigned counter = WebState.page.elementCounter;
  return WebState.line.statementFlag ? counter - 1 : counter + 127;
}

int SpanOf(const std::string& sizeName, const std::string& kind, bool rows) {
  const std::map<std::string, SElementSpans>& elementSizes = ElementSizes();
  const auto sizes = elementSizes.find(kind);
  if (sizes == elementSizes.end()) InternalError(SpanKindUnknownError);
  // Size names are matched in upper case, so the spelling of the size text does not matter.
  const std::string name = ToUpperAscii(sizeName);
  const std::map<std::string, int>& table = rows ? sizes->second.rowsBySize : sizes->second.columnsBySize;
  const auto span = table.find(name);
  const int value = span == table.end() ? -1 : span->second;
  (rows ? WebState.page.rowSpans : WebState.page.columnSpans)[ElementKey()] = value;
  if (value <= 0)
    throw NMeldungen::CSyntaxError(TranslateWeb("Größenangabe des Webelements ungültig") + " >" + name + "<",
                                   SizeInvalidError);
  return value;
}

bool IsFree(unsigned row, unsigned column) { return WebState.page.cellStates[row][column] == CellFree; }

// Compact placement: the first run of `span` free cells in `row` from `column` on.
unsigned CompactStartColumn(unsigned row, unsigned column, unsigned span) {
  unsigned run = 0;
  for (unsigned c = column; c < PageGridColumns; ++c) {
    run = IsFree(row, c) ? run + 1 : 0;
    // Example: from column 2 with span 3, if cells 2 and 3 are free, 4 is taken and 5 to 7 are
    // free, the run restarts at 4 and reaches 3 at column 7, giving start 5.
    if (run == span) return c + 1 - span;
  }
  // When no run fits and the last cell of the row is free, the grid so far is printed before the
  // overlap error: the rows above the cursor row, each cut at the cursor column.
  if (column < PageGridColumns && IsFree(row, PageGridColumns - 1)) {
    // The row ran out while a run was open: show the grid above the current row.
    std::cout << "\n\n";
    const std::vector<std::vector<std::string>>& annotations = WebState.run.annotations;
    for (unsigned r = 0; r < row && r < PageGridRows; ++r) {
      for (unsigned c = 0; c < column && c < PageGridColumns; ++c) std::cout << "\t" << annotations[r][c];
      std::cout << "\n";
    }
  }
  ApplicationError(OverlapError, TranslateWeb(OverlapMessage));
}

void MarkCell(unsigned row, unsigned column, ECellState state, const std::string& mark) {
  WebState.page.cellStates[row][column] = state;
  WebState.page.cells[row][column] = mark;
  // The listing annotation gets the same mark as the cell; SetGridCell later appends the element
  // value to it.
  WebState.run.annotations[row][column] = mark;
}

}  // namespace

void RaiseGridRowsExceeded() {
  throw NMeldungen::CSyntaxError(
      TranslateWeb("Die Seite reicht über die letzte Zeile des WebInterfaces hinaus (100 Zeilen)."),
      GridRowsExceededError);
}

int RowSpanOf(const std::string& sizeName, const std::string& kind) { return SpanOf(sizeName, kind, true); }

int ColumnSpanOf(const std::string& sizeName, const std::string& kind) { return SpanOf(sizeName, kind, false); }

bool ParsePageSize(const std::string& sizeText, int& width, int& height) {
  const std::string text = ToUpperAscii(sizeText);
  const std::size_t x = text.find('X');
  const std::string widthText = x == std::string::npos ? text : text.substr(0, x);
  // Without an X both parts are the whole text, so "3" means 3 by 3. "3x2" is upper-cased to "3X2"
  // and gives width 3 and height 2.
  const std::string heightText = x == std::string::npos ? text : text.substr(x + 1);
  int w = 0;
  int h = 0;
  if (!ReadWholeInt(widthText, w) || !ReadWholeInt(heightText, h)) return false;
  // Zero in either part is no explicit size. A negative size passes here and is refused by
  // PlaceInGrid. Spans are recorded only after a successful read.
  if (w == 0 || h == 0) return false;
  width = w;
  height = h;
  WebState.page.columnSpans[ElementKey()] = w;
  WebState.page.rowSpans[ElementKey()] = h;
  return true;
}

void PlaceInGrid(const std::string& kind, const std::string& sizeText, const CodeTable& sizeCodes) {
  if (ElementSizes().count(kind) == 0) InternalError(PlaceKindUnknownError);
  const std::string sizeName = SizeNameOfText(sizeText, sizeCodes);

  int columnSpan = -1;
  int rowSpan = -1;
  // The address comparison tells whether the caller passed the output size table itself; only then
  // is an explicit size tried before the named spans.
  const bool outputSizes = &sizeCodes == &OutputSizeCodes();
  if (!outputSizes || !ParsePageSize(sizeText, columnSpan, rowSpan)) {
    rowSpan = RowSpanOf(sizeName, kind);
    columnSpan = ColumnSpanOf(sizeName, kind);
  }
  // A negative explicit size is no size either.
  if (rowSpan <= 0 || columnSpan <= 0)
    throw NMeldungen::CSyntaxError(
        TranslateWeb("Das Argument ist nicht vorhanden bzw. ist ungültig.") + " => >" + sizeName + "<",
        WebArgumentError);
  const unsigned columns = static_cast<unsigned>(columnSpan);
  const unsigned rows = static_cast<unsigned>(rowSpan);

  CGridCursor& cursor = WebState.cursor;
  const unsigned row = cursor.Row();
  const unsigned start =
      WebState.page.compactMode ? CompactStartColumn(row, cursor.Column(), columns) : cursor.Column();
  // Every cell is checked before any is marked: the element must lie inside the
  // grid and on free cells only.
  if (start >= PageGridColumns || columns > PageGridColumns - start)
    ApplicationError(TooManyColumnsError, TranslateWeb("Maximale Anzahl Spalten des WebInterfaces: 10 Spalten"));
  // Both bounds are tested by subtraction, so start plus span cannot wrap around. On a ten-column
  // grid, start 8 with span 3 fails because 3 > 2.
  if (row >= PageGridRows || rows > PageGridRows - row) RaiseGridRowsExceeded();
  // Every covered cell is checked before any write, so a refused element leaves the grid
  // unchanged.
  for (unsigned c = start; c < start + columns; ++c) {
    for (unsigned r = row; r < row + rows; ++r) {
      if (!IsFree(r, c)) ApplicationError(OverlapError, TranslateWeb(OverlapMessage));
    }
  }
  for (unsigned c = start; c < start + columns; ++c) {
    for (unsigned r = row; r < row + rows; ++r) {
      // FinishPageGrid relies on these states: the top-left cell holds the kind (and later the
      // record), the rest of the top row holds MarkTopRow, and each lower cell holds the kind plus
      // MarkLowerRow.
      if (r == row && c == start)
        MarkCell(r, c, CellTopLeft, kind);
      else if (r == row)
        MarkCell(r, c, CellTopRow, NWebKeyword::MarkTopRow);
      else
        MarkCell(r, c, CellLowerRow, kind + NWebKeyword::MarkLowerRow);
    }
  }
  cursor.Place(start, rows, columns);
}

std::string ElementSpanCode() {
  const SWebPageState& page = WebState.page;
  const unsigned key = ElementKey();
  const auto columns = page.columnSpans.find(key);
  const auto rows = page.rowSpans.find(key);
  // Both spans must already be recorded under the current key by ParsePageSize or SpanOf. For
  // example, 12 columns and 1 row give ":CS" with hex c and ":RS" with hex 1.
  if (columns == page.columnSpans.end() || rows == page.rowSpans.end()) InternalError(SpanMissingError);
  return ":CS" + LowerHex(static_cast<unsigned>(columns->second), 2) + ":RS" +
         LowerHex(static_cast<unsigned>(rows->second), 2);
}

void SetGridCell(unsigned row, unsigned column, const std::string& record) {
  WebState.page.cells[row][column] = record;
  const std::string& valueText = WebState.run.elementValueText;
  unsigned long value = 0;
  if (!valueText.empty()) {
    char* end = nullptr;
    errno = 0;
    // The value text is read as hex and listed in decimal, so "1f" gives " (31)". An empty text,
    // an overflow or a text with no leading hex digit lists 0, and characters after the digits are
    // ignored.
    const unsigned long read = std::strtoul(valueText.c_str(), &end, 16);
    if (errno == 0 && end != valueText.c_str()) value = read;
  }
  WebState.run.annotations[row][column] += " (" + std::to_string(value) + ")";
}

void PlaceWebElement(const char* /*first*/, const char* /*last*/) {
  SWebLineState& line = WebState.line;
  // The item counter starts over, so the next element's state labels count from zero.
  WebState.run.itemIndexCounter = 0;
  // Only the record this element pushed goes into the grid; page-level records
  // of the same line stay on the stack for the flush after the line.
  const int slot = line.elementRecordSlot;
  if (slot >= 0 && static_cast<std::size_t>(slot) < line.codeStack.size()) {
    SetGridCell(WebState.cursor.Row(), WebState.cursor.PlacedColumn(), line.codeStack[slot]);
    line.codeStack.erase(line.codeStack.begin() + slot);
  }
  // The slot is cleared even when it was out of range, so the next element cannot reuse a stale
  // index.
  line.elementRecordSlot = -1;
  line.hasElement = true;
  // A sole statement such as a header or footer must leave the cursor at column 0; anything else
  // means more followed on its line.
  if (line.soleStatement && WebState.cursor.Column() != 0)
    throw NMeldungen::CSyntaxError(
        TranslateWeb("Keine weiteren Zeichen/Anweisungen erlaubt (Leerzeichen beachten)."), SoleStatementError);
  // The counter may reach 60; the element after that is refused.
  if (WebState.page.elementCounter > 60)
    throw NMeldungen::CSyntaxError(
        TranslateWeb("Maximal 60 Elemente bei Nutzung des eingebauten WebInterfaces möglich"), TooManyElementsError);
}

void FinishPageGrid(unsigned rows, unsigned columns, std::vector<std::string>& records) {
  SWebPageState& page = WebState.page;
  std::vector<std::vector<std::string>>& annotations = WebState.run.annotations;
  // Sizes beyond the grid are clamped, so no cell outside the grid is read.
  const unsigned lastRow = rows < PageGridRows ? rows : PageGridRows;
  const unsigned lastColumn = columns < PageGridColumns ? columns : PageGridColumns;
  for (unsigned r = 0; r < lastRow; ++r) {
    // The line records of a row come before its cells in the output.
    if (!page.rowStrings[r].empty()) records.push_back(page.rowStrings[r]);
    for (unsigned c = 0; c < lastColumn; ++c) {
      switch (page.cellStates[r][c]) {
        // These cells get no record of their own; the record in the top-left cell covers them.
        case CellTopRow:
          break;
        case CellFree:
          // A free cell becomes a one-by-one filler, and a cell below an element's top row becomes
          // a filler with N2. Both also get their mark in the cell and the annotation.
          records.push_back("W00:CS01:RS01:N1");
          page.cells[r][c] = annotations[r][c] = NWebKeyword::MarkFree;
          break;
        case CellLowerRow:
          records.push_back("W00:CS01:RS01:N2");
          page.cells[r][c] = annotations[r][c] = NWebKeyword::MarkCovered;
          break;
        default:
          records.push_back(page.cells[r][c]);
          break;
      }
    }
  }
  // Line statements filed below the last element row still belong to the page.
  for (unsigned r = lastRow; r < PageGridRows; ++r) {
    if (!page.rowStrings[r].empty()) records.push_back(page.rowStrings[r]);
  }
}

void PrintPageGrid(unsigned rows, unsigned columns, const std::vector<std::vector<std::string>>& annotations,
                   const std::string& pageNumber, const std::string& pageGroup) {
  const unsigned lastRow = rows < PageGridRows ? rows : PageGridRows;
  const unsigned lastColumn = columns < PageGridColumns ? columns : PageGridColumns;
  // Each column is as wide as its longest annotation rounded up to an even length, with a minimum
  // of 2. Texts of 3 and 4 bytes both give width 4.
  std::vector<std::size_t> widths(lastColumn, 2);
  for (unsigned c = 0; c < lastColumn; ++c) {
    for (unsigned r = 0; r < lastRow; ++r) {
      std::size_t length = annotations[r][c].size();
      if (length % 2 != 0) ++length;
      if (length > widths[c]) widths[c] = length;
    }
  }
  std::string listing = "\n\n ====== " + TranslateOutput("Seite:") + " " + pageNumber + "/" + pageGroup +
                        "  ======\n\n ";
  for (unsigned r = 0; r < lastRow; ++r) {
    for (unsigned c = 0; c < lastColumn; ++c) {
      const std::string& text = annotations[r][c];
      // A one-character mark is indented by half the column width before it is padded.
      if (text.size() == 1)
        listing += std::string(widths[c] / 2, ' ') + PadText(text, widths[c] / 2 + 2, true);
      else
        listing += PadText(text, widths[c] + 2, true);
    }
    listing += "\n ";
  }
  std::cout << listing;
}
