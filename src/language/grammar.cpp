// The statement grammar and the one parse entry that every caller goes through.
//
// The tree shapes are what the code generator names its objects by, so the
// rules below are written to give exactly the library's abstract-syntax-tree
// behaviour: tokens are one leaf each (no blanks inside, none in the text),
// operators are root nodes, and every rule stamps its RuleTag on the node it
// returns.

// With the sanitizers on, GCC loses track of the library's empty optional
// attributes of character and boolean matches, which are never read, and
// warns about them inside the library's headers.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#endif

#include "language/grammar.h"

#include <bitset>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include <boost/spirit/include/classic_ast.hpp>
#include <boost/spirit/include/classic_core.hpp>
#include <boost/spirit/include/classic_directives.hpp>

#include "language/spirit_parse_warnings.h"

namespace {

// The levels of a tree that are destroyed by recursion, as the library's nodes
// are; below them the loop takes over. Statements are seldom a dozen levels
// deep; a long chain of operands is as deep as it is long.
constexpr std::size_t RecursiveDestructionLevels = 64;
std::size_t DestructionLevel = 0;  // of the node being destroyed

}  // namespace

// The first levels of a tree go level by level, one stack frame each. Deeper
// down, the children of every node below are moved into one list and the
// nodes destroyed from there, each with no children left: the stack stays
// flat however deep the tree is.
boost::spirit::classic::tree_node<NVantoComp::SNodeData>::~tree_node() {
  if (children.empty()) return;
  if (DestructionLevel < RecursiveDestructionLevels) {
    ++DestructionLevel;
    children_t().swap(children);
    --DestructionLevel;
    return;
  }
  children_t pending;
  pending.swap(children);
  while (!pending.empty()) {
    children_t below;
    below.swap(pending.back().children);
    pending.pop_back();
    pending.insert(pending.end(), std::make_move_iterator(below.begin()), std::make_move_iterator(below.end()));
  }
}

namespace NVantoComp {

namespace sp = boost::spirit::classic;

namespace {

// A line whose if forms lack their "endif" is re-read once per alternative of
// every enclosing form, which grows threefold with each level, and every level
// of brackets or nested statements recurses deeper. Both are capped so that a
// pathological line ends in a refused parse instead of a hang or a stack
// overflow; no real line comes near either limit.
//
// A line that is merely long (a brace block joined from thousands of lines)
// costs a few attempts per statement, at most about two per character, so the
// attempt budget grows with the line: only the exponential cases run out of it.
constexpr std::size_t MaxParseAttempts = 50000;
constexpr std::size_t AttemptsPerCharacter = 8;

struct SParseLimits {
  std::size_t maxAttempts = MaxParseAttempts;
  std::size_t attempts = 0;
  std::size_t depth = 0;          // levels of brackets, calls and ifs open
  const char* line = nullptr;     // the first character of the line
  std::size_t tokens = 0;         // tokens counted so far
  std::size_t countedTo = 0;      // offset + 1 of the last token counted
  bool exceeded = false;
  bool tooDeep = false;   // the nesting limit was the one passed first
  bool tooLarge = false;  // the chain or the token limit was the one passed first
};

SParseLimits Limits;  // reset by every parse
std::size_t TokenBound = MaxStatementTokens;

// A chain or a line found too large is refused at once, before the rest of
// the line is read: from here on the line reads as ended (see the skipper
// below), so every rule stops where it is and builds no more tree.
void RefuseAsTooLarge() {
  if (Limits.exceeded) return;
  Limits.exceeded = true;
  Limits.tooLarge = true;
}

// Counts the token beginning at `at`, unless a token counted already begins
// there or further on: a part of the line that is parsed again, as the next
// alternative after one that failed, counts once.
void CountToken(const char* at) {
  const auto end = static_cast<std::size_t>(at - Limits.line) + 1;
  if (end <= Limits.countedTo) return;
  Limits.countedTo = end;
  if (++Limits.tokens > TokenBound) RefuseAsTooLarge();
}

// The attempts of the rule bodies through which every recursion passes
// (expression and statement), against the attempt budget.
struct SAttemptCount {
  static bool Enter() {
    if (++Limits.attempts <= Limits.maxAttempts) return true;
    Limits.exceeded = true;
    return false;
  }
  static void Leave() {}
};

// The levels as written: the expression in a bracket, the arguments of a call,
// the condition and the branches of an if. Refuses the line when that would
// open more than MaxNestingLevels levels.
struct SLevelCount {
  static bool Enter() {
    if (Limits.depth >= MaxNestingLevels) {
      Limits.exceeded = true;
      Limits.tooDeep = true;
      return false;
    }
    ++Limits.depth;
    return true;
  }
  static void Leave() { --Limits.depth; }
};

// Counts each attempt of its subject with one of the counts above, and fails
// it when the count refuses it. It adds no node and changes no match within
// the limits.
template <typename SubjectT, typename CountT>
struct SCountedParser : sp::unary<SubjectT, sp::parser<SCountedParser<SubjectT, CountT>>> {
  using self_t = SCountedParser<SubjectT, CountT>;
  using base_t = sp::unary<SubjectT, sp::parser<self_t>>;
  using parser_category_t = sp::unary_parser_category;

  template <typename ScannerT>
  struct result {
    using type = typename sp::parser_result<SubjectT, ScannerT>::type;
  };

  explicit SCountedParser(const SubjectT& subject) : base_t(subject) {}

  template <typename ScannerT>
  typename sp::parser_result<self_t, ScannerT>::type parse(const ScannerT& scan) const {
    // Once a limit is passed every further attempt fails at once, so the
    // parse unwinds quickly.
    if (Limits.exceeded || !CountT::Enter()) return scan.no_match();
    typename sp::parser_result<self_t, ScannerT>::type hit = this->subject().parse(scan);
    CountT::Leave();
    return hit;
  }
};

template <typename SubjectT>
SCountedParser<SubjectT, SAttemptCount> Limited(const sp::parser<SubjectT>& subject) {
  return SCountedParser<SubjectT, SAttemptCount>(subject.derived());
}

template <typename SubjectT>
SCountedParser<SubjectT, SLevelCount> Nested(const sp::parser<SubjectT>& subject) {
  return SCountedParser<SubjectT, SLevelCount>(subject.derived());
}

// Tries its subject only where the next character, after the blanks, is one
// with which the subject can begin: the subject would fail there anyway, and
// skipping that attempt skips building and dropping its matches. Counts,
// nodes and matches stay as they are without it.
template <typename SubjectT>
struct SFirstCharacterGuard : sp::unary<SubjectT, sp::parser<SFirstCharacterGuard<SubjectT>>> {
  using self_t = SFirstCharacterGuard<SubjectT>;
  using base_t = sp::unary<SubjectT, sp::parser<self_t>>;
  using parser_category_t = sp::unary_parser_category;

  template <typename ScannerT>
  struct result {
    using type = typename sp::parser_result<SubjectT, ScannerT>::type;
  };

  SFirstCharacterGuard(std::string_view firstCharacters, const SubjectT& subject) : base_t(subject) {
    for (char c : firstCharacters) firsts.set(static_cast<unsigned char>(c));
  }

  template <typename ScannerT>
  typename sp::parser_result<self_t, ScannerT>::type parse(const ScannerT& scan) const {
    if (scan.at_end() || !firsts.test(static_cast<unsigned char>(*scan))) return scan.no_match();
    return this->subject().parse(scan);
  }

  std::bitset<256> firsts;  // by byte value
};

template <typename SubjectT>
SFirstCharacterGuard<SubjectT> StartingWith(std::string_view firstCharacters, const sp::parser<SubjectT>& subject) {
  return SFirstCharacterGuard<SubjectT>(firstCharacters, subject.derived());
}

// The character classes of the grammar are the ASCII ones, as the C
// library's are in the "C" locale, which the compiler never leaves: no byte
// above 127 belongs to any. Tested here without a call per character.
enum class ECharacterClass { Letter, Digit, LetterOrDigit, HexDigit };

constexpr bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool IsNameCharacter(char c) { return IsLetter(c) || IsDigit(c) || c == '_'; }
// White space as isspace has it in the "C" locale: blank, tab, line feed,
// vertical tab, form feed and carriage return.
constexpr bool IsWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

template <ECharacterClass Class>
struct SCharacterClassParser : sp::char_parser<SCharacterClassParser<Class>> {
  using self_t = SCharacterClassParser<Class>;

  template <typename CharT>
  bool test(CharT ch) const {
    const char c = static_cast<char>(ch);
    switch (Class) {
      case ECharacterClass::Letter:
        return IsLetter(c);
      case ECharacterClass::Digit:
        return IsDigit(c);
      case ECharacterClass::LetterOrDigit:
        return IsLetter(c) || IsDigit(c);
      case ECharacterClass::HexDigit:
        return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    }
    return false;
  }
};

using LineIterator = const char*;

// Tries its subject only where the text from the next character on, after the
// blanks, passes a test that every match of the subject passes: like the
// guard above, it only skips attempts that would fail.
template <typename SubjectT, typename TestT>
struct SLookAheadGuard : sp::unary<SubjectT, sp::parser<SLookAheadGuard<SubjectT, TestT>>> {
  using self_t = SLookAheadGuard<SubjectT, TestT>;
  using base_t = sp::unary<SubjectT, sp::parser<self_t>>;
  using parser_category_t = sp::unary_parser_category;

  template <typename ScannerT>
  struct result {
    using type = typename sp::parser_result<SubjectT, ScannerT>::type;
  };

  explicit SLookAheadGuard(const SubjectT& subject) : base_t(subject) {}

  template <typename ScannerT>
  typename sp::parser_result<self_t, ScannerT>::type parse(const ScannerT& scan) const {
    if (scan.at_end() || !TestT()(scan.first, scan.last)) return scan.no_match();
    return this->subject().parse(scan);
  }
};

// A call: a name, blanks, '('. The name of a call is the longest run of name
// characters there, which "address" is too when a bracket follows it.
struct SCallAhead {
  bool operator()(LineIterator at, LineIterator end) const {
    if (!IsLetter(*at)) return false;
    while (at != end && IsNameCharacter(*at)) ++at;
    while (at != end && IsWhiteSpace(*at)) ++at;
    return at != end && *at == '(';
  }
};

// An assignment: names ('$' and name characters) and blanks up to its '='.
struct SAssignmentAhead {
  bool operator()(LineIterator at, LineIterator end) const {
    while (at != end && (IsNameCharacter(*at) || *at == '$' || IsWhiteSpace(*at))) ++at;
    return at != end && *at == '=';
  }
};

template <typename TestT, typename SubjectT>
SLookAheadGuard<SubjectT, TestT> Ahead(const sp::parser<SubjectT>& subject) {
  return SLookAheadGuard<SubjectT, TestT>(subject.derived());
}

// One alternative of a longest choice among tokens: the token's rule, which
// builds its leaf, and the characters the rule matches, as a parser that
// builds no tree.
template <typename TextT, typename RuleT>
struct STokenForm {
  TextT text;
  const RuleT* rule;
};

template <typename TextT, typename RuleT>
STokenForm<TextT, RuleT> Form(const sp::parser<TextT>& text, const RuleT& rule) {
  return {text.derived(), &rule};
}

// The library's longest_d over token rules, with the same choice: the longest
// match wins, the later alternative on equal length, and the choice fails
// when every alternative fails. longest_d parses every alternative with its
// tree and drops all but one; this choice measures the alternatives without
// a tree and then parses only the one chosen, as its rule.
template <typename... FormsT>
struct SLongestToken : sp::parser<SLongestToken<FormsT...>> {
  using self_t = SLongestToken<FormsT...>;

  template <typename ScannerT>
  struct result {
    using type = typename sp::match_result<ScannerT, sp::nil_t>::type;
  };

  explicit SLongestToken(const FormsT&... alternatives) : forms(alternatives...) {}

  template <typename ScannerT>
  typename result<ScannerT>::type parse(const ScannerT& scan) const {
    using MeasuringPolicies = sp::scanner_policies<typename ScannerT::iteration_policy_t, sp::match_policy,
                                                   typename ScannerT::action_policy_t>;
    const auto measuring = scan.change_policies(MeasuringPolicies(scan));
    const typename ScannerT::iterator_t start = scan.first;
    std::ptrdiff_t longest = -1;  // a failed match has length -1
    std::size_t chosen = sizeof...(FormsT);
    std::size_t index = 0;
    std::apply(
        [&](const auto&... form) {
          const auto measure = [&](const auto& text) {
            scan.first = start;
            const std::ptrdiff_t length = text.parse(measuring).length();
            if (length >= 0 && length >= longest) {
              longest = length;
              chosen = index;
            }
            ++index;
          };
          (measure(form.text), ...);
        },
        forms);
    scan.first = start;
    typename result<ScannerT>::type hit = scan.no_match();
    index = 0;
    std::apply([&](const auto&... form) { ((index++ == chosen ? (void)(hit = form.rule->parse(scan)) : (void)0), ...); },
               forms);
    return hit;
  }

  std::tuple<FormsT...> forms;
};

template <typename... FormsT>
SLongestToken<FormsT...> LongestToken(const FormsT&... alternatives) {
  return SLongestToken<FormsT...>(alternatives...);
}

// A chain of binary operators of one rank: `first >> *next`, where `next` is an
// operator with its right operand, with the same match and the same tree, built
// one operator at a time. The chain's top node counts its operators, those of a
// chain that is its first operand included (a+b*c, (a+b)*c), as the code
// generator compiles them; the line is refused as soon as the chain holds more
// than MaxChainOperands operands.
template <typename FirstT, typename NextT>
struct SChainParser : sp::binary<FirstT, NextT, sp::parser<SChainParser<FirstT, NextT>>> {
  using self_t = SChainParser<FirstT, NextT>;
  using base_t = sp::binary<FirstT, NextT, sp::parser<self_t>>;

  template <typename ScannerT>
  struct result {
    using type = typename sp::match_result<ScannerT, sp::nil_t>::type;
  };

  SChainParser(const FirstT& first, const NextT& next) : base_t(first, next) {}

  template <typename ScannerT>
  typename result<ScannerT>::type parse(const ScannerT& scan) const {
    typename result<ScannerT>::type hit = this->left().parse(scan);
    if (!hit) return scan.no_match();
    std::size_t operators = hit.trees.size() == 1 ? hit.trees.front().value.chainOperators : 0;
    for (;;) {
      const typename ScannerT::iterator_t before = scan.first;
      const auto next = this->right().parse(scan);
      if (!next) {
        scan.first = before;
        return hit;
      }
      // The operator is a root: it becomes the top node, the chain so far its first operand.
      scan.concat_match(hit, next);
      ++operators;
      hit.trees.front().value.chainOperators = static_cast<std::uint32_t>(operators);
      if (operators + 1 > MaxChainOperands) {
        RefuseAsTooLarge();
        return hit;
      }
    }
  }
};

template <typename FirstT, typename NextT>
SChainParser<FirstT, NextT> Chain(const sp::parser<FirstT>& first, const sp::parser<NextT>& next) {
  return SChainParser<FirstT, NextT>(first.derived(), next.derived());
}

// Leaves refer to the characters of the line; a node that only groups its
// children has no text, as the library's text-copying nodes have none.
struct SNodeFactory {
  template <typename IteratorT>
  class factory {
   public:
    using iterator_t = IteratorT;
    static_assert(std::is_same_v<IteratorT, LineIterator>, "nodes refer to the characters of a line");
    using node_t = SNodeData;

    // Every leaf is a token of the line: counted against MaxStatementTokens.
    static node_t create_node(const iterator_t& first, const iterator_t& last, bool isLeaf) {
      if (!isLeaf) return node_t();
      CountToken(first);
      return node_t(first, last);
    }
    static node_t empty_node() { return node_t(); }
  };
};

}  // namespace

void SetStatementTokenBound(std::size_t tokens) { TokenBound = tokens; }
}  // namespace NVantoComp

namespace boost::spirit::classic {

// The library's match with its list of trees, for the lines of this grammar.
// A parse makes and drops several hundred matches per statement, most of them
// failed attempts without a tree: this one frees its list only when the list
// ever held storage, where the library's leaves that to the list's destructor,
// a call per match. Everything else is as in the library: copying a match
// hands its trees over (the source keeps none), and a match of a character
// or a literal holds the one leaf it made.
template <typename T>
class tree_match<NVantoComp::LineIterator, NVantoComp::SNodeFactory, T> : public match<T> {
 public:
  using node_factory_t = NVantoComp::SNodeFactory::factory<NVantoComp::LineIterator>;
  using parse_node_t = typename node_factory_t::node_t;
  using node_t = tree_node<parse_node_t>;
  using container_t = typename node_t::children_t;
  using tree_iterator = typename container_t::iterator;
  using const_tree_iterator = typename container_t::const_iterator;
  using attr_t = T;
  using param_type = typename boost::call_traits<T>::param_type;
  using reference = typename boost::call_traits<T>::reference;
  using const_reference = typename boost::call_traits<T>::const_reference;

  tree_match() : match<T>(), trees() {}
  explicit tree_match(std::size_t length) : match<T>(length), trees() {}
  // Room for a second tree: an operator's list of operands, the commonest
  // list, takes its second tree without growing.
  tree_match(std::size_t length, const parse_node_t& node) : match<T>(length), trees() {
    trees.reserve(2);
    trees.emplace_back(node);
  }
  tree_match(std::size_t length, param_type value, const parse_node_t& node) : match<T>(length, value), trees() {
    trees.reserve(2);
    trees.emplace_back(node);
  }
  // These take the trees of `list`, which is left empty.
  tree_match(std::size_t length, container_t& list) : match<T>(length), trees() { trees.swap(list); }
  tree_match(std::size_t length, param_type value, container_t& list) : match<T>(length, value), trees() {
    trees.swap(list);
  }
  template <typename T2>
  tree_match(const match<T2>& other) : match<T>(other), trees() {}
  template <typename T2, typename T3, typename T4>
  tree_match(const tree_match<T2, T3, T4>& other) : match<T>(other), trees() {
    trees.swap(other.trees);
  }
  tree_match(const tree_match& other) : match<T>(other), trees() { trees.swap(other.trees); }

  template <typename T2>
  tree_match& operator=(const match<T2>& other) {
    match<T>::operator=(other);
    return *this;
  }
  // As in the library: the two matches exchange their trees.
  template <typename T2, typename T3, typename T4>
  tree_match& operator=(const tree_match<T2, T3, T4>& other) {
    match<T>::operator=(other);
    trees.swap(other.trees);
    return *this;
  }
  // As in the library: the trees held so far are dropped, `other` keeps none.
  tree_match& operator=(const tree_match& other) {
    if (this != &other) {
      match<T>::operator=(other);
      if (trees.capacity() != 0) container_t().swap(trees);
      trees.swap(other.trees);
    }
    return *this;
  }

  ~tree_match() {
    if (trees.capacity() != 0) trees.~container_t();
  }

  void swap(tree_match& other) {
    match<T>::swap(other);
    trees.swap(other.trees);
  }

  // A list that never held storage owns nothing: the destructor above skips it.
  union {
    mutable container_t trees;
  };
};

}  // namespace boost::spirit::classic

namespace NVantoComp {
namespace {

struct STreePolicy;

// The library's tree match policy with the tree policy below.
struct SMatchPolicy
    : sp::common_tree_match_policy<SMatchPolicy, LineIterator, SNodeFactory, STreePolicy, sp::nil_t> {
  using base_t = sp::common_tree_match_policy<SMatchPolicy, LineIterator, SNodeFactory, STreePolicy, sp::nil_t>;

  SMatchPolicy() {}
  template <typename PolicyT>
  SMatchPolicy(const PolicyT& policies) : base_t(policies) {}

  // The empty match of an optional or repeated parser that matched nothing.
  // The library gives it one empty node, which a concatenation drops at once;
  // a rule that matches nothing at all still gets its own empty node.
  static match_t empty_match() { return match_t(0); }
};

// The library's abstract-syntax-tree policy, except that a concatenation moves
// the nodes of the appended match instead of copying whole subtrees (which
// made long lines cost quadratic time) and lets the containers grow
// geometrically. The appended match is spent afterwards, as in the library.
//
// A list that receives trees while it is empty takes the other list whole,
// and a single tree is moved on its own: most lists hold one or two trees.
struct STreePolicy : sp::ast_tree_policy<SMatchPolicy, SNodeFactory, sp::nil_t> {
  template <typename MatchAT, typename MatchBT>
  static void concat(MatchAT& a, const MatchBT& b) {
    using container_t = typename MatchAT::container_t;
    container_t& appended = b.trees;  // mutable in the library's match
    if (!appended.empty() && appended.begin()->value.is_root()) {
      // The new root takes the trees so far as its leftmost children.
      container_t left;
      std::swap(a.trees, left);
      std::swap(appended, a.trees);
      container_t* nonRoot = &a.trees;
      while (!nonRoot->empty() && nonRoot->begin()->value.is_root()) nonRoot = &nonRoot->begin()->children;
      if (nonRoot->empty()) {
        nonRoot->swap(left);
      } else {
        nonRoot->insert(nonRoot->begin(), std::make_move_iterator(left.begin()),
                        std::make_move_iterator(left.end()));
      }
    } else {
      container_t& target =
          !a.trees.empty() && a.trees.begin()->value.is_root() ? a.trees.begin()->children : a.trees;
      if (target.empty()) {
        target.swap(appended);
      } else if (appended.size() == 1) {
        target.push_back(std::move(appended.front()));
      } else {
        target.insert(target.end(), std::make_move_iterator(appended.begin()),
                      std::make_move_iterator(appended.end()));
      }
    }
    appended.clear();
  }

  // The library's grouping of a rule's match: a single tree takes the rule's
  // tag down its chain of untagged first children and loses its root mark;
  // several trees, or none, go under a new node with no text and the tag.
  template <typename MatchT, typename Iterator1T, typename Iterator2T>
  static void group_match(MatchT& m, sp::parser_id const& id, Iterator1T const&, Iterator2T const&) {
    using container_t = typename MatchT::container_t;
    if (!m) return;
    if (m.trees.size() == 1) {
      for (container_t* untagged = &m.trees; !untagged->empty() && untagged->begin()->value.id() == 0;
           untagged = &untagged->begin()->children) {
        untagged->begin()->value.id(id);
      }
      m.trees.begin()->value.is_root(false);
      return;
    }
    container_t grouped;
    grouped.emplace_back(SNodeFactory::factory<LineIterator>::empty_node());
    grouped.front().value.id(id);
    grouped.front().children.swap(m.trees);
    m.trees.swap(grouped);
  }
};

}  // namespace
}  // namespace NVantoComp

// The directives that mark roots and drop nodes find the tree policy of a
// match policy through this selector.
namespace boost::spirit::classic::impl {
template <>
struct tree_policy_selector<NVantoComp::SMatchPolicy> {
  using type = NVantoComp::STreePolicy;
};
}  // namespace boost::spirit::classic::impl

namespace NVantoComp {
namespace {

// Blanks are skipped by the scanner itself: skipping through a skip parser
// would build a node for every blank and throw it away. The library's skipper
// with the test above written out, instead of a call of isspace per character.
struct SWhiteSpaceSkipper : sp::skipper_iteration_policy<> {
  SWhiteSpaceSkipper() = default;
  template <typename PolicyT>
  SWhiteSpaceSkipper(const PolicyT& other) : sp::skipper_iteration_policy<>(other) {}

  template <typename ScannerT>
  void skip(const ScannerT& scan) const {
    while (scan.first != scan.last && IsWhiteSpace(*scan.first)) ++scan.first;
  }

  // A line refused as too large ends where it was refused, for every rule.
  template <typename ScannerT>
  bool at_end(const ScannerT& scan) const {
    scan.skip(scan);
    return Limits.tooLarge || scan.first == scan.last;
  }
};

using ScannerPolicies = sp::scanner_policies<SWhiteSpaceSkipper, SMatchPolicy, sp::action_policy>;
using LineScanner = sp::scanner<LineIterator, ScannerPolicies>;

}  // namespace

template <typename ScannerT>
struct SGrammatik::definition {
  template <int Tag>
  using TaggedRule = sp::rule<ScannerT, sp::parser_tag<Tag>>;

  // Members in tag order; they are destroyed in reverse order with the object.
  TaggedRule<IntegerLiteral> integerLiteral;
  TaggedRule<RealLiteral> realLiteral;
  TaggedRule<Identifier> identifier;
  TaggedRule<GroupAddressName> groupAddressName;
  TaggedRule<FunctionCall> functionCall;
  TaggedRule<Primary> primary;
  TaggedRule<Unary> unary;
  TaggedRule<Product> product;
  TaggedRule<Sum> sum;
  TaggedRule<Comparison> comparison;
  TaggedRule<Conjunction> conjunction;
  TaggedRule<Expression> expression;
  TaggedRule<Assignment> assignment;
  TaggedRule<Statement> statement;
  TaggedRule<Comment> comment;
  TaggedRule<StatementList> statementList;
  TaggedRule<Line> line;
  TaggedRule<TypedInteger> typedInteger;
  TaggedRule<TypedReal> typedReal;
  TaggedRule<Percent> percent;
  TaggedRule<TypedGroupAddress> typedGroupAddress;
  TaggedRule<DollarName> dollarName;
  TaggedRule<Blank> blank;
  TaggedRule<TypedGroupAddressName> typedGroupAddressName;
  TaggedRule<String14> string14;
  TaggedRule<String1400> string1400;
  TaggedRule<DottedQuad> dottedQuad;
  TaggedRule<IfElseNoEndif> ifElseNoEndif;
  TaggedRule<IfNoEndif> ifNoEndif;
  TaggedRule<Block> block;
  TaggedRule<HexByte> hexByte;
  TaggedRule<TypedHex> typedHex;
  TaggedRule<ReservedName> reservedName;
  TaggedRule<DottedTriple> dottedTriple;
  TaggedRule<LineBody> lineBody;
  TaggedRule<AddressCall> addressCall;
  TaggedRule<StringN> stringN;

  explicit definition(const SGrammatik&) {
    using sp::anychar_p;
    using sp::as_lower_d;
    using sp::ch_p;
    using sp::end_p;
    using sp::eol_p;
    using sp::inner_node_d;
    using sp::leaf_node_d;
    using sp::lexeme_d;
    using sp::longest_d;
    using sp::no_node_d;
    using sp::real_p;
    using sp::root_node_d;
    using sp::str_p;
    const SCharacterClassParser<ECharacterClass::Letter> alpha_p{};
    const SCharacterClassParser<ECharacterClass::LetterOrDigit> alnum_p{};
    const SCharacterClassParser<ECharacterClass::Digit> digit_p{};
    const SCharacterClassParser<ECharacterClass::HexDigit> xdigit_p{};

    // A token is skipped up to, then read without skipping into one leaf;
    // lexeme_d goes outside leaf_node_d so that the leaf starts after the
    // skipped blanks. Characters the token drops stand outside the leaf.
    const auto nameTail = *(alnum_p | '_');
    const auto typeSuffixDigits = digit_p >> digit_p;

    // The characters of the tokens that a longest choice measures (below).
    const auto integerText = !ch_p('-') >> +digit_p;
    const auto realText = real_p;
    const auto typedIntegerText = !(ch_p('-') | '+') >> +digit_p >> (ch_p('s') | 'u' | 'b') >> typeSuffixDigits;
    const auto typedRealText = real_p >> 'f' >> typeSuffixDigits;
    const auto percentText = !ch_p('-') >> +digit_p >> !ch_p('.') >> !digit_p;  // without its '%'
    const auto hexByteText = str_p("0x") >> xdigit_p >> !xdigit_p;
    const auto typedHexText = str_p("0x") >> +xdigit_p >> 'u' >> typeSuffixDigits;
    const auto dottedQuadText = +digit_p >> '.' >> +digit_p >> '.' >> +digit_p >> '.' >> +digit_p;
    const auto dottedTripleText =
        digit_p >> !digit_p >> '.' >> digit_p >> !digit_p >> '.' >> digit_p >> !digit_p >> !digit_p;
    const auto quotedName = ch_p('"') >> *(anychar_p - '"') >> '"';
    const auto typedQuotedName =
        quotedName >> (ch_p('y') | 't' | 'd' | 's' | 'u' | 'b' | 'c' | 'f') >> typeSuffixDigits;
    const auto dollarText = ch_p('$') >> *(anychar_p - '$') >> '$';
    const auto string14Suffix = ch_p('c') >> '1' >> '4';  // not in the leaf
    // Only the length 14 is refused: "14" matches the first two digits of 140,
    // 1400 or 145 too, which is shorter than the whole digit string.
    const auto stringNText =
        dollarText >> 'c' >> (+digit_p - (ch_p('1') >> '4' | ch_p('1') >> '4' >> '0' >> '0'));

    integerLiteral = lexeme_d[leaf_node_d[integerText]];
    realLiteral = lexeme_d[leaf_node_d[realText]];
    typedInteger = lexeme_d[leaf_node_d[typedIntegerText]];
    typedReal = lexeme_d[leaf_node_d[typedRealText]];
    percent = lexeme_d[leaf_node_d[percentText] >> no_node_d[ch_p('%')]];
    hexByte = lexeme_d[leaf_node_d[hexByteText]];
    typedHex = lexeme_d[leaf_node_d[typedHexText]];
    dottedQuad = lexeme_d[leaf_node_d[dottedQuadText]];
    dottedTriple = lexeme_d[leaf_node_d[dottedTripleText]];
    identifier = lexeme_d[leaf_node_d[(+alpha_p >> nameTail) -
                                      (str_p("else") | "endif" | "if")]];
    dollarName = lexeme_d[leaf_node_d[+ch_p('$') >> +alpha_p >> nameTail]];
    reservedName = lexeme_d[leaf_node_d[str_p("__") >> nameTail]];

    groupAddressName = lexeme_d[leaf_node_d[quotedName]];
    typedGroupAddressName = lexeme_d[leaf_node_d[typedQuotedName]];
    typedGroupAddress = lexeme_d[leaf_node_d[
        +ch_p('\'') >> digit_p >> !digit_p >> '/' >> digit_p >> !digit_p >> '/' >> digit_p >>
        !digit_p >> !digit_p >> +ch_p('\'') >>
        (ch_p('y') | 't' | 'd' | 's' | 'u' | 'b' | 'f' | 'c') >> typeSuffixDigits]];

    string14 = lexeme_d[leaf_node_d[dollarText] >> no_node_d[string14Suffix]];
    string1400 = lexeme_d[leaf_node_d[dollarText]];
    stringN = lexeme_d[leaf_node_d[stringNText]];

    // The longest choices among tokens, each alternative a token rule and the
    // characters it matches.
    const auto dottedQuadForm = Form(lexeme_d[dottedQuadText], dottedQuad);
    const auto dottedTripleForm = Form(lexeme_d[dottedTripleText], dottedTriple);
    const auto integerForm = Form(lexeme_d[integerText], integerLiteral);
    const auto realForm = Form(lexeme_d[realText], realLiteral);
    const auto typedIntegerForm = Form(lexeme_d[typedIntegerText], typedInteger);
    const auto typedRealForm = Form(lexeme_d[typedRealText], typedReal);
    const auto percentForm = Form(lexeme_d[percentText >> '%'], percent);
    const auto hexByteForm = Form(lexeme_d[hexByteText], hexByte);
    const auto typedHexForm = Form(lexeme_d[typedHexText], typedHex);
    const auto operandNumber = LongestToken(dottedQuadForm, dottedTripleForm, integerForm, typedIntegerForm,
                                            typedRealForm, percentForm, hexByteForm, typedHexForm);
    const auto prefixNumber = LongestToken(dottedQuadForm, dottedTripleForm, hexByteForm, typedHexForm, realForm,
                                           integerForm, typedIntegerForm, typedRealForm, percentForm);
    const auto dollarString = LongestToken(Form(lexeme_d[dollarText], string1400),
                                           Form(lexeme_d[dollarText >> string14Suffix], string14),
                                           Form(lexeme_d[stringNText], stringN));
    const auto quotedGroupAddressName = LongestToken(Form(lexeme_d[quotedName], groupAddressName),
                                                     Form(lexeme_d[typedQuotedName], typedGroupAddressName));

    // A comment is its opening mark, its whole text as one leaf (empty when it
    // has none), its closing mark or line end, and for the block form the
    // semicolons after it: a few nodes, however long the comment is.
    const auto lineEnd = eol_p | end_p;
    comment = lexeme_d[str_p("//") >> leaf_node_d[*(anychar_p - lineEnd)] >> lineEnd] |
              lexeme_d[str_p("/*") >> leaf_node_d[*(anychar_p - "*/")] >> "*/"] >> *ch_p(';');

    // Both comment forms begin with '/'.
    const auto comments = *StartingWith("/", comment);

    const auto argumentList =
        no_node_d[ch_p('(')] >> Nested(!(expression >> *(no_node_d[ch_p(',')] >> expression))) >>
        no_node_d[ch_p(')')];
    functionCall = root_node_d[lexeme_d[leaf_node_d[(+alpha_p >> nameTail) -
                                                    (str_p("else") | "endif" | "if" |
                                                     "address")]]] >>
                   argumentList;
    addressCall = root_node_d[lexeme_d[leaf_node_d[str_p("address")]]] >> argumentList;

    // Every number form begins with a digit, a sign or a point.
    const char* const numberStart = "0123456789+-.";
    // Calls are tried only where a bracket follows the name, operators only at
    // their first characters, and so on: the guards skip attempts that would
    // fail, and with them the trees those attempts would build and drop.
    const auto call = Ahead<SCallAhead>(functionCall);
    const auto callOfAddress = Ahead<SCallAhead>(addressCall);
    primary = comments >>
              (StartingWith(numberStart, operandNumber) | StartingWith("$", dollarString) | call |
               callOfAddress | identifier | reservedName | StartingWith("\"", quotedGroupAddressName) |
               typedGroupAddress | inner_node_d[ch_p('(') >> Nested(expression) >> ')']) >>
              comments;
    unary = StartingWith(numberStart, prefixNumber) | !root_node_d[ch_p('-') | '!'] >> primary;
    product = Chain(unary, StartingWith("*/", root_node_d[ch_p('*') | '/'] >> unary));
    sum = Chain(product, StartingWith("+-", root_node_d[ch_p('+') | '-'] >> product));
    comparison = Chain(sum, StartingWith("=!<>", root_node_d[str_p("==") | "!=" | "<=" | ">=" | "=<" | "=>" |
                                                             '<' | '>'] >>
                                                     sum));
    conjunction =
        Chain(comparison, StartingWith("aA&", root_node_d[as_lower_d[str_p("and") | "&&"]] >> comparison));
    // An expression is never an if form that lacks its "endif".
    expression = Limited(Chain(conjunction, StartingWith("oOxX|", root_node_d[as_lower_d[str_p("or") | "xor" |
                                                                                             "||"]] >>
                                                                       conjunction)) -
                         StartingWith("iI", ifElseNoEndif) - StartingWith("iI", ifNoEndif));

    assignment = +(identifier | dollarName | reservedName) >> root_node_d[ch_p('=')] >>
                 expression >> comments;
    statement = Limited(
        comments >>
        (StartingWith("iI", root_node_d[as_lower_d[str_p("if")]] >> Nested(expression) >>
                                as_lower_d[str_p("then")] >> Nested(block) >>
                                (as_lower_d[str_p("else")] >> Nested(block) >> as_lower_d[str_p("endif")] |
                                 as_lower_d[str_p("endif")])) |
         Ahead<SAssignmentAhead>(assignment) | expression | StartingWith("iI", ifElseNoEndif)) >>
        comments);
    ifElseNoEndif = root_node_d[as_lower_d[str_p("if")]] >> Nested(expression) >>
                        no_node_d[as_lower_d[str_p("then")]] >> Nested(block) >>
                        no_node_d[as_lower_d[str_p("else")]] >> Nested(block) |
                    ifNoEndif;
    ifNoEndif = root_node_d[as_lower_d[str_p("if")]] >> Nested(expression) >>
                no_node_d[as_lower_d[str_p("then")]] >> Nested(block);

    statementList =
        statement >>
        longest_d[*root_node_d[ch_p(';')] >> comments |
                  *(root_node_d[ch_p(';')] >> statement >>
                    *(no_node_d[ch_p(';')] >> statement | no_node_d[ch_p(';')]) >> comments)];
    block = ch_p('{') >> statementList >> !ch_p('}') | statementList;
    lineBody = comments >> block >> comments | call >> comments | callOfAddress >> comments | comment;
    blank = *ch_p(' ');
    line = lineBody | blank;
  }

  const TaggedRule<Line>& start() const { return line; }
};

namespace {

std::size_t SkipTrailingWhiteSpace(const std::string& text, std::size_t position) {
  while (position < text.size() &&
         std::isspace(static_cast<unsigned char>(text[position])) != 0) {
    ++position;
  }
  return position;
}

void AppendEscaped(std::string& out, const std::string& text) {
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\'' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (byte < 0x20 || byte == 0x7f) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", byte);
      out += hex;
    } else {
      out += c;
    }
  }
}

void AppendNodeLabel(std::string& out, const ParseTreeNode& node) {
  out += '\'';
  AppendEscaped(out, NodeText(node));
  out += "'#";
  out += std::to_string(NodeTag(node));
}


}  // namespace

VANTO_BEGIN_SPIRIT_PARSE

// The whole line is given to the parser as a range, so a stray NUL byte ends
// nothing early: it is a character that no rule accepts.
SParseResult ParseStatement(const SGrammatik& grammar, const std::string& line) {
  const LineIterator begin = line.data();
  const LineIterator end = begin + line.size();
  Limits = SParseLimits();
  Limits.maxAttempts = MaxParseAttempts + AttemptsPerCharacter * line.size();
  Limits.line = begin;
  LineIterator stop = begin;
  const LineScanner scan(stop, end, ScannerPolicies());
  const auto hit = grammar.parse(scan);

  SParseResult result;
  result.hit = static_cast<bool>(hit);
  result.stop = static_cast<std::size_t>(stop - begin);
  result.length = static_cast<std::size_t>(hit.length());
  result.tooComplex = Limits.exceeded;
  result.tooDeep = Limits.tooDeep;
  result.tooLarge = Limits.tooLarge;
  result.attempts = Limits.attempts;
  // The parser stops before the blanks that follow the match, so «a=1 »
  // would count as a partial match without this.
  result.full = result.hit && !result.tooComplex &&
                SkipTrailingWhiteSpace(line, result.stop) == line.size();
  if (hit && !hit.trees.empty()) result.tree = std::move(hit.trees.front());
  return result;
}

VANTO_END_SPIRIT_PARSE

SParseResult ParseStatement(const std::string& line) {
  const SGrammatik grammar;
  return ParseStatement(grammar, line);
}

std::string NodeText(const ParseTreeNode& node) {
  return std::string(node.value.begin(), node.value.end());
}

int NodeTag(const ParseTreeNode& node) {
  return static_cast<int>(node.value.id().to_long());
}

// A chain of n operands is a tree n levels deep: the nodes still to finish
// are kept in a list, not on the call stack.
std::string DumpTree(const ParseTreeNode& node) {
  std::string out;
  AppendNodeLabel(out, node);
  std::vector<std::pair<const ParseTreeNode*, std::size_t>> open{{&node, 0}};  // node, next child
  while (!open.empty()) {
    const ParseTreeNode& parent = *open.back().first;
    const std::size_t next = open.back().second++;
    if (next == parent.children.size()) {
      if (next > 0) out += ')';
      open.pop_back();
      continue;
    }
    out += next == 0 ? "(" : ", ";
    const ParseTreeNode& child = parent.children[next];
    AppendNodeLabel(out, child);
    open.emplace_back(&child, 0);
  }
  return out;
}

}  // namespace NVantoComp
