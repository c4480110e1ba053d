/*
 * Looks up the signature of the called function and admits the argument's rule tag if that
 * signature lists it for the argument's position, or for every position when the position has no
 * entry of its own; the parse-node overload only extracts the tag and delegates.
 */
#include "language/argument_kinds.h"

#include <algorithm>

#include "diagnostics/error_exits.h"
#include "diagnostics/error_numbers.h"
#include "diagnostics/exceptions.h"
#include "diagnostics/message_catalog.h"
#include "language/language_tables.h"

namespace {
// Signature key whose tag list applies to any position without its own entry.
constexpr int EveryPosition = -1;
}  // namespace

void CheckArgumentKind(int functionId, int tag, int position) {
  const auto& signatures = ArgumentKindSignatures();
  const auto signature = signatures.find(functionId);
  if (signature == signatures.end()) return;

  // An entry for the exact position takes precedence over the every-position entry.
  auto admitted = signature->second.find(position);
  if (admitted == signature->second.end()) admitted = signature->second.find(EveryPosition);
  if (admitted == signature->second.end()) InternalError(SignatureWithoutPositionError);

  const std::vector<int>& tags = admitted->second;
  // A NoRule entry in the list admits any written form at this position.
  if (std::find(tags.begin(), tags.end(), NoRule) != tags.end()) return;
  if (std::find(tags.begin(), tags.end(), tag) != tags.end()) return;
  throw NMeldungen::CSyntaxError(TranslateParser("Ungültiger Datentyp"), InvalidDataTypeError);
}

void CheckArgumentKind(int functionId, const NVantoComp::ParseTreeNode& argument, int position) {
  CheckArgumentKind(functionId, NVantoComp::NodeTag(argument), position);
}
