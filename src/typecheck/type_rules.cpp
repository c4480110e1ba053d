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

int ResultRuleOrExit(int functionId, int internalErrorNumber) {
  auto found = SignatureTable.ResultRule.find(functionId);
  if (found == SignatureTable.ResultRule.end()) InternalError(internalErrorNumber);
  return found->second;
}

const std::vector<SDataType>& TypeListOf(int functionId) {
  static const std::vector<SDataType> none;
  auto found = SignatureTable.TypeList.find(functionId);
  return found == SignatureTable.TypeList.end() ? none : found->second;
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

void CheckArgumentCount(int functionId, const TypeSignature& signature) {
  const long arguments = static_cast<long>(signature.size()) - 1;
  const int count = ArgumentCountOf(SignatureTable, functionId);
  if ((count < 0 && arguments < -count) || (count > 0 && arguments != count))
    throw CSyntaxError(TranslateParser("Falsche Anzahl von Argumente von "), WrongArgumentCountError);
}

// The result taken from argument `argumentIndex`, after the count check.
SDataType ArgumentResult(int functionId, const TypeSignature& signature, size_t argumentIndex) {
  if (signature.empty()) InternalError(EmptySignatureError);
  CheckArgumentCount(functionId, signature);
  // A row whose count allows fewer arguments than the result needs is a table fault.
  if (argumentIndex + 1 >= signature.size()) InternalError(EmptySignatureError);
  return signature[argumentIndex + 1];
}

SDataType PositionalExpectation(int functionId, unsigned argumentIndex) {
  const int count = ArgumentCountOf(SignatureTable, functionId);
  // Past the minimum of a variadic function every argument is free.
  if (count < 0 && static_cast<long>(argumentIndex) > -static_cast<long>(count)) return NoType;
  const std::vector<SDataType>& types = TypeListOf(functionId);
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
SDataType FixedResult(int functionId) {
  const std::vector<SDataType>& types = TypeListOf(functionId);
  if (types.empty()) InternalError(EmptyTypeListError);
  return types.front();
}

}  // namespace

SDataType ResultType(int functionId, const TypeSignature& signature) {
  const int resultRule = ResultRuleOrExit(functionId, ResultRuleOfResultTypeError);
  const int argumentRule = ArgumentRuleOf(SignatureTable, functionId);
  CheckArgumentClasses(argumentRule, signature);
  if (UsesCommonType(argumentRule)) CheckCommonType(signature);
  switch (resultRule) {
    case ResultOfFirstArgument:
      return ArgumentResult(functionId, signature, 0);
    case ResultOfSecondArgument:
      return ArgumentResult(functionId, signature, 1);
    case ResultFixed:
    case ResultFixedByPosition:
      return FixedResult(functionId);
    default:
      return NoType;
  }
}

SDataType ExpectedArgumentType(int functionId, const TypeSignature& signature,
                               unsigned argumentIndex) {
  const int resultRule = ResultRuleOrExit(functionId, ResultRuleOfArgumentTypeError);
  if (resultRule == ResultNoneByPosition || resultRule == ResultFixedByPosition)
    return PositionalExpectation(functionId, argumentIndex);
  const int argumentRule = ArgumentRuleOf(SignatureTable, functionId);
  if (UsesCommonType(argumentRule))
    return CommonTypeExpectation(argumentRule, signature, argumentIndex);
  return NoType;
}
