// The normalised text of a parse subtree, as the macro expansion and the scene
// registration compare it: every operand pair in parentheses with blanks around
// the operator, calls and unary operators with their arguments in parentheses.
#include <string>
#include <vector>

#include "codegen/macro_calls.h"

namespace {

bool IsOperatorTag(int tag) {
  return tag == Unary || tag == Product || tag == Sum || tag == Comparison || tag == Conjunction ||
         tag == Expression;
}

bool IsOperatorPair(const ParseTreeNode& node) {
  return IsOperatorTag(NVantoComp::NodeTag(node)) && node.children.size() == 2;
}

void AppendTreeText(const ParseTreeNode& node, std::string& out);

// Whether the second child of a comment is its text: the grammar leaves an
// empty text out, and then the closing mark follows the opening one. The text
// of a "//" comment holds no line end, that of a "/*" comment no "*/".
bool IsCommentText(const ParseTreeNode& comment, const ParseTreeNode& second) {
  const std::string text = NVantoComp::NodeText(second);
  if (NVantoComp::NodeText(comment.children[0]) == "//") return text[0] != '\n' && text[0] != '\r';
  return text != "*/";
}

// A comment's text is one leaf after its opening mark; it is written a
// character at a time, as each character once was a leaf of its own.
void AppendCommentChild(const ParseTreeNode& comment, std::size_t i, std::string& out) {
  const ParseTreeNode& child = comment.children[i];
  if (i != 1 || !IsCommentText(comment, child)) {
    out += " ";
    AppendTreeText(child, out);
    return;
  }
  for (const char c : NVantoComp::NodeText(child)) {
    out += " ";
    out += c;
  }
}

// The node's own text and its children from `next` on, with what closes them.
void AppendNodeAndChildren(const ParseTreeNode& node, std::size_t next, std::string& out) {
  const int tag = NVantoComp::NodeTag(node);
  const bool operatorPair = next == 1;
  const bool call = tag == FunctionCall || tag == AddressCall;
  const bool unary = tag == Unary;

  out += NVantoComp::NodeText(node);
  // The grammar keeps these suffixes out of the node text.
  if (tag == Percent) out += "%";
  if (tag == String14) out += "c14";
  if (call || unary) out += "(";
  for (std::size_t i = next; i < node.children.size(); ++i) {
    if (call && i > 0) out += ",";
    if (tag == Comment) {
      AppendCommentChild(node, i, out);
      continue;
    }
    out += " ";
    AppendTreeText(node.children[i], out);
  }
  if (call || unary || operatorPair) out += ")";
}

// Appends the text of the subtree to `out`, so that a long chain of operands is
// written once instead of being copied at every level. An operand pair is
// "(" left " " operator " " right ")"; the left operands of a chain are walked
// with a loop, as a chain is as deep as it is long.
void AppendTreeText(const ParseTreeNode& node, std::string& out) {
  std::vector<const ParseTreeNode*> pairs;
  const ParseTreeNode* current = &node;
  while (IsOperatorPair(*current)) {
    pairs.push_back(current);
    out += "(";
    current = &current->children[0];
  }
  AppendNodeAndChildren(*current, 0, out);
  for (auto pair = pairs.rbegin(); pair != pairs.rend(); ++pair) {
    out += " ";
    AppendNodeAndChildren(**pair, 1, out);
  }
}

}  // namespace

std::string TreeToText(const ParseTreeNode& node) {
  std::string text;
  AppendTreeText(node, text);
  return text;
}
