// Group addresses in expressions: a quoted imported name ("Licht-1/2/3"), the
// same with a type suffix ("Licht-1/2/3"u08) and a typed literal ('1/2/3'u08).
//
// As a value, an address is read through its input object (KindInput, that of
// the built-in input), one per address text, found again in VariableMap under
// "input(" + address text + ")"; the input object's only input is the
// group-address object. Where the caller needs the address itself (the argument
// of input, the scene functions, the first argument of the functions that
// address the bus) the group-address object is linked directly.
#include <string>

#include "codegen/node_handlers.h"
#include "codegen/tree_compiler.h"
#include "diagnostics/data_types.h"
#include "diagnostics/error_exits.h"
#include "diagnostics/error_numbers.h"
#include "diagnostics/exceptions.h"
#include "diagnostics/message_catalog.h"
#include "language/compile_context.h"
#include "language/language_tables.h"

namespace {

// Length of the type suffix of the typed forms (u08, b01, ...).
constexpr std::size_t SuffixLength = 3;

const char InputKeyword[] = "input";

SOpObject* ObjectAt(const ObjectTable& table, int index) { return table[static_cast<std::size_t>(index)]; }

[[noreturn]] void ThrowUnknownAddress() {
  throw NMeldungen::CSyntaxError(
      TranslateParser("EIB-Adresse nicht bekannt. Überprüfen Sie den ETS Export oder die Schreibweise."),
      UnknownAddressError);
}

std::string InputKey(const std::string& addressText) { return std::string(InputKeyword) + "(" + addressText + ")"; }

// The parts of an address operand's text.
struct SAddressText {
  std::string base;    // the text the group-address object is registered under
  std::string suffix;  // lower-cased type suffix of a typed form, else empty
  SDataType type = NoType;
};

SAddressText SplitAddressText(const std::string& text, int tag) {
  SAddressText parts;
  if (tag == GroupAddressName || text.size() < SuffixLength) {
    parts.base = text;
    return parts;
  }
  parts.suffix = ToLowerAscii(text.substr(text.size() - SuffixLength));
  parts.base = tag == TypedGroupAddressName ? text.substr(0, text.size() - SuffixLength) : text;
  parts.type = TypeNamed(parts.suffix);
  return parts;
}

void RequireTypeName(const std::string& suffix) {
  if (TypeRanges().count(suffix) == 0)
    throw NMeldungen::CSyntaxError(TranslateParser("Ungültiger Datentyp"), InvalidDataTypeError);
}

// Compiles the operand once more, now as the address itself, into the input
// object at `inputIndex` (its first input).
void CompileAddressIntoInput(const ParseTreeNode& node, ObjectTable& table, const SCompileArgs& args,
                             int inputIndex) {
  const SCompileArgs addressArgs = SCompileArgs::ForChild(KindInput, inputIndex, LinkAsInput, args.gateIndex);
  CompileNode(node, table, addressArgs);
}

// A quoted name as a value: the input object made for it when the import's
// definition lines were compiled, the only time it may be made.
void CompileNameAsValue(const ParseTreeNode& node, ObjectTable& table, const SCompileArgs& args,
                        const std::string& text) {
  const int sizeBefore = static_cast<int>(table.size());
  const int index = FindObjectIndexByName(InputKey(text), table);
  if (index != sizeBefore) {
    LinkObjects(table, index, args);
    return;
  }
  if (CompileContext.phase != PhaseImport) ThrowUnknownAddress();
  LinkObjects(table, index, args);
  SOpObject* input = ObjectAt(table, index);
  input->name = InputKeyword;
  input->kind = KindInput;
  CompileAddressIntoInput(node, table, args, index);
  DeclareVariable(input, InputKey(text));
  if (input->inputs.empty()) InternalError(InputWithoutAddressError);
  const SOpObject* address = input->inputs.front();
  CheckConstantType(input, SDataType{address->bitLen, address->calcType});
}

// A typed form as a value. An existing input object takes the suffix's type (and
// so does the address of a quoted name); a typed literal makes its input object
// and its group-address object on first use.
void CompileTypedAsValue(const ParseTreeNode& node, ObjectTable& table, const SCompileArgs& args, int tag,
                         const SAddressText& parts) {
  const std::string key = InputKey(parts.base);
  const int sizeBefore = static_cast<int>(table.size());
  const int index = FindObjectIndexByName(key, table);
  SOpObject* input = ObjectAt(table, index);
  if (index != sizeBefore) {
    LinkObjects(table, index, args);
    CheckConstantType(input, parts.type);
    if (tag == TypedGroupAddressName) {
      if (input->inputs.empty()) InternalError(InputWithoutAddressError);
      CheckConstantType(input->inputs.front(), parts.type);
    }
    return;
  }
  if (tag == TypedGroupAddressName) ThrowUnknownAddress();
  LinkObjects(table, index, args);
  RequireTypeName(parts.suffix);
  input->name = InputKeyword;
  if (parts.type.calcType != NEibHelfer::CalcNone) {
    input->calcType = parts.type.calcType;
    input->bitLen = parts.type.bitLen;
    input->calcTypeFixed = true;
    input->bitLenFixed = true;
  }
  input->kind = KindInput;
  CompileAddressIntoInput(node, table, args, index);
  DeclareVariable(input, key);
}

// The address itself; in the address-argument context the caller's object is
// re-evaluated whenever the address changes.
void LinkAddressItself(ObjectTable& table, const SCompileArgs& args, int index, const std::string& declaredText) {
  SOpObject* address = ObjectAt(table, index);
  if (args.contextKind == KindAddressContext) AddTrigger(address, ObjectAt(table, args.parentIndex));
  LinkObjects(table, index, args);
  DeclareVariable(address, declaredText);
}

void CompileNameAsAddress(ObjectTable& table, const SCompileArgs& args, const std::string& text) {
  LookupGroupAddress(text, table, KindGroupAddress, NEibHelfer::CalcNone, NEibHelfer::BitLenNone, false);
  LinkAddressItself(table, args, ParseImportedAddress(text, table), text);
}

// The group-address object of a typed form: a typed literal makes it with the
// suffix's type on first use; a quoted name with suffix must have been imported.
int TypedAddressIndex(ObjectTable& table, int tag, const SAddressText& parts) {
  if (tag == TypedGroupAddress) return NamedObjectIndex(parts.base, table, KindGroupAddress, parts.type);
  LookupGroupAddress(parts.base, table, KindGroupAddress, parts.type.calcType, parts.type.bitLen, false);
  return ParseImportedAddress(parts.base, table);
}

// A typed form as the address itself, which must have the suffix's type.
void CompileTypedAsAddress(ObjectTable& table, const SCompileArgs& args, int tag, const SAddressText& parts) {
  RequireTypeName(parts.suffix);
  const int index = TypedAddressIndex(table, tag, parts);
  CheckConstantType(ObjectAt(table, index), parts.type);
  LinkAddressItself(table, args, index, parts.base);
}

// An argument of scene: the group-address object followed by the u08 constant
// that holds the code of its bit length.
void CompileSceneArgument(ObjectTable& table, const SCompileArgs& args, int tag, const std::string& text,
                          const SAddressText& parts) {
  int index;
  if (tag == GroupAddressName) {
    index = ParseImportedAddress(text, table);
  } else {
    RequireTypeName(parts.suffix);
    index = TypedAddressIndex(table, tag, parts);
    CheckConstantType(ObjectAt(table, index), parts.type);
  }
  SOpObject* address = ObjectAt(table, index);
  LinkObjects(table, index, args);
  DeclareVariable(address, text);

  const std::string code = std::to_string(static_cast<int>(address->bitLen));
  const int constantIndex =
      NamedObjectIndex(code, table, KindConstant, SDataType{NEibHelfer::BitLen8Bit, NEibHelfer::CalcUnsigned});
  LinkObjects(table, constantIndex, args);
  DeclareVariable(ObjectAt(table, constantIndex), code);
}

bool NeedsAddressItself(int contextKind) {
  return contextKind == KindInput || contextKind == KindStoreScene || contextKind == KindCallScene ||
         contextKind == KindPresetScene || contextKind == KindAddressContext;
}

}  // namespace

// The handler of all three forms; the node text is also the canonical text.
void CompileGroupAddress(const ParseTreeNode& node, ObjectTable& table, const SCompileArgs& args,
                         std::string& text) {
  const int tag = NVantoComp::NodeTag(node);
  const SAddressText parts = SplitAddressText(text, tag);
  if (args.contextKind == KindScene) {
    CompileSceneArgument(table, args, tag, text, parts);
  } else if (NeedsAddressItself(args.contextKind)) {
    if (tag == GroupAddressName)
      CompileNameAsAddress(table, args, text);
    else
      CompileTypedAsAddress(table, args, tag, parts);
  } else if (tag == GroupAddressName) {
    CompileNameAsValue(node, table, args, text);
  } else {
    CompileTypedAsValue(node, table, args, tag, parts);
  }
}
