#include "web/web_state.h"

#include "output/usage_statistics.h"
#include "web/web_tables.h"

std::map<std::string, int>* GetWebElementUsage() { return &ElementUsage; }

void ResetWebLineState() {
  WebStatementFlag = true;
  WebColumn = 0;
  CodeStack.clear();
  SoleStatementFlag = 0;
  LineHasElement = false;
  ElementRecordSlot = -1;
  for (int i = 0; i < BudgetedElementKindCount; ++i) ElementBudget[*BudgetedElementKinds[i]] = ElementBudgetPerLine;
  ElementBudget[NWebKeyword::None] = NoneBudgetPerLine;
}

void ResetPageGrids() {
  for (std::vector<std::string>& row : PageGrid) {
    for (std::string& cell : row) cell.clear();
  }
  for (std::string& row : RowStrings) row.clear();
  for (std::vector<unsigned char>& row : CellStates) row.assign(row.size(), CellFree);
  RowSpans.clear();
  ColumnSpans.clear();
}

void ResetWebPageState() {
  WebElementCounter = 0;
  WebRow = 0;
  WebColumnCount = 2;
  WebRowCount = 0;
  CompactMode = false;
  ResetPageGrids();
}

void ResetWebCompileState() {
  ResetWebPageState();
  ResetWebLineState();
  WebMatchEnd = nullptr;
  WebStatementStart = nullptr;
  PlacementColumn = 0;
  WebColumnCount = 0;
  ItemIndexCounter = 0;
  ElementUsage.clear();
  ElementBudget.clear();
  HeaderFooterDeclared.clear();
  PageNumberText.clear();
  PageGroupText.clear();
  for (std::vector<std::string>& row : GridAnnotations) {
    for (std::string& cell : row) cell.clear();
  }
  ElementValueText.clear();
  LastPageGroup.clear();
  UserPasswords.clear();
  CurrentWebUser.clear();
  // The start-up rows of the budget and of the header and footer marks.
  BuildWebTables();
}
