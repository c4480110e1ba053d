// The handlers of the tree compiler, by file, and the one table that gives the
// handler of each rule tag (codegen/node_handlers.cpp). A new handler is
// declared here and entered in that table.
#pragma once

#include <string>

#include "codegen/tree_compiler.h"

// Statements (statement_handlers.cpp): assignment, statement wrapper, statement
// lists, blocks, the primary wrapper, the if forms without "endif", the start
// rule and the program node, comments and blank lines.
void CompileAssignment(const ParseTreeNode& node, ObjectTable& table, const SCompileArgs& args, std::string& text);
void CompileStatement(const ParseTreeNode& node, ObjectTable& table, const SCompileArgs& args, std::string& text);
void CompileStatementList(const ParseTreeNode& node, ObjectTable& table, const SCompileArgs& args,
                          std::string& text);
void CompileBlock(const ParseTreeNode& node, ObjectTable& table, const SCompileArgs& args, std::string& text);
void CompilePrimary(const ParseTreeNode& node, ObjectTable& table, const SCompileArgs& args, std::string& text);
void RefuseIfWithoutEndif(const ParseTreeNode& node, ObjectTable& table, const SCompileArgs& args,
                          std::string& text);
void CompileEveryChild(const ParseTreeNode& node, ObjectTable& table, const SCompileArgs& args, std::string& text);
// Creates nothing and keeps the node's text: comments and blank lines.
void CompileTextOnly(const ParseTreeNode& node, ObjectTable& table, const SCompileArgs& args, std::string& text);

// If statements (if_handlers.cpp). CompileStatement hands on a statement node
// whose text is the if keyword; CompileAssignment an assignment inside a then-
// or else-branch.
void CompileIfStatement(const ParseTreeNode& node, ObjectTable& table, const SCompileArgs& args, std::string& text);
void CompileBranchAssignment(const ParseTreeNode& node, ObjectTable& table, const SCompileArgs& args,
                             std::string& text);

// Names (name_handlers.cpp): plain and reserved names, "$" names.
void CompileIdentifier(const ParseTreeNode& node, ObjectTable& table, const SCompileArgs& args, std::string& text);
void CompileDollarName(const ParseTreeNode& node, ObjectTable& table, const SCompileArgs& args, std::string& text);

// Constants (literal_handlers.cpp).
void CompileInteger(const ParseTreeNode& node, ObjectTable& table, const SCompileArgs& args, std::string& text);
void CompileReal(const ParseTreeNode& node, ObjectTable& table, const SCompileArgs& args, std::string& text);
void CompileTypedInteger(const ParseTreeNode& node, ObjectTable& table, const SCompileArgs& args,
                         std::string& text);
void CompileTypedReal(const ParseTreeNode& node, ObjectTable& table, const SCompileArgs& args, std::string& text);
void CompilePercent(const ParseTreeNode& node, ObjectTable& table, const SCompileArgs& args, std::string& text);
void CompileHexByte(const ParseTreeNode& node, ObjectTable& table, const SCompileArgs& args, std::string& text);
void CompileTypedHex(const ParseTreeNode& node, ObjectTable& table, const SCompileArgs& args, std::string& text);
void CompileDottedQuad(const ParseTreeNode& node, ObjectTable& table, const SCompileArgs& args, std::string& text);
void CompileDottedTriple(const ParseTreeNode& node, ObjectTable& table, const SCompileArgs& args,
                         std::string& text);
void CompileString14(const ParseTreeNode& node, ObjectTable& table, const SCompileArgs& args, std::string& text);
void CompileString1400(const ParseTreeNode& node, ObjectTable& table, const SCompileArgs& args, std::string& text);
void CompileStringN(const ParseTreeNode& node, ObjectTable& table, const SCompileArgs& args, std::string& text);

// Operators (operator_handlers.cpp): unary ! and -, * /, + -, comparisons, and,
// or, xor.
void CompileUnary(const ParseTreeNode& node, ObjectTable& table, const SCompileArgs& args, std::string& text);
void CompileMultiplicative(const ParseTreeNode& node, ObjectTable& table, const SCompileArgs& args,
                           std::string& text);
void CompileAdditive(const ParseTreeNode& node, ObjectTable& table, const SCompileArgs& args, std::string& text);
void CompileComparison(const ParseTreeNode& node, ObjectTable& table, const SCompileArgs& args, std::string& text);
void CompileAnd(const ParseTreeNode& node, ObjectTable& table, const SCompileArgs& args, std::string& text);
void CompileOr(const ParseTreeNode& node, ObjectTable& table, const SCompileArgs& args, std::string& text);

// Group addresses (address_handlers.cpp): quoted names, quoted names with type,
// typed literals.
void CompileGroupAddress(const ParseTreeNode& node, ObjectTable& table, const SCompileArgs& args,
                         std::string& text);

// Calls of built-in functions (call_handlers.cpp): name(...) and address(...).
void CompileCall(const ParseTreeNode& node, ObjectTable& table, const SCompileArgs& args, std::string& text);
