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

}  // namespace

std::string TreeToText(const ParseTreeNode& node) {
  const int tag = NVantoComp::NodeTag(node);
  std::string text = NVantoComp::NodeText(node);
  // The grammar keeps these suffixes out of the node text.
  if (tag == Percent) text += "%";
  if (tag == String14) text += "c14";

  const bool operatorPair = IsOperatorTag(tag) && node.children.size() == 2;
  const bool call = tag == FunctionCall || tag == AddressCall;
  const bool unary = tag == Unary;
  if (call || unary) text += "(";
  for (std::size_t i = 0; i < node.children.size(); ++i) {
    if (call && i > 0) text += ",";
    if (operatorPair && i == 0)
      text = "(" + TreeToText(node.children[i]) + " " + text;
    else
      text += " " + TreeToText(node.children[i]);
  }
  if (call || unary || operatorPair) text += ")";
  return text;
}
