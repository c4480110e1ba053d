// The normalised text of a parse subtree, as the macro expansion and the scene
// registration compare it: every operand pair in parentheses with blanks around
// the operator, calls and unary operators with their arguments in parentheses.
#include <string>

#include "codegen/macro_calls.h"

namespace {

bool IsOperatorTag(int tag) {
  return tag == Unary || tag == Product || tag == Sum || tag == Comparison || tag == Conjunction ||
         tag == Expression;
}

// Appends the text of the subtree to `out`, so that a long chain of operands is
// written once instead of being copied at every level.
void AppendTreeText(const ParseTreeNode& node, std::string& out) {
  const int tag = NVantoComp::NodeTag(node);
  const bool operatorPair = IsOperatorTag(tag) && node.children.size() == 2;
  const bool call = tag == FunctionCall || tag == AddressCall;
  const bool unary = tag == Unary;

  std::size_t next = 0;
  if (operatorPair) {
    // The left operand goes before the operator: "(" left " " operator ...
    out += "(";
    AppendTreeText(node.children[0], out);
    out += " ";
    next = 1;
  }
  out += NVantoComp::NodeText(node);
  // The grammar keeps these suffixes out of the node text.
  if (tag == Percent) out += "%";
  if (tag == String14) out += "c14";
  if (call || unary) out += "(";
  for (std::size_t i = next; i < node.children.size(); ++i) {
    if (call && i > 0) out += ",";
    out += " ";
    AppendTreeText(node.children[i], out);
  }
  if (call || unary || operatorPair) out += ")";
}

}  // namespace

std::string TreeToText(const ParseTreeNode& node) {
  std::string text;
  AppendTreeText(node, text);
  return text;
}
