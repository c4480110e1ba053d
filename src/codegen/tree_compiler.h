// The tree compiler: turns the parse tree of one statement into objects of the
// object table.
//
// CompileNode looks at a node's rule tag and runs the handler the table of
// codegen/node_handlers.cpp gives for it. Handlers live in files by topic
// (statements, names, literals, operators, calls, ...) and are declared in
// codegen/node_handlers.h.
//
// A handler
//   - receives the node, the table, the caller's linking arguments (SCompileArgs)
//     and the node's text, which it may rewrite into the canonical text of the
//     node as it goes; whatever the text holds when an error passes is the
//     context shown for this level, and what it holds at the end is returned;
//   - creates an object with AppendNewObject and links it to the caller's
//     object with LinkObjects(table, index, args) right away;
//   - compiles its children with CompileNode, passing its own object as parent
//     (SCompileArgs::ForChild and friends);
//   - declares the object under its canonical text with DeclareVariable
//     (codegen/name_registry.h) where its rule says so.
// Handlers never push into inputs, triggers or gate themselves during compiling:
// LinkObjects and AddTrigger keep the trigger graph free of cycles.
//
// Read parse nodes only through NodeText, NodeTag and .children; a node refers
// to the characters of its line, so the line must outlive the compile of its tree.
#pragma once

#include <cstddef>
#include <string>

#include "codegen/name_registry.h"
#include "codegen/object_table.h"
#include "diagnostics/exceptions.h"
#include "language/grammar.h"

using NVantoComp::ParseTreeNode;

// "No object" for the index arguments.
constexpr int NoObjectIndex = NoTableIndex;

// How the object of a child node is linked to its parent's object; combined
// with |, LinkNone for none of them.
enum ELinkFlag : unsigned {
  LinkNone = 0,
  LinkAsInput = 1u << 0,            // the child's object becomes the parent's next input
  LinkTriggersParent = 1u << 1,     // the parent is re-evaluated when the child's object changes
  LinkTriggeredByParent = 1u << 2,  // the child's object is re-evaluated when the parent changes
};

// The linking arguments that travel with every node. The defaults are those of
// the top of a statement: linked to object 0 with every flag false, which leaves
// object 0 unchanged.
struct SCompileArgs {
  int contextKind = KindUnset;   // kind of the object the caller builds (KindUnset at the top)
  int parentIndex = 0;           // table index of the caller's object
  bool addAsInput = false;       // this node's object becomes the parent's next input
  bool triggersParent = false;   // the parent is re-evaluated when this object changes
  bool triggeredByParent = false;  // this object is re-evaluated when the parent changes
  bool passive = false;          // the parent reads this object without being re-evaluated
  int gateIndex = NoObjectIndex;  // the object that must be true before this one runs

  // The arguments for a child of the object at `parent`: given context kind, the
  // links of `links` (ELinkFlag values), no passive read, the gate given
  // (usually the caller's).
  static SCompileArgs ForChild(int contextKind, int parent, unsigned links, int gateIndex) {
    SCompileArgs args;
    args.contextKind = contextKind;
    args.parentIndex = parent;
    args.addAsInput = (links & LinkAsInput) != 0;
    args.triggersParent = (links & LinkTriggersParent) != 0;
    args.triggeredByParent = (links & LinkTriggeredByParent) != 0;
    args.passive = false;
    args.gateIndex = gateIndex;
    return args;
  }
  // These arguments with another context kind.
  SCompileArgs WithContext(int kind) const {
    SCompileArgs args = *this;
    args.contextKind = kind;
    return args;
  }
};

// A handler: compiles `node` (whose tag it was registered for) and leaves the
// node's canonical text in `text`, which holds the node's matched text on entry.
using NodeHandler = void (*)(const ParseTreeNode& node, ObjectTable& table, const SCompileArgs& args,
                             std::string& text);

// The handler of a rule tag; nullptr for NoRule and for a number that is no rule tag.
NodeHandler FindNodeHandler(int ruleTag);
// For tests only: puts `handler` in the place of the rule tag's handler and
// returns the one it replaces, which the test puts back when it is done. A
// number that is no rule tag changes nothing and gives nullptr.
NodeHandler ReplaceNodeHandlerForTest(int ruleTag, NodeHandler handler);

// Compiles one node and returns its canonical text.
//   - An untagged node is accepted only at the top of a statement and only when
//     its text is blank (returned as it is); anywhere else internal error 127.
//   - Every rule tag has its handler (blanks and comments keep their text and
//     create nothing); a tag without one is internal error 125.
//   - A diagnostic (CSyntaxError, CRuntimeError, CWarnung) leaving the handler gets
//     " in >" + text + "< " appended (not for an empty text, and never for the
//     syntax error 51 of a missing "endif") and goes on up.
//   - Nodes nested more than MaxCompileDepth deep (only a statement whose macro
//     expansions nest in one another gets there) end in CSyntaxError 19; the
//     texts of one statement, macro expansions included, beyond
//     MaxStatementText characters in CSyntaxError 20 (see CountStatementText).
//     Both pass without node context.
std::string CompileNode(const ParseTreeNode& node, ObjectTable& table, const SCompileArgs& args);

// Tree levels per level of nesting: at most eight nodes lie between two nested
// expressions (an operator of each of the five ranks, a sign, an operand
// wrapped in comments, a call), fewer between two nested statements; ten leave
// room.
constexpr std::size_t TreeLevelsPerNestingLevel = 10;
// The deepest node CompileNode compiles: deeper than any line the parser takes
// (flat chains of operands are compiled with a loop and count once), so only
// macro expansions nested in one another reach it, and well within the stack,
// the sanitizers' larger frames and a line parsed at the deepest point included.
constexpr std::size_t MaxCompileDepth = TreeLevelsPerNestingLevel * NVantoComp::MaxNestingLevels;

// The characters of all canonical texts that one statement (with its macro
// expansions) may make. Each operator's text holds the texts of its operands,
// so a chain of n operands makes texts of about n * n / 2 operand lengths in
// all, kept in the objects and written to the tables. 64 Mi characters take a
// few hundred MB at most and seconds to build; the longest chain that is taken,
// 5000 operands of one letter, makes 25 million.
constexpr std::size_t MaxStatementText = std::size_t{64} << 20;

// Adds the length of a canonical text made while compiling the current
// statement; past MaxStatementText throws CSyntaxError 20. CompileNode counts
// the text of every node it compiles; a handler that makes texts of nodes it
// does not pass to CompileNode counts them itself.
void CountStatementText(std::size_t length);

// CSyntaxError 19 and 20 with their messages.
[[noreturn]] void RefuseTooDeepNesting();
[[noreturn]] void RefuseTooLargeStatement();

// What CompileNode does to a diagnostic that leaves the handler of a node whose
// text is `text` at that moment: " in >" + text + "< " is appended to the
// message (not for an empty text, nor for the syntax errors that pass without
// context). For handlers that compile the levels of a chain themselves.
// The syntax errors have their own: some of them pass without context.
void AddNodeContext(NMeldungen::CSyntaxError& error, const std::string& text);
void AddNodeContext(NMeldungen::CDiagnostic& error, const std::string& text);

// --- Object-table functions for handlers -------------------------------------------

// Appends a new object (constructor values, from the object pool) and returns its index.
int AppendNewObject(ObjectTable& table);


// Links the object at `index` to the parent args.parentIndex as the arguments say,
// in this order: as the parent's next input; gated by args.gateIndex and
// triggered by the gate (unless the object's current kind is ungated or a value
// source; a second gate is internal error 138); triggering the parent; reading
// the parent passively (listed once); triggered by the parent. Throws the
// CWarnung of AddTrigger; the steps before the throwing one stay done.
void LinkObjects(ObjectTable& table, int index, const SCompileArgs& args);

// Records that `dependent` is re-evaluated when `object` changes (listed once).
// When that closes a cycle of triggers the entry is taken back and
// CWarnung("Rekursion", 7) is thrown.
void AddTrigger(SOpObject* object, SOpObject* dependent);

// Whether `target` can be reached from `object` over one or more trigger links.
// Visits every object at most once.
bool HasTriggerCycle(const SOpObject* object, const SOpObject* target);

// --- Parse-node helpers ---------------------------------------------------------------

// True for a comment node (tag 15).
bool IsCommentNode(const ParseTreeNode& node);
// The first child that is not a comment, or nullptr.
const ParseTreeNode* FirstNonCommentChild(const ParseTreeNode& node);
// A child found by FindChildByText: `index` is the position the search starts at
// on entry and, on success, the position just before the matching child; `text`
// and `tag` are those of the child at that position.
struct SFoundChild {
  std::size_t index = 0;
  std::string text;
  int tag = 0;
};
// Searches the children from found.index on for the first one whose text is
// `keyword` exactly, passing over comments. False when there is none or when it
// stands at the start position itself; otherwise fills `found` as above.
bool FindChildByText(const ParseTreeNode& node, const std::string& keyword, SFoundChild& found);
// The operand a node stands for: a primary wrapper (tag 6) that only wraps an
// operand in comments gives that operand, any other node itself. Form and text
// tests on an argument use this.
const ParseTreeNode& OperandNode(const ParseTreeNode& node);

// --- State ---------------------------------------------------------------------------

// Clears what compiling writes: the trigger sets, the name registry
// (codegen/name_registry.h) and the constant values of variables.
void ResetTreeCompilerState();

// The objects and links the trigger searches (HasTriggerCycle, AddTrigger) took up
// since the last reset: the tests bound their work by it rather than by time.
std::size_t TriggerSearchSteps();
