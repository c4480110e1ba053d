// The page grid of the page block being compiled: element placement, the span
// fields of the element records, the grid records at the end of the page block
// and the page listing on the console. Works on the web compile state.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "web/web_tables.h"

// Places one element of `kind` at the grid cursor, or in compact mode at the
// first free run of the cursor's row from its column on, and moves the cursor
// behind it. sizeCodes turns a numeric size text into a size name; with
// OutputSizeCodes() the size may also be written width X height.
void PlaceInGrid(const std::string& kind, const std::string& sizeText, const CodeTable& sizeCodes);

// The span of a named size for `kind`, recorded under the element key; a size
// the kind does not know is error 118.
int RowSpanOf(const std::string& sizeName, const std::string& kind);
int ColumnSpanOf(const std::string& sizeName, const std::string& kind);

// Reads an explicit size "width X height" (a plain number n is n by n) and
// records it under the element key; false (nothing recorded) when it is none.
bool ParsePageSize(const std::string& sizeText, int& width, int& height);

// ":CScc:RSrr" of the element being placed, from the span maps.
std::string ElementSpanCode();

// Stores an element record in a cell and notes its value in the listing.
void SetGridCell(unsigned row, unsigned column, const std::string& record);

// Appends the grid records of `rows` rows by `columns` columns to records, then
// the line records filed under rows below the grid.
void FinishPageGrid(unsigned rows, unsigned columns, std::vector<std::string>& records);

// The page listing on the console.
void PrintPageGrid(unsigned rows, unsigned columns, const std::vector<std::vector<std::string>>& annotations,
                   const std::string& pageNumber, const std::string& pageGroup);

// The statement would reach below the last row of the grid.
[[noreturn]] void RaiseGridRowsExceeded();
