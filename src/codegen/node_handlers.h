// The handler files of the tree compiler. Each registers the handlers of its
// rule tags with RegisterNodeHandler (codegen/tree_compiler.h); a new handler
// file adds its function here and one call in RegisterAllNodeHandlers.
#pragma once

// Statements: assignment, statement wrapper, statement list, block, primary,
// comment, start rule, program, the if forms without "endif".
void RegisterStatementHandlers();
// Identifiers: plain names, "__" names, "$" names.
void RegisterNameHandlers();
// Constants: numbers, typed numbers, percentages, hexadecimal and dotted
// numbers, strings.
void RegisterLiteralHandlers();
// If statements and the assignments inside their branches.
void RegisterIfHandlers();
// Operators: unary ! and -, * /, + -, comparisons, and, or, xor.
void RegisterOperatorHandlers();
// Group addresses: quoted names, quoted names with type, typed literals.
void RegisterAddressHandlers();
// Calls of built-in functions: name(...) and address(...).
void RegisterCallHandlers();

// Runs every Register...Handlers function once; the tree compiler calls it
// before it dispatches the first node.
void RegisterAllNodeHandlers();
