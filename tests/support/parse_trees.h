// Parse trees built by hand, for the code that walks trees deeper than the
// parser builds them (it refuses a chain of more than MaxChainOperands operands).
#pragma once

#include <cstddef>
#include <cstring>
#include <utility>

#include "language/grammar.h"
#include "language/rule_tags.h"

// A node for the characters of `text`, which must outlive it, with `tag`.
inline NVantoComp::ParseTreeNode NodeForTest(const char* text, int tag) {
  NVantoComp::ParseTreeNode node(NVantoComp::ParseTreeNode::parse_node_t(text, text + std::strlen(text)));
  node.value.id(tag);
  return node;
}

// The tree of `operands` identifiers "a" joined by `sign` (a text that outlives
// the tree), tagged `tag`, left-deep as the parser builds a chain of one rank:
// as deep as it is long.
inline NVantoComp::ParseTreeNode ChainForTest(const char* sign, int tag, std::size_t operands) {
  NVantoComp::ParseTreeNode chain = NodeForTest("a", Identifier);
  for (std::size_t i = 1; i < operands; ++i) {
    NVantoComp::ParseTreeNode level = NodeForTest(sign, tag);
    level.children.push_back(std::move(chain));
    level.children.push_back(NodeForTest("a", Identifier));
    chain = std::move(level);
  }
  return chain;
}
