// Scene calls: a scene keeps a hidden flag beside each variable it sets, is
// registered under the name of its first argument so that a presetscene call can
// find it, and may be written only once; a presetscene call is named after its
// first argument, which is how the call check finds its scene.
#include <string>

#include "codegen/call_check.h"
#include "codegen/call_rules.h"
#include "codegen/macro_calls.h"
#include "diagnostics/error_numbers.h"
#include "diagnostics/exceptions.h"
#include "diagnostics/message_catalog.h"
#include "diagnostics/object_kinds.h"

namespace {

const char HiddenSceneVariableSuffix[] = "dummySzeneVar";
const SDataType HiddenSceneFlagType{NEibHelfer::BitLen1Bit, NEibHelfer::CalcBit};  // b01
// A scene call is found under this prefix and the name of its first argument.
const char SceneKeyPrefix[] = "presetscene - ";

// The name of the call's first input. A call without any (scene() has no
// argument at all) cannot be matched to anything and is refused.
const std::string& FirstInputName(const SOpObject* call) {
  if (call->inputs.empty())
    throw NMeldungen::CSyntaxError(TranslateParser("Falsche Anzahl von Argumente von "), WrongArgumentCountError);
  return call->inputs.front()->name;
}

}  // namespace

// A plain variable after the first argument of a scene gets a hidden flag right
// after it among the scene's inputs; the first argument names the scene.
void ApplyRuleAfterArgument(int functionId, const ParseTreeNode& argument, int argumentIndex, ObjectTable& table,
                            int callIndex) {
  if (functionId != KindScene || argumentIndex == 0) return;
  if (NVantoComp::NodeTag(OperandNode(argument)) != Identifier) return;
  AppendHiddenVariable(table, callIndex, HiddenSceneVariableSuffix, HiddenSceneFlagType);
}

// A later scene under the same key replaces the earlier one, but a scene written
// exactly as an earlier one is refused; the key is written before that check.
void ApplyRuleBeforeMessageOutput(const ParseTreeNode& node, int functionId, ObjectTable& table, int callIndex) {
  if (functionId != KindScene) return;
  SOpObject* scene = table[static_cast<std::size_t>(callIndex)];
  const std::string key = SceneKeyPrefix + FirstInputName(scene);
  const std::string sceneText = TreeToText(node);
  SceneObjects[key] = scene;
  if (SceneCallTexts.count(sceneText))
    throw NMeldungen::CSyntaxError(TranslateParser("Szene wurde doppelt definiert:"), SceneDefinedTwiceError);
  SceneCallTexts[sceneText] = scene;
}

void ApplyRuleAfterArguments(int functionId, ObjectTable& table, int callIndex) {
  if (functionId != KindPresetScene) return;
  SOpObject* preset = table[static_cast<std::size_t>(callIndex)];
  preset->name = SceneKeyPrefix + FirstInputName(preset);
}
