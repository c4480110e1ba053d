// The signature table of the type checker: for every object kind (built-in
// function id, operator code, value or control kind) how the result type is
// found, what the arguments must satisfy, the fixed types and the argument count.
// Built once before the program entry runs; read-only afterwards.
#pragma once

#include <map>
#include <utility>
#include <vector>

#include "diagnostics/data_types.h"

// How the result type of an object is found (values of ResultRule).
enum EResultRule {
  ResultOfFirstArgument = 6,    // type of argument 0, after the count check
  ResultOfSecondArgument = 7,   // type of argument 1, after the count check
  ResultFixed = 11,             // TypeList element 0; arguments by ArgumentRule
  ResultNoneByPosition = 12,    // no result type; arguments position by position
  ResultFixedByPosition = 13,   // TypeList element 0; arguments position by position
  ResultNone = 14,              // no result type; arguments by ArgumentRule
};

// What the argument types must meet as a group (values of ArgumentRule).
// 0 (a missing entry), 12, 13 and 14 put no requirement on them.
enum EArgumentRule {
  ArgumentsCommonType = 1,      // all typed arguments share the first typed one's type
  ArgumentsFloat = 2,           // common type, each passes CheckFloatType
  ArgumentsArithmetic = 3,      // common type, each passes CheckArithmeticType
  ArgumentsNotBit = 4,          // common type, each passes CheckNotBitType
  ArgumentsUnsignedThenS08 = 17,  // argument 0 unsigned, every further one s08
  ArgumentsInteger = 18,        // common type, the first with a calculation type is an integer
};

struct SSignatureTable {
  // Fills every row; ends the run with internal error 104 only if a copy
  // source were missing.
  SSignatureTable();

  std::map<int, int> ResultRule;                 // a kind without an entry has no row
  std::map<int, int> ArgumentRule;               // missing entry reads as 0
  std::map<int, std::vector<SDataType>> TypeList;  // element 0 result, i argument i-1
  std::map<int, std::pair<int, std::vector<SDataType>>> SpareSignature;  // never read
  std::map<int, int> ArgumentCount;              // n exactly n, -n at least n; missing reads 0
};

extern SSignatureTable SignatureTable;

// Gives kind `to` the whole signature of kind `from`, replacing what `to` had.
// Ends the run with internal error 104 when `from` has no row.
void CopySignature(SSignatureTable& table, int from, int to);

// The ArgumentRule and ArgumentCount of a kind; 0 where the row has no entry.
int ArgumentRuleOf(const SSignatureTable& table, int kind);
int ArgumentCountOf(const SSignatureTable& table, int kind);
