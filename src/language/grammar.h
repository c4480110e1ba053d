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
#include <string>

#include <boost/spirit/home/classic/core/non_terminal/grammar.hpp>
#include <boost/spirit/home/classic/tree/common.hpp>

#include "language/rule_tags.h"

namespace NVantoComp {

// The parser library's tree node: the range of the line's characters it stands
// for (empty for a node that only groups its children), root mark, tag (parser
// id = RuleTag), an empty value, and the ordered children.
using ParseTreeNode = boost::spirit::classic::tree_node<
    boost::spirit::classic::node_iter_data<const char*, boost::spirit::classic::nil_t>>;

// The grammar object. Its 37 rules are built on the first parse through the
// object and freed with it; callers keep one object for a run of lines.
struct SGrammatik : public boost::spirit::classic::grammar<SGrammatik> {
  template <typename ScannerT>
  struct definition;  // the rule set, defined where the grammar is parsed
};

struct SParseResult {
  bool hit = false;          // the start rule matched (always, it accepts nothing)
  bool full = false;         // the whole line was consumed, trailing blanks included
  std::size_t stop = 0;      // offset in the line at which parsing stopped
  std::size_t length = 0;    // length of the match (skipped blanks not counted)
  bool tooComplex = false;   // refused: nested too deep or too costly to parse
  ParseTreeNode tree;        // the line's tree; meaningful when hit is set
};

// Parses one line with the caller's grammar object. The tree refers to `line`.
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
