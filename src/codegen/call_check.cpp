#include "codegen/call_check.h"

#include <algorithm>
#include <iostream>
#include <vector>

#include "diagnostics/console.h"
#include "diagnostics/error_exits.h"
#include "diagnostics/error_numbers.h"
#include "diagnostics/exceptions.h"
#include "diagnostics/message_catalog.h"
#include "language/language_tables.h"
#include "program/options.h"
#include "typecheck/type_rules.h"

using NMeldungen::CRuntimeError;
using NMeldungen::CSyntaxError;

std::map<std::string, SOpObject*> SceneObjects;
std::map<std::string, SOpObject*> SceneCallTexts;

namespace {

constexpr int FlagsStartAt = 3;          // presetscene: value/flag pairs from this argument on
constexpr int LongTextLength = 1400;
constexpr int ShortTextLength = 14;
constexpr SDataType B01{NEibHelfer::BitLen1Bit, NEibHelfer::CalcBit};

const char* const ArgumentOfText = "-tes Argument von ";

// What one walk knows of an object.
struct SCheckMark {
  unsigned walk = 0;           // the walk that wrote this mark; a mark of an earlier one reads as new
  bool clean = false;          // checked completely; nothing below it changed since
  bool onPath = false;         // its check is still running further up
  bool inputsLinked = false;   // listed as a reader of its inputs
  bool sceneLinked = false;    // presetscene: listed as a reader of its scene's inputs
  int firstReader = -1;        // its list of readers in SCheckMarks::readers; -1 when empty
};

// One entry of an object's list of readers: objects whose check reads its type.
struct SReader {
  SOpObject* reader;
  int next;  // the next entry of the same list; -1 at the end
};

// The marks of one walk, indexed by object number, and the reader lists, all
// objects' entries in one vector. A new walk needs no clearing: it takes the
// next walk number, and every mark it has not written yet reads as new.
struct SCheckMarks {
  unsigned walk = 0;
  std::vector<SCheckMark> marks;
  std::vector<SReader> readers;

  // A mark of this walk for `object` (from the object pool). Every check covers
  // the pool first and makes no objects, so a mark stays where it is for the
  // whole check.
  SCheckMark& operator[](const SOpObject* object) {
    SCheckMark& mark = marks[static_cast<std::size_t>(object->number)];
    if (mark.walk != walk) {
      mark = SCheckMark();
      mark.walk = walk;
    }
    return mark;
  }

  void AddReader(const SOpObject* object, SOpObject* reader) {
    SCheckMark& mark = (*this)[object];
    readers.push_back(SReader{reader, mark.firstReader});
    mark.firstReader = static_cast<int>(readers.size()) - 1;
  }

  // Makes room for a mark of every object of the pool.
  void CoverPool() {
    if (marks.size() < ObjectPoolSize()) marks.resize(ObjectPoolSize());
  }

  // Starts a walk that knows nothing yet.
  void StartWalk() {
    ++walk;
    readers.clear();
    CoverPool();
    // Most objects read one or two others.
    readers.reserve(2 * ObjectPoolSize());
  }

  // Gives back the memory of the walk.
  void Release() {
    ++walk;
    std::vector<SCheckMark>().swap(marks);
    std::vector<SReader>().swap(readers);
  }
};

using CheckMarks = SCheckMarks;

bool PassOpen = false;
CheckMarks PassMarks;
// Inputs looked at and checks finished by the walks since the last reset.
std::size_t checkSteps = 0;
// What a check outside a pass uses, started afresh for every call.
CheckMarks SingleMarks;

// Scratch of FinishCheck and RunCheck, kept from one object to the next; neither
// runs inside the other.
TypeSignature SignatureScratch;

SDataType TypeOf(const SOpObject* object) { return SDataType{object->bitLen, object->calcType}; }

// The fields of an object that another object's check reads.
struct STypeFields {
  int bitLen;
  int calcType;
  bool bitLenFixed;
  bool calcTypeFixed;
  int stringLength;
  bool operator==(const STypeFields& other) const {
    return bitLen == other.bitLen && calcType == other.calcType && bitLenFixed == other.bitLenFixed &&
           calcTypeFixed == other.calcTypeFixed && stringLength == other.stringLength;
  }
};

STypeFields FieldsOf(const SOpObject* object) {
  return STypeFields{object->bitLen, object->calcType, object->bitLenFixed, object->calcTypeFixed,
                     object->stringLength};
}

// Every reader of the object, and their readers in turn, must be checked again.
// Stops at readers that already need it: their readers were told then. Which
// objects that reaches does not depend on the order of the reader lists.
void MarkReadersDirty(CheckMarks& marks, const SOpObject* object) {
  if (marks[object].firstReader < 0) return;
  std::vector<const SOpObject*> pending{object};
  while (!pending.empty()) {
    const SOpObject* current = pending.back();
    pending.pop_back();
    for (int entry = marks[current].firstReader; entry >= 0;) {
      const SReader& link = marks.readers[static_cast<std::size_t>(entry)];
      SOpObject* reader = link.reader;
      entry = link.next;
      SCheckMark& mark = marks[reader];
      if (!mark.clean) continue;
      mark.clean = false;
      pending.push_back(reader);
    }
  }
}

// An object's type or string length changed. Changed by its own check, only its
// readers must look again; changed by another object's check, so must it.
void NoteChange(CheckMarks& marks, SOpObject* object, bool byOwnCheck) {
  if (!byOwnCheck) marks[object].clean = false;
  MarkReadersDirty(marks, object);
}

bool ApplyType(CheckMarks& marks, SOpObject* object, const SDataType& type, bool byOwnCheck) {
  // No part to apply: nothing that a check reads can change.
  if (type == NoType) return false;
  const STypeFields before = FieldsOf(object);
  const bool applied = CheckConstantType(object, type);
  if (!(FieldsOf(object) == before)) NoteChange(marks, object, byOwnCheck);
  return applied;
}

void LinkAsReader(CheckMarks& marks, SOpObject* reader, const std::vector<SOpObject*>& objects) {
  for (SOpObject* object : objects) marks.AddReader(object, reader);
}

// The checks before the inputs. Returns whether the object's inputs and its own
// type rules are still to be checked.
bool EnterCheck(CheckMarks& marks, SOpObject* object, SCheckMark& mark) {
  if (!object->name.empty() && object->name[0] == '$') {
    // Takes the type of what it stands for; a '$' object without inputs has none to take.
    if (!object->inputs.empty()) {
      SOpObject* first = object->inputs.front();
      if (!mark.inputsLinked) {
        mark.inputsLinked = true;
        marks.AddReader(first, object);
      }
      if (object->bitLen == 0) ApplyType(marks, object, TypeOf(first), true);
    }
    mark.clean = true;
    return false;
  }
  if (object->kind == KindVariable && object->inputs.empty())
    throw CRuntimeError(TranslateTypes("Variable nicht definiert") + ": >" + object->name + "<", UndefinedVariableError);
  if (object->inputs.empty() && !object->bitLenFixed) {
    const auto arity = FunctionArity().find(object->name);
    if (arity != FunctionArity().end() && arity->second > 0) InternalError(CallWithoutInputsError);
  }
  mark.clean = false;
  mark.onPath = true;
  if (!mark.inputsLinked) {
    mark.inputsLinked = true;
    LinkAsReader(marks, object, object->inputs);
  }
  return true;
}

// The time switches keep their inputs in compile order: wtime 3, 2, 1, 4;
// htime 3, 2, 1; mtime 2, 1; stime 1. The argument as written for input k:
std::size_t WrittenTimeSwitchArgument(std::size_t input, std::size_t inputCount) {
  if (inputCount == 4 && input == 3) return 4;
  return std::min<std::size_t>(inputCount, 3) - input;
}

// afterc and delayc written as a statement of their own do not read their first
// two arguments as inputs: their first input is the third argument as written.
// The number of written arguments that stand before the object's first input.
std::size_t ArgumentsBeforeFirstInput(const SOpObject* object) {
  constexpr std::size_t CountedTimerInputs = 4;  // three arguments and the hidden flag
  const auto id = FunctionIds().find(object->name);
  if (id == FunctionIds().end() || (id->second != KindAfterC && id->second != KindDelayC)) return 0;
  return object->inputs.size() < CountedTimerInputs ? CountedTimerInputs - object->inputs.size() : 0;
}

// The error raised while the object's own rules were checked, completed with the
// object's text and, where an argument is concerned, the argument as written.
CRuntimeError CompletedError(const SOpObject* object, const CRuntimeError& error, std::size_t position,
                             bool inResultStep) {
  if (error.id == PresetSceneFlagTypeError) return error;
  const std::size_t inputCount = object->inputs.size();
  const CRuntimeError shortForm(error.message + ": >" + object->exprText + "<", error.id);
  // The result type concerns no single argument.
  if (inputCount == 0 || inResultStep) return shortForm;
  std::size_t named;
  if (error.id == PresetSceneTooFewArgumentsError || error.id == PresetSceneTooManyArgumentsError) {
    named = position + 1;
  } else if (object->kind == KindTimeSwitch || object->kind == KindTimeSwitchC) {
    if (position >= inputCount) return shortForm;
    named = WrittenTimeSwitchArgument(position, inputCount);
  } else if (error.id == UnequalArgumentTypesError || (error.id == TypeClassError && position >= inputCount)) {
    return shortForm;
  } else {
    named = ArgumentsBeforeFirstInput(object) + position + 1;
  }
  return CRuntimeError(error.message + " " + std::to_string(named) + TranslateTypes(ArgumentOfText) + ": >" +
                           object->exprText + "<",
                       error.id);
}

void WarnImplicitConversion(const SOpObject* argument, const SOpObject* call) {
  std::cout << TranslateGeneral("Warnung: Es wird eine implizite Konvertierung vorgenommen") << "\n  =>  "
            << argument->name << " -> \"" << TypeSuffix(TypeOf(argument)) << "\" in >" << call->name << "<"
            << LineEnd << std::flush;
}

void CheckArgument(CheckMarks& marks, SOpObject* call, TypeSignature& signature, std::size_t index) {
  const SDataType expected = ExpectedArgumentType(call->kind, signature, static_cast<unsigned>(index));
  if (expected == signature[index + 1] || expected == NoType) return;
  SOpObject* argument = call->inputs[index];
  if (argument->calcType != 0)
    throw CRuntimeError(TranslateParser("Unerlaubter Argumenttyp in ") + ": " + argument->name + " -> ",
                        ArgumentTypeNotAllowedError);
  ApplyType(marks, argument, expected, false);
  signature[index + 1] = expected;
  if (Console.verbosity != 0) WarnImplicitConversion(argument, call);
}

int TextLength(const SOpObject* argument) {
  if (argument->calcType == NEibHelfer::CalcText && argument->stringLength == 0) {
    if (argument->bitLen == NEibHelfer::BitLen14Byte) return ShortTextLength;
    if (argument->bitLen == NEibHelfer::BitLen1400Byte) return LongTextLength;
  }
  return argument->stringLength;
}

void DeriveStringLength(CheckMarks& marks, SOpObject* object) {
  if (object->calcType != NEibHelfer::CalcText) return;
  const auto source = StringLengthSources().find(object->kind);
  if (source == StringLengthSources().end()) return;
  int length = 0;
  if (source->second >= 0) {
    const std::size_t index = static_cast<std::size_t>(source->second);
    if (index < object->inputs.size()) length = TextLength(object->inputs[index]);
  } else {
    for (const SOpObject* argument : object->inputs) length = std::max(length, TextLength(argument));
  }
  if (length == LongTextLength) length = 0;
  if (object->stringLength == length) return;
  object->stringLength = length;
  NoteChange(marks, object, true);
}

CRuntimeError PresetSceneError(const std::string& germanText, const SOpObject* object, int id) {
  return CRuntimeError(TranslateTypes(germanText) + ": >" + object->name + "<", id);
}

// The values and flags of a presetscene call against the arguments of its scene.
void CheckPresetScene(CheckMarks& marks, SOpObject* object, std::size_t& position) {
  const auto found = SceneObjects.find(object->name);
  if (found == SceneObjects.end())
    throw PresetSceneError("presetscene() hat keine passende scene()", object, PresetSceneWithoutSceneError);
  const SOpObject* scene = found->second;
  const std::size_t inputCount = object->inputs.size();
  if (scene->inputs.size() + 1 < inputCount)
    throw PresetSceneError("Zu viele Argumente in presetscene() - passt nicht zu scene()", object,
                           PresetSceneTooManyArgumentsError);
  SCheckMark& mark = marks[object];
  if (!mark.sceneLinked) {
    mark.sceneLinked = true;
    LinkAsReader(marks, object, scene->inputs);
  }
  for (std::size_t k = FlagsStartAt; k < inputCount; k += 2) {
    position = k;
    const SOpObject* sceneArgument = scene->inputs[k - 1];
    if (TypeOf(object->inputs[k]) != TypeOf(sceneArgument) && sceneArgument->calcType != 0)
      throw PresetSceneError("Argumenttyp von presetscene() passt nicht zu scene()", object,
                             PresetSceneArgumentTypeError);
    if (k + 1 == inputCount) {
      position = inputCount;
      throw PresetSceneError("Zu wenig Argumente in ", object, PresetSceneTooFewArgumentsError);
    }
    if (TypeOf(object->inputs[k + 1]) != B01)
      throw CRuntimeError(std::to_string(k + 1) + TranslateTypes(ArgumentOfText) + ": >" + object->name + "<" +
                              " muss b01-Typ sein",
                          PresetSceneFlagTypeError);
  }
}

// The object's own rules, once its inputs are checked.
void FinishCheck(CheckMarks& marks, SOpObject* object) {
  const std::size_t inputCount = object->inputs.size();
  std::size_t position = inputCount + 1;
  bool inResultStep = true;
  try {
    TypeSignature& signature = SignatureScratch;
    signature.clear();
    signature.push_back(TypeOf(object));
    for (const SOpObject* input : object->inputs) signature.push_back(TypeOf(input));
    const SDataType result = ResultType(object->kind, signature);
    if (ApplyType(marks, object, result, true)) signature[0] = TypeOf(object);
    inResultStep = false;
    for (std::size_t k = 0; k < inputCount; ++k) {
      position = k;
      CheckArgument(marks, object, signature, k);
    }
    position = inputCount;
    DeriveStringLength(marks, object);
    if (object->kind == KindPresetScene) CheckPresetScene(marks, object, position);
  } catch (const CSyntaxError& error) {
    throw CSyntaxError(error.message + object->exprText, error.id);
  } catch (const CRuntimeError& error) {
    throw CompletedError(object, error, position, inResultStep);
  }
}

// Clean when every input is clean or still being checked further up; a reader
// that counted on this object learns otherwise.
void CompleteCheck(CheckMarks& marks, SOpObject* object, SCheckMark& mark) {
  bool clean = true;
  for (const SOpObject* input : object->inputs) {
    if (input == object) continue;
    const SCheckMark& inputMark = marks[input];
    if (!inputMark.clean && !inputMark.onPath) {
      clean = false;
      break;
    }
  }
  mark.onPath = false;
  mark.clean = clean;
  if (!clean) MarkReadersDirty(marks, object);
}

struct SFrame {
  SOpObject* object;
  SCheckMark* mark;
  std::size_t nextInput;
};

std::vector<SFrame> PathScratch;

// Depth first over the inputs with an explicit path, so that long chains of
// objects cannot exhaust the stack.
void RunCheck(CheckMarks& marks, SOpObject* root) {
  marks.CoverPool();
  SCheckMark& rootMark = marks[root];
  if (rootMark.clean) return;
  std::vector<SFrame>& path = PathScratch;
  path.clear();
  try {
    if (EnterCheck(marks, root, rootMark)) path.push_back(SFrame{root, &rootMark, 0});
    while (!path.empty()) {
      ++checkSteps;
      SFrame& frame = path.back();
      SOpObject* object = frame.object;
      if (frame.nextInput < object->inputs.size()) {
        SOpObject* input = object->inputs[frame.nextInput++];
        SCheckMark& mark = marks[input];
        if (mark.clean || mark.onPath) continue;
        if (EnterCheck(marks, input, mark)) path.push_back(SFrame{input, &mark, 0});
        continue;
      }
      FinishCheck(marks, object);
      CompleteCheck(marks, object, *frame.mark);
      path.pop_back();
    }
  } catch (...) {
    for (const SFrame& frame : path) frame.mark->onPath = false;
    throw;
  }
}

}  // namespace

void CheckFunctionCall(SOpObject* object) {
  if (PassOpen) {
    RunCheck(PassMarks, object);
    return;
  }
  SingleMarks.StartWalk();
  RunCheck(SingleMarks, object);
}

void BeginCheckPass() {
  PassMarks.StartWalk();
  PassOpen = true;
}

void EndCheckPass() {
  PassOpen = false;
  PassMarks.Release();
}

void ResetCallCheckState() {
  EndCheckPass();
  SingleMarks.Release();
  SceneObjects.clear();
  SceneCallTexts.clear();
  checkSteps = 0;
}

std::size_t CallCheckSteps() { return checkSteps; }
