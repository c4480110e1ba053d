// The statement grammar of the code section: every program line, predefined or
// imported definition line and macro-generated line is parsed into a tree whose
// nodes carry the RuleTag of the rule that made them.
//
// Parse through ParseStatement only: it completes the library's full-match test
// (trailing white space counts as consumed) and gives the stop position and
// match length that error reports print.
//
// A tree does not copy the text of its nodes: every leaf refers to the
// characters of the parsed line. The line must therefore live, unchanged and
// at the same place, as long as its tree (or any node taken from it) is read;
// parse a line that stays put, such as an element of a vector of lines that is
// no longer resized, and read the nodes only through NodeText, NodeTag and
// their children.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <boost/spirit/home/classic/core/non_terminal/grammar.hpp>
#include <boost/spirit/home/classic/tree/common.hpp>

#include "language/rule_tags.h"

namespace NVantoComp {

// What a tree node holds besides its children: the range of the line's
// characters it stands for (empty for a node that only groups its children),
// root mark, tag (parser id = RuleTag) and an empty value. A type of its own so
// that its tree node can have the destructor below.
struct SNodeData : boost::spirit::classic::node_iter_data<const char*, boost::spirit::classic::nil_t> {
  using node_iter_data::node_iter_data;
  SNodeData() = default;

  // On the top node of a chain of binary operators (a+b-c, (a*b)+c, ...): the
  // operators of the chain, down its first operands; 0 on every other node.
  // The parser counts a chain with it while it reads the chain.
  std::uint32_t chainOperators = 0;
};

}  // namespace NVantoComp

namespace boost::spirit::classic {

// The library's tree node with the same members, except that below its first
// levels it is destroyed with a loop: a chain of n operands is a tree n levels
// deep, and destroying it level by level through the child vectors would need
// a stack frame per level. The compiler moves trees and never copies them (a copy is made level
// by level, as the library's).
template <>
struct tree_node<NVantoComp::SNodeData> {
  using parse_node_t = NVantoComp::SNodeData;
  using allocator_type = std::allocator<tree_node>;
  using children_t = std::vector<tree_node, allocator_type>;
  using tree_iterator = children_t::iterator;
  using const_tree_iterator = children_t::const_iterator;

  parse_node_t value;
  children_t children;

  tree_node() = default;
  explicit tree_node(const parse_node_t& data) : value(data) {}
  tree_node(const tree_node&) = default;
  tree_node(tree_node&&) noexcept = default;
  tree_node& operator=(const tree_node&) = default;
  tree_node& operator=(tree_node&& other) noexcept {
    swap(other);
    return *this;
  }
  ~tree_node();

  void swap(tree_node& other) noexcept {
    std::swap(value, other.value);
    children.swap(other.children);
  }
};

}  // namespace boost::spirit::classic

namespace NVantoComp {

// The tree of a parsed line: one node per token and operator, nodes that group
// their children, each with its RuleTag.
using ParseTreeNode = boost::spirit::classic::tree_node<SNodeData>;

// The grammar object. Its 37 rules are built on the first parse through the
// object and freed with it; callers keep one object for a run of lines.
struct SGrammatik : public boost::spirit::classic::grammar<SGrammatik> {
  template <typename ScannerT>
  struct definition;  // the rule set, defined where the grammar is parsed
};

// The levels of brackets, calls and if statements that a line may nest in one
// another, counted as written: each bracket (that of "!(" too), each call's
// argument list and each if is one level, whatever it stands in. Each level
// recurses in the parser: about 4 KB of stack, about 30 KB with the
// sanitizers, so that 100 levels stay well within the usual 8 MB in both
// builds. No program written by hand nests half as deep.
constexpr std::size_t MaxNestingLevels = 100;

// The operands of one chain of binary operators, as the code generator
// compiles it: the operators of all ranks down its first operands, through
// brackets. Far above what programs write (a sum of 3000 operands compiles),
// and low enough that the texts of the chain (each level's text holds the
// operands before it) and its objects stay small.
constexpr std::size_t MaxChainOperands = 5000;

// The tokens (names, numbers, texts, operators, keywords, comments) of one
// line, brace blocks joined from many lines included: about sixteen for each
// object the controller holds, while a brace block of ten thousand statements
// holds about a hundred thousand. The line's tree takes about 70 bytes for each.
constexpr std::size_t MaxStatementTokens = std::size_t{1} << 20;

// Refuses lines past `tokens` instead of MaxStatementTokens, for the tests, which
// reach the same check with a few kilobytes of line.
void SetStatementTokenBound(std::size_t tokens);

struct SParseResult {
  bool hit = false;          // the start rule matched (always, it accepts nothing)
  bool full = false;         // the whole line was consumed, trailing blanks included
  std::size_t stop = 0;      // offset in the line at which parsing stopped
  std::size_t length = 0;    // length of the match (skipped blanks not counted)
  bool tooComplex = false;   // refused: nested too deep, too large or too costly to parse
  bool tooDeep = false;      // refused because nested deeper than MaxNestingLevels
  bool tooLarge = false;     // refused for a chain past MaxChainOperands or a line past MaxStatementTokens
  std::size_t attempts = 0;  // statements and expressions tried, counted against the limit
  ParseTreeNode tree;        // the line's tree; meaningful when hit is set
};

// Parses one line with the caller's grammar object. The tree refers to `line`.
// A line that passes one of the limits above, or takes too many attempts, is
// refused as soon as it does: the parse stops there, without building the tree
// of the rest, and sets tooComplex with tooDeep or tooLarge for those limits.
SParseResult ParseStatement(const SGrammatik& grammar, const std::string& line);
// Parses one line with a grammar object of its own (costs building the rules).
SParseResult ParseStatement(const std::string& line);
// A temporary line would be gone before its tree could be read.
SParseResult ParseStatement(const SGrammatik& grammar, std::string&& line) = delete;
SParseResult ParseStatement(std::string&& line) = delete;

std::string NodeText(const ParseTreeNode& node);
int NodeTag(const ParseTreeNode& node);  // the RuleTag, 0 for an untagged node

// One-line dump: 'text'#tag(child, child, ...); quotes, backslashes and
// control characters in a text are escaped.
std::string DumpTree(const ParseTreeNode& node);

}  // namespace NVantoComp
