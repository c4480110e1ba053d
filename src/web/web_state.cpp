/*
 * Holds the one compile record WebState and the resets that set its parts back. The line reset
 * refills the per-line element budgets and restarts the cursor's column. The page reset empties
 * the grids in place and restarts the cursor's row and extent. The compile reset swaps the whole
 * record for a default-made one. The constructors size each grid once to PageGridRows by
 * PageGridColumns, so the later resets only clear contents.
 */
#include "web/web_state.h"

#include "web/web_tables.h"

namespace K = NWebKeyword;

namespace {

template <typename T>
std::vector<std::vector<T>> EmptyGrid() {
  return std::vector<std::vector<T>>(PageGridRows, std::vector<T>(PageGridColumns));
}

void ClearGrid(std::vector<std::vector<std::string>>& grid) {
  for (std::vector<std::string>& row : grid) {
    for (std::string& cell : row) cell.clear();
  }
}

void ClearGrid(std::vector<std::vector<unsigned char>>& grid) {
  // Every cell goes back to CellFree while the row keeps its length, so later indexing by column
  // stays in range.
  for (std::vector<unsigned char>& row : grid) row.assign(row.size(), CellFree);
}

// Fills the budget rows of the budgeted kinds; the fillers have a row of their
// own only from the first line on.
void FillElementBudget(std::map<std::string, int>& budget) {
  // Refills each listed kind to ElementBudgetPerLine, so a kind used up on one line is full again
  // on the next.
  for (int i = 0; i < BudgetedElementKindCount; ++i) budget[*BudgetedElementKinds[i]] = ElementBudgetPerLine;
}

}  // namespace

void CGridCursor::StartPage() {
  row_ = 0;
  usedRows_ = 0;
  // Place only ever raises usedColumns_, so a page block whose elements end at column 1 still
  // reports 2.
  usedColumns_ = 2;
}

void CGridCursor::Place(unsigned start, unsigned rows, unsigned columns) {
  placedColumn_ = start;
  column_ = start + columns;
  // Example: with row_ 3 and an element of 2 rows, usedRows_ becomes at least 5.
  if (row_ + rows > usedRows_) usedRows_ = row_ + rows;
  if (column_ > usedColumns_) usedColumns_ = column_;
}

void CGridCursor::EndLine(bool compact, bool lineHasElement) {
  if (compact) {
    if (lineHasElement) ++row_;
  } else if (usedRows_ != 0) {
    // When nothing has been placed yet, the row stays where it is.
    row_ = usedRows_;
  }
}

SWebLineState::SWebLineState() { FillElementBudget(elementBudget); }

SWebPageState::SWebPageState()
    : cells(EmptyGrid<std::string>()),
      cellStates(EmptyGrid<unsigned char>()),
      rowStrings(PageGridRows) {}

SWebRunState::SWebRunState()
    : headerFooterDeclared{{K::Header, 0}, {K::Footer, 0}}, annotations(EmptyGrid<std::string>()) {}

// The keyword constants are inline: they are constructed before this.
SWebState WebState;

std::map<std::string, int>* GetWebElementUsage() { return &WebState.run.elementUsage; }

void ResetWebLineState() {
  SWebLineState& line = WebState.line;
  line.codeStack.clear();
  line.statementFlag = true;
  line.soleStatement = false;
  line.hasElement = false;
  line.elementRecordSlot = -1;
  FillElementBudget(line.elementBudget);
  // Set after the fill, so None gets its own budget, not the shared per-line one.
  line.elementBudget[K::None] = NoneBudgetPerLine;
  WebState.cursor.StartLine();
}

void ResetWebPageState() {
  SWebPageState& page = WebState.page;
  page.elementCounter = 0;
  page.compactMode = false;
  // The grids keep their size; only their contents go.
  ClearGrid(page.cells);
  ClearGrid(page.cellStates);
  for (std::string& row : page.rowStrings) row.clear();
  page.rowSpans.clear();
  page.columnSpans.clear();
  WebState.cursor.StartPage();
}

// Assigning a default record rebuilds every grid and map, while the global keeps its address, so
// the pointer handed out by GetWebElementUsage stays usable.
void ResetWebCompileState() { WebState = SWebState(); }
