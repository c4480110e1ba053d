#include "diagnostics/error_numbers.h"
#include "web/page_grid.h"

#include <cerrno>
#include <cstdlib>
#include <iostream>

#include "diagnostics/error_exits.h"
#include "diagnostics/exceptions.h"
#include "diagnostics/message_catalog.h"
#include "output/usage_statistics.h"
#include "web/web_actions.h"
#include "web/web_state.h"
#include "web/web_tables.h"

namespace {

const char* const OverlapMessage = "Konfiguration des WebInterface beim Überlappen nicht möglich";

// The key of the span maps for the element being placed: its number while no
// paged element has cleared the statement flag, its number + 128 afterwards.
unsigned ElementKey() { return WebStatementFlag ? WebElementCounter - 1 : WebElementCounter + 127; }

int SpanOf(const std::string& sizeName, const std::string& kind, bool rows) {
  const std::map<std::string, SElementSpans>& elementSizes = ElementSizes();
  const auto sizes = elementSizes.find(kind);
  if (sizes == elementSizes.end()) InternalError(SpanKindUnknownError);
  const std::string name = UpperAscii(sizeName);
  const std::map<std::string, int>& table = rows ? sizes->second.rowsBySize : sizes->second.columnsBySize;
  const auto span = table.find(name);
  const int value = span == table.end() ? -1 : span->second;
  (rows ? RowSpans : ColumnSpans)[ElementKey()] = value;
  if (value <= 0)
    throw NMeldungen::CSyntaxError(TranslateWeb("Größenangabe des Webelements ungültig") + " >" + name + "<",
                                   SizeInvalidError);
  return value;
}

bool IsFree(unsigned row, unsigned column) { return CellStates[row][column] == CellFree; }

// Compact placement: the first run of `span` free cells in `row` from `column` on.
unsigned CompactStartColumn(unsigned row, unsigned column, unsigned span) {
  unsigned run = 0;
  for (unsigned c = column; c < PageGridColumns; ++c) {
    run = IsFree(row, c) ? run + 1 : 0;
    if (run == span) return c + 1 - span;
  }
  if (column < PageGridColumns && IsFree(row, PageGridColumns - 1)) {
    // The row ran out while a run was open: show the grid above the current row.
    std::cout << "\n\n";
    for (unsigned r = 0; r < WebRow && r < PageGridRows; ++r) {
      for (unsigned c = 0; c < WebColumn && c < PageGridColumns; ++c) std::cout << "\t" << GridAnnotations[r][c];
      std::cout << "\n";
    }
  }
  ApplicationError(OverlapError, TranslateWeb(OverlapMessage));
}

void MarkCell(unsigned row, unsigned column, unsigned char state, const std::string& mark) {
  CellStates[row][column] = state;
  PageGrid[row][column] = mark;
  GridAnnotations[row][column] = mark;
}

}  // namespace

std::string UpperAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

void RaiseGridRowsExceeded() {
  throw NMeldungen::CSyntaxError(
      TranslateWeb("Die Seite reicht über die letzte Zeile des WebInterfaces hinaus (100 Zeilen)."),
      GridRowsExceededError);
}

int RowSpanOf(const std::string& sizeName, const std::string& kind) { return SpanOf(sizeName, kind, true); }

int ColumnSpanOf(const std::string& sizeName, const std::string& kind) { return SpanOf(sizeName, kind, false); }

bool ParsePageSize(const std::string& sizeText, int& width, int& height) {
  const std::string text = UpperAscii(sizeText);
  const std::size_t x = text.find('X');
  const std::string widthText = x == std::string::npos ? text : text.substr(0, x);
  const std::string heightText = x == std::string::npos ? text : text.substr(x + 1);
  int w = 0;
  int h = 0;
  if (!ReadWholeInt(widthText, w) || !ReadWholeInt(heightText, h)) return false;
  if (w == 0 || h == 0) return false;
  width = w;
  height = h;
  ColumnSpans[ElementKey()] = w;
  RowSpans[ElementKey()] = h;
  return true;
}

unsigned PlaceInGrid(unsigned row, unsigned column, const std::string& kind, const std::string& sizeText,
                     const std::map<std::string, int>& sizeCodes) {
  if (ElementSizes().count(kind) == 0) InternalError(PlaceKindUnknownError);
  const std::string sizeName = SizeNameOfText(sizeText, sizeCodes);

  int columnSpan = -1;
  int rowSpan = -1;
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

  const unsigned start = CompactMode ? CompactStartColumn(row, column, columns) : column;
  // Every cell is checked before any is marked: the element must lie inside the
  // grid and on free cells only.
  if (start >= PageGridColumns || columns > PageGridColumns - start)
    ApplicationError(TooManyColumnsError, TranslateWeb("Maximale Anzahl Spalten des WebInterfaces: 10 Spalten"));
  if (row >= PageGridRows || rows > PageGridRows - row) RaiseGridRowsExceeded();
  for (unsigned c = start; c < start + columns; ++c) {
    for (unsigned r = row; r < row + rows; ++r) {
      if (!IsFree(r, c)) ApplicationError(OverlapError, TranslateWeb(OverlapMessage));
    }
  }
  for (unsigned c = start; c < start + columns; ++c) {
    for (unsigned r = row; r < row + rows; ++r) {
      if (r == row && c == start)
        MarkCell(r, c, CellTopLeft, kind);
      else if (r == row)
        MarkCell(r, c, CellTopRow, NWebKeyword::MarkTopRow);
      else
        MarkCell(r, c, CellLowerRow, kind + NWebKeyword::MarkLowerRow);
    }
  }

  if (row + rows > WebRowCount) WebRowCount = row + rows;
  const unsigned used = (start - column) + columns;
  if (WebColumn + used > WebColumnCount) WebColumnCount = WebColumn + used;
  PlacementColumn = start;
  return used;
}

std::string ElementSpanCode() {
  const unsigned key = ElementKey();
  const auto columns = ColumnSpans.find(key);
  const auto rows = RowSpans.find(key);
  if (columns == ColumnSpans.end() || rows == RowSpans.end()) InternalError(SpanMissingError);
  return ":CS" + LowerHex(static_cast<unsigned>(columns->second), 2) + ":RS" +
         LowerHex(static_cast<unsigned>(rows->second), 2);
}

void SetGridCell(unsigned row, unsigned column, const std::string& record) {
  PageGrid[row][column] = record;
  unsigned long value = 0;
  if (!ElementValueText.empty()) {
    char* end = nullptr;
    errno = 0;
    const unsigned long read = std::strtoul(ElementValueText.c_str(), &end, 16);
    if (errno == 0 && end != ElementValueText.c_str()) value = read;
  }
  GridAnnotations[row][column] += " (" + std::to_string(value) + ")";
}

void PlaceWebElement(const char* /*first*/, const char* /*last*/) {
  ItemIndexCounter = 0;
  // Only the record this element pushed goes into the grid; page-level records
  // of the same line stay on the stack for the flush after the line.
  if (ElementRecordSlot >= 0 && static_cast<std::size_t>(ElementRecordSlot) < CodeStack.size()) {
    SetGridCell(WebRow, PlacementColumn, CodeStack[ElementRecordSlot]);
    CodeStack.erase(CodeStack.begin() + ElementRecordSlot);
  }
  ElementRecordSlot = -1;
  LineHasElement = true;
  if (SoleStatementFlag != 0 && WebColumn != 0)
    throw NMeldungen::CSyntaxError(
        TranslateWeb("Keine weiteren Zeichen/Anweisungen erlaubt (Leerzeichen beachten)."), SoleStatementError);
  if (WebElementCounter > 60)
    throw NMeldungen::CSyntaxError(
        TranslateWeb("Maximal 60 Elemente bei Nutzung des eingebauten WebInterfaces möglich"), TooManyElementsError);
}

void FinishPageGrid(unsigned rows, unsigned columns, std::vector<std::string>& records) {
  const unsigned lastRow = rows < PageGridRows ? rows : PageGridRows;
  const unsigned lastColumn = columns < PageGridColumns ? columns : PageGridColumns;
  for (unsigned r = 0; r < lastRow; ++r) {
    if (!RowStrings[r].empty()) records.push_back(RowStrings[r]);
    for (unsigned c = 0; c < lastColumn; ++c) {
      switch (CellStates[r][c]) {
        case CellTopRow:
          break;
        case CellFree:
          records.push_back("W00:CS01:RS01:N1");
          PageGrid[r][c] = GridAnnotations[r][c] = NWebKeyword::MarkFree;
          break;
        case CellLowerRow:
          records.push_back("W00:CS01:RS01:N2");
          PageGrid[r][c] = GridAnnotations[r][c] = NWebKeyword::MarkCovered;
          break;
        default:
          records.push_back(PageGrid[r][c]);
          break;
      }
    }
  }
  // Line statements filed below the last element row still belong to the page.
  for (unsigned r = lastRow; r < PageGridRows; ++r) {
    if (!RowStrings[r].empty()) records.push_back(RowStrings[r]);
  }
}

void PrintPageGrid(unsigned rows, unsigned columns, const std::vector<std::vector<std::string>>& annotations,
                   const std::string& pageNumber, const std::string& pageGroup) {
  const unsigned lastRow = rows < PageGridRows ? rows : PageGridRows;
  const unsigned lastColumn = columns < PageGridColumns ? columns : PageGridColumns;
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
      if (text.size() == 1)
        listing += std::string(widths[c] / 2, ' ') + PadText(text, widths[c] / 2 + 2, true);
      else
        listing += PadText(text, widths[c] + 2, true);
    }
    listing += "\n ";
  }
  std::cout << listing;
}
