// Compiling single statement lines into a table in tests, and a compact dump of
// the objects they made, one line per object:
//   #index kind name 'declared text' type in:i,j tr:k g:n a:m
// (type, inputs, triggers, gate and alias only when set; positions are table
// indexes, ? for an object not in the table). A dump with values adds
//   v:value len:n predefined
// (each only when set) for the tests that check what constants hold.
#pragma once

#include <string>

#include <stdexcept>
#include <vector>

#include "codegen/compile_driver.h"
#include "codegen/tree_compiler.h"
#include "codegen/object_table.h"
#include "diagnostics/data_types.h"
#include "diagnostics/exceptions.h"
#include "language/grammar.h"

inline std::string ObjectRef(const ObjectTable& table, const SOpObject* object) {
  for (std::size_t i = 0; i < table.size(); ++i)
    if (table[i] == object) return std::to_string(i);
  return "?";
}

inline std::string ObjectRefs(const ObjectTable& table, const std::vector<SOpObject*>& objects) {
  std::string refs;
  for (const SOpObject* object : objects) refs += (refs.empty() ? "" : ",") + ObjectRef(table, object);
  return refs;
}

enum class EDumpDetail { Links, LinksAndValues };

inline std::string DumpObject(const ObjectTable& table, std::size_t index,
                              EDumpDetail detail = EDumpDetail::Links) {
  const SOpObject* object = table[index];
  std::string line = "#" + std::to_string(index) + " " + std::to_string(object->kind) + " " + object->name + " '" +
                     object->exprText + "'";
  if (object->bitLen != NEibHelfer::BitLenNone || object->calcType != NEibHelfer::CalcNone)
    line += " " + TypeSuffix(SDataType{object->bitLen, object->calcType});
  if (!object->inputs.empty()) line += " in:" + ObjectRefs(table, object->inputs);
  if (!object->triggers.empty()) line += " tr:" + ObjectRefs(table, object->triggers);
  if (object->gate != nullptr) line += " g:" + ObjectRef(table, object->gate);
  if (object->aliasOf != nullptr) line += " a:" + ObjectRef(table, object->aliasOf);
  if (detail == EDumpDetail::LinksAndValues) {
    if (!object->valueText.empty()) line += " v:" + object->valueText;
    if (object->stringLength != 0) line += " len:" + std::to_string(object->stringLength);
    if (object->predefined) line += " predefined";
  }
  return line;
}

// The objects from `from` to the end of the table, one dump line each.
inline std::string DumpObjects(const ObjectTable& table, std::size_t from = 1,
                               EDumpDetail detail = EDumpDetail::Links) {
  std::string dump;
  for (std::size_t i = from; i < table.size(); ++i) dump += DumpObject(table, i, detail) + "\n";
  return dump;
}

// Parses one line and compiles it as a statement (object 0 first when the table
// is empty). Diagnostics leave as the compile throws them, those of a line the
// parser refused as too deep or too large as the driver throws them. Returns
// the text.
inline std::string CompileLineForTest(ObjectTable& table, const std::string& line) {
  const NVantoComp::SParseResult parsed = NVantoComp::ParseStatement(line);
  if (parsed.tooDeep || parsed.tooLarge) CompileTree(parsed, table);
  if (!parsed.full) throw std::runtime_error("line does not parse: " + line);
  if (table.empty()) DeclareVariable(AppendObjectZero(table), "0");
  return CompileNode(parsed.tree, table, SCompileArgs());
}

// Parses one line and compiles its tree with the given linking arguments, as a
// caller inside a statement would (object 0 first when the table is empty).
inline std::string CompileLineWithArgs(ObjectTable& table, const std::string& line, const SCompileArgs& args) {
  const NVantoComp::SParseResult parsed = NVantoComp::ParseStatement(line);
  if (!parsed.full) throw std::runtime_error("line does not parse: " + line);
  if (table.empty()) DeclareVariable(AppendObjectZero(table), "0");
  return CompileNode(parsed.tree, table, args);
}

// Compiles one line as a statement and returns the number of the syntax or
// runtime error it throws, with its message in `message`; 0 (and an empty
// message) when it compiles.
inline int CompileErrorOf(ObjectTable& table, const std::string& line, std::string& message) {
  message.clear();
  try {
    CompileLineForTest(table, line);
  } catch (const NMeldungen::CSyntaxError& error) {
    message = error.message;
    return error.id;
  } catch (const NMeldungen::CRuntimeError& error) {
    message = error.message;
    return error.id;
  }
  return 0;
}
