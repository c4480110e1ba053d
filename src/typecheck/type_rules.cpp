#include "typecheck/type_rules.h"

#include <string>

#include "diagnostics/error_exits.h"
#include "diagnostics/error_numbers.h"
#include "diagnostics/exceptions.h"
#include "diagnostics/message_catalog.h"
#include "typecheck/signature_table.h"

using NMeldungen::CRuntimeError;
using NMeldungen::CSyntaxError;

namespace {

const char* const ArgumentOfText = "-tes Argument von ";

bool IsUntyped(const SDataType& type) { return type == NoType; }

// One kind's row of the signature table.
struct SRuleRow {
  bool present = false;  // the kind has a ResultRule
  int resultRule = 0;
  int argumentRule = 0;
  int argumentCount = 0;
  const std::vector<SDataType>* types = nullptr;  // the TypeList entry; nullptr without one
};

SRuleRow RowOfTable(int kind) {
  SRuleRow row;
  const auto result = SignatureTable.ResultRule.find(kind);
  row.present = result != SignatureTable.ResultRule.end();
  if (row.present) row.resultRule = result->second;
  row.argumentRule = ArgumentRuleOf(SignatureTable, kind);
  row.argumentCount = ArgumentCountOf(SignatureTable, kind);
  const auto types = SignatureTable.TypeList.find(kind);
  if (types != SignatureTable.TypeList.end()) row.types = &types->second;
  return row;
}

// Function ids and operator codes lie below 256, the internal kinds (afterc,
// address, ...) at the top of the 16-bit number space: both ranges are read
// once into one vector, indexed by the kind.
constexpr int LowKinds = 256;
constexpr int HighKindsStart = 0xff00;
constexpr int HighKindsEnd = 0x10000;

int RowSlot(int kind) {
  if (kind >= 0 && kind < LowKinds) return kind;
  if (kind >= HighKindsStart && kind < HighKindsEnd) return LowKinds + (kind - HighKindsStart);
  return -1;
}

// The table is read-only once the program runs, so its rows are read once, on
// first use.
const SRuleRow* indexedRows = nullptr;

const SRuleRow* IndexRows() {
  static const std::vector<SRuleRow> rows = [] {
    std::vector<SRuleRow> all(static_cast<std::size_t>(LowKinds + (HighKindsEnd - HighKindsStart)));
    for (int kind = 0; kind < LowKinds; ++kind) all[static_cast<std::size_t>(RowSlot(kind))] = RowOfTable(kind);
    for (int kind = HighKindsStart; kind < HighKindsEnd; ++kind)
      all[static_cast<std::size_t>(RowSlot(kind))] = RowOfTable(kind);
    return all;
  }();
  return rows.data();
}

// A kind outside both ranges is read afresh; no caller holds two rows at once.
const SRuleRow& OtherRow(int kind) {
  static SRuleRow other;
  other = RowOfTable(kind);
  return other;
}

inline const SRuleRow& RuleRow(int kind) {
  const int slot = RowSlot(kind);
  if (slot < 0) return OtherRow(kind);
  if (indexedRows == nullptr) indexedRows = IndexRows();
  return indexedRows[slot];
}

int ResultRuleOrExit(const SRuleRow& row, int internalErrorNumber) {
  if (!row.present) InternalError(internalErrorNumber);
  return row.resultRule;
}

const std::vector<SDataType>& TypeListOf(const SRuleRow& row) {
  static const std::vector<SDataType> none;
  return row.types == nullptr ? none : *row.types;
}

bool UsesCommonType(int argumentRule) {
  switch (argumentRule) {
    case ArgumentsCommonType:
    case ArgumentsFloat:
    case ArgumentsArithmetic:
    case ArgumentsNotBit:
    case ArgumentsInteger:
      return true;
    default:
      return false;
  }
}

void CheckEveryArgument(const TypeSignature& signature, void (*check)(const SDataType&)) {
  for (size_t i = 1; i < signature.size(); ++i) check(signature[i]);
}

// Runs one class check; a failure names the argument group: "1" for the first
// argument, "2" for any later one.
void CheckNumberedArgument(void (*check)(const SDataType&), const SDataType& type,
                           const char* position) {
  try {
    check(type);
  } catch (const CRuntimeError& error) {
    throw CRuntimeError(error.message + position + TranslateTypes(ArgumentOfText), error.id);
  }
}

// Argument 0 must be unsigned (the value), every further one s08 (the shift width).
void CheckUnsignedThenS08(const TypeSignature& signature) {
  for (size_t i = 1; i < signature.size(); ++i) {
    if (i == 1)
      CheckNumberedArgument(CheckUnsignedType, signature[i], "1");
    else
      CheckNumberedArgument(CheckS08Type, signature[i], "2");
  }
}

void CheckArgumentClasses(int argumentRule, const TypeSignature& signature) {
  switch (argumentRule) {
    case ArgumentsFloat:
      CheckEveryArgument(signature, CheckFloatType);
      break;
    case ArgumentsArithmetic:
      CheckEveryArgument(signature, CheckArithmeticType);
      break;
    case ArgumentsNotBit:
      CheckEveryArgument(signature, CheckNotBitType);
      break;
    case ArgumentsUnsignedThenS08:
      CheckUnsignedThenS08(signature);
      break;
    default:
      break;
  }
}

bool FitsCommonType(const SDataType& common, const SDataType& type) {
  if (type.bitLen != common.bitLen) return false;
  return type.calcType == common.calcType || type.calcType == 0 || common.calcType == 0;
}

// All typed arguments must have the type of the first typed one; a calculation
// type of 0 on either side matches any.
void CheckCommonType(const TypeSignature& signature) {
  const SDataType* common = nullptr;
  for (size_t i = 1; i < signature.size(); ++i) {
    const SDataType& type = signature[i];
    if (IsUntyped(type)) continue;
    if (common == nullptr) {
      common = &type;
      continue;
    }
    if (FitsCommonType(*common, type)) continue;
    if (type.bitLen == NEibHelfer::BitLenVoid) {
      throw CRuntimeError(TranslateTypes("Funktion oder Ausdruck hat keinen Rückgabewert"), NoReturnValueError);
    }
    throw CRuntimeError(
        TranslateTypes("Benutzten Sie Konvertierungsfunktionen:\n Datentyp der Parameter nicht "
                       "gleich. Kontrollieren Sie auch die Zuweisung der Funktionsrückgabe.") +
            " " + std::to_string(i - 1) + TranslateTypes(ArgumentOfText),
        UnequalArgumentTypesError);
  }
}

void CheckArgumentCount(const SRuleRow& row, const TypeSignature& signature) {
  const long arguments = static_cast<long>(signature.size()) - 1;
  const int count = row.argumentCount;
  if ((count < 0 && arguments < -count) || (count > 0 && arguments != count))
    throw CSyntaxError(TranslateParser("Falsche Anzahl von Argumente von "), WrongArgumentCountError);
}

// The result taken from argument `argumentIndex`, after the count check.
SDataType ArgumentResult(const SRuleRow& row, const TypeSignature& signature, size_t argumentIndex) {
  if (signature.empty()) InternalError(EmptySignatureError);
  CheckArgumentCount(row, signature);
  // A row whose count allows fewer arguments than the result needs is a table fault.
  if (argumentIndex + 1 >= signature.size()) InternalError(EmptySignatureError);
  return signature[argumentIndex + 1];
}

SDataType PositionalExpectation(const SRuleRow& row, unsigned argumentIndex) {
  const int count = row.argumentCount;
  // Past the minimum of a variadic function every argument is free.
  if (count < 0 && static_cast<long>(argumentIndex) > -static_cast<long>(count)) return NoType;
  const std::vector<SDataType>& types = TypeListOf(row);
  if (argumentIndex + 1 >= types.size()) InternalError(MissingArgumentTypeError);
  return types[argumentIndex + 1];
}

SDataType CommonTypeExpectation(int argumentRule, const TypeSignature& signature,
                                unsigned argumentIndex) {
  const SDataType* first = nullptr;
  for (size_t i = 1; i < signature.size() && first == nullptr; ++i)
    if (signature[i].calcType != 0) first = &signature[i];
  if (first == nullptr) return NoType;
  if (argumentRule == ArgumentsInteger) CheckIntegerType(*first);
  // An argument the signature does not hold counts as untyped.
  const size_t asked = static_cast<size_t>(argumentIndex) + 1;
  const NEibHelfer::ECalcType own =
      asked < signature.size() ? signature[asked].calcType : NEibHelfer::CalcNone;
  if (own == 0 || own == first->calcType) return *first;
  return NoType;
}

// Element 0 of the type list; a row without it is incomplete.
SDataType FixedResult(const SRuleRow& row) {
  const std::vector<SDataType>& types = TypeListOf(row);
  if (types.empty()) InternalError(EmptyTypeListError);
  return types.front();
}

}  // namespace

SDataType ResultType(int functionId, const TypeSignature& signature) {
  const SRuleRow& row = RuleRow(functionId);
  const int resultRule = ResultRuleOrExit(row, ResultRuleOfResultTypeError);
  const int argumentRule = row.argumentRule;
  CheckArgumentClasses(argumentRule, signature);
  if (UsesCommonType(argumentRule)) CheckCommonType(signature);
  switch (resultRule) {
    case ResultOfFirstArgument:
      return ArgumentResult(row, signature, 0);
    case ResultOfSecondArgument:
      return ArgumentResult(row, signature, 1);
    case ResultFixed:
    case ResultFixedByPosition:
      return FixedResult(row);
    default:
      return NoType;
  }
}

SDataType ExpectedArgumentType(int functionId, const TypeSignature& signature,
                               unsigned argumentIndex) {
  const SRuleRow& row = RuleRow(functionId);
  const int resultRule = ResultRuleOrExit(row, ResultRuleOfArgumentTypeError);
  if (resultRule == ResultNoneByPosition || resultRule == ResultFixedByPosition)
    return PositionalExpectation(row, argumentIndex);
  const int argumentRule = row.argumentRule;
  if (UsesCommonType(argumentRule))
    return CommonTypeExpectation(argumentRule, signature, argumentIndex);
  return NoType;
}
