#include "web/web_state.h"

#include "output/usage_statistics.h"
#include "web/web_tables.h"

namespace K = NWebKeyword;

namespace {

// The start-up rows of the budget: the budgeted kinds without the fillers.
std::map<std::string, int> StartUpBudget() {
  std::map<std::string, int> budget;
  for (int i = 0; i < BudgetedElementKindCount; ++i) budget[*BudgetedElementKinds[i]] = ElementBudgetPerLine;
  return budget;
}

std::map<std::string, int> StartUpHeaderFooter() { return {{K::Header, 0}, {K::Footer, 0}}; }

template <typename T>
std::vector<std::vector<T>> EmptyGrid() {
  return std::vector<std::vector<T>>(PageGridRows, std::vector<T>(PageGridColumns));
}

}  // namespace

// --- The compile state in its start-up form -----------------------------------
// The keyword constants are inline: they are constructed before these.

std::vector<std::string> CodeStack;
const char* WebMatchEnd = nullptr;
unsigned WebElementCounter = 0;
unsigned WebRow = 0;
unsigned WebColumn = 0;
unsigned PlacementColumn = 0;
unsigned WebColumnCount = 0;
unsigned WebRowCount = 0;
bool CompactMode = false;
bool LineHasElement = false;
bool WebStatementFlag = true;
int SoleStatementFlag = 0;
int ItemIndexCounter = 0;
std::map<std::string, int> ElementBudget = StartUpBudget();
std::map<std::string, int> ElementUsage;
std::map<std::string, int> HeaderFooterDeclared = StartUpHeaderFooter();
std::string PageNumberText;
std::string PageGroupText;
std::vector<std::vector<std::string>> PageGrid = EmptyGrid<std::string>();
std::vector<std::vector<std::string>> GridAnnotations = EmptyGrid<std::string>();
std::vector<std::string> RowStrings(PageGridRows);
std::map<unsigned, int> RowSpans;
std::map<unsigned, int> ColumnSpans;
std::string ElementValueText;
std::vector<std::vector<unsigned char>> CellStates = EmptyGrid<unsigned char>();
int ElementRecordSlot = -1;
const char* WebStatementStart = nullptr;
std::string LastPageGroup;
std::map<std::string, std::string> UserPasswords;
std::string CurrentWebUser;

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
  PageNumberText.clear();
  PageGroupText.clear();
  for (std::vector<std::string>& row : GridAnnotations) {
    for (std::string& cell : row) cell.clear();
  }
  ElementValueText.clear();
  LastPageGroup.clear();
  UserPasswords.clear();
  CurrentWebUser.clear();
  ElementBudget = StartUpBudget();
  HeaderFooterDeclared = StartUpHeaderFooter();
}
