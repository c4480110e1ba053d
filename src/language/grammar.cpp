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

#include <cctype>
#include <cstdio>
#include <iterator>
#include <string_view>
#include <type_traits>
#include <utility>

#include <boost/spirit/include/classic_ast.hpp>
#include <boost/spirit/include/classic_core.hpp>
#include <boost/spirit/include/classic_directives.hpp>

// Moves the children of every node below into one list and destroys the nodes
// from there, each with no children left: the stack stays flat however deep
// the tree is. A node whose children have none is destroyed as usual.
boost::spirit::classic::tree_node<NVantoComp::SNodeData>::~tree_node() {
  bool grandchildren = false;
  for (const tree_node& child : children) grandchildren = grandchildren || !child.children.empty();
  if (!grandchildren) return;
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
  std::size_t depth = 0;
  bool exceeded = false;
  bool tooDeep = false;  // the nesting limit was the one passed first
};

SParseLimits Limits;  // reset by every parse

// Wraps the rule bodies through which every recursion passes (expression and
// statement): counts their attempts and nesting depth and fails them once a
// limit is passed. It adds no node and changes no match within the limits.
template <typename SubjectT>
struct SLimitedParser : sp::unary<SubjectT, sp::parser<SLimitedParser<SubjectT>>> {
  using self_t = SLimitedParser<SubjectT>;
  using base_t = sp::unary<SubjectT, sp::parser<self_t>>;
  using parser_category_t = sp::unary_parser_category;

  template <typename ScannerT>
  struct result {
    using type = typename sp::parser_result<SubjectT, ScannerT>::type;
  };

  explicit SLimitedParser(const SubjectT& subject) : base_t(subject) {}

  template <typename ScannerT>
  typename sp::parser_result<self_t, ScannerT>::type parse(const ScannerT& scan) const {
    // Once a limit is passed every further attempt fails at once, so the
    // parse unwinds quickly.
    if (Limits.exceeded) return scan.no_match();
    if (Limits.depth >= MaxNestingLevels) Limits.tooDeep = true;
    if (Limits.tooDeep || ++Limits.attempts > Limits.maxAttempts) {
      Limits.exceeded = true;
      return scan.no_match();
    }
    ++Limits.depth;
    typename sp::parser_result<self_t, ScannerT>::type hit = this->subject().parse(scan);
    --Limits.depth;
    return hit;
  }
};

template <typename SubjectT>
SLimitedParser<SubjectT> Limited(const sp::parser<SubjectT>& subject) {
  return SLimitedParser<SubjectT>(subject.derived());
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

  SFirstCharacterGuard(std::string_view firstCharacters, const SubjectT& subject)
      : base_t(subject), firsts(firstCharacters) {}

  template <typename ScannerT>
  typename sp::parser_result<self_t, ScannerT>::type parse(const ScannerT& scan) const {
    if (scan.at_end() || firsts.find(*scan) == std::string_view::npos) return scan.no_match();
    return this->subject().parse(scan);
  }

  std::string_view firsts;
};

template <typename SubjectT>
SFirstCharacterGuard<SubjectT> StartingWith(std::string_view firstCharacters, const sp::parser<SubjectT>& subject) {
  return SFirstCharacterGuard<SubjectT>(firstCharacters, subject.derived());
}

using LineIterator = const char*;

// Leaves refer to the characters of the line; a node that only groups its
// children has no text, as the library's text-copying nodes have none.
struct SNodeFactory {
  template <typename IteratorT>
  class factory {
   public:
    using iterator_t = IteratorT;
    static_assert(std::is_same_v<IteratorT, LineIterator>, "nodes refer to the characters of a line");
    using node_t = SNodeData;

    static node_t create_node(const iterator_t& first, const iterator_t& last, bool isLeaf) {
      return isLeaf ? node_t(first, last) : node_t();
    }
    static node_t empty_node() { return node_t(); }
  };
};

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
      nonRoot->insert(nonRoot->begin(), std::make_move_iterator(left.begin()),
                      std::make_move_iterator(left.end()));
    } else {
      container_t& target =
          !a.trees.empty() && a.trees.begin()->value.is_root() ? a.trees.begin()->children : a.trees;
      target.insert(target.end(), std::make_move_iterator(appended.begin()),
                    std::make_move_iterator(appended.end()));
    }
    appended.clear();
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
// would build a node for every blank and throw it away.
using ScannerPolicies = sp::scanner_policies<sp::skipper_iteration_policy<>, SMatchPolicy, sp::action_policy>;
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
    using sp::alnum_p;
    using sp::alpha_p;
    using sp::anychar_p;
    using sp::as_lower_d;
    using sp::ch_p;
    using sp::digit_p;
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
    using sp::xdigit_p;

    // A token is skipped up to, then read without skipping into one leaf;
    // lexeme_d goes outside leaf_node_d so that the leaf starts after the
    // skipped blanks. Characters the token drops stand outside the leaf.
    const auto nameTail = *(alnum_p | '_');
    const auto typeSuffixDigits = digit_p >> digit_p;

    integerLiteral = lexeme_d[leaf_node_d[!ch_p('-') >> +digit_p]];
    realLiteral = lexeme_d[leaf_node_d[real_p]];
    typedInteger = lexeme_d[leaf_node_d[!(ch_p('-') | '+') >> +digit_p >>
                                        (ch_p('s') | 'u' | 'b') >> typeSuffixDigits]];
    typedReal = lexeme_d[leaf_node_d[real_p >> 'f' >> typeSuffixDigits]];
    percent = lexeme_d[leaf_node_d[!ch_p('-') >> +digit_p >> !ch_p('.') >> !digit_p] >>
                       no_node_d[ch_p('%')]];
    hexByte = lexeme_d[leaf_node_d[str_p("0x") >> xdigit_p >> !xdigit_p]];
    typedHex = lexeme_d[leaf_node_d[str_p("0x") >> +xdigit_p >> 'u' >> typeSuffixDigits]];
    dottedQuad = lexeme_d[leaf_node_d[+digit_p >> '.' >> +digit_p >> '.' >> +digit_p >> '.' >>
                                      +digit_p]];
    dottedTriple = lexeme_d[leaf_node_d[digit_p >> !digit_p >> '.' >> digit_p >> !digit_p >>
                                        '.' >> digit_p >> !digit_p >> !digit_p]];
    identifier = lexeme_d[leaf_node_d[(+alpha_p >> nameTail) -
                                      (str_p("else") | "endif" | "if")]];
    dollarName = lexeme_d[leaf_node_d[+ch_p('$') >> +alpha_p >> nameTail]];
    reservedName = lexeme_d[leaf_node_d[str_p("__") >> nameTail]];

    const auto quotedName = ch_p('"') >> *(anychar_p - '"') >> '"';
    groupAddressName = lexeme_d[leaf_node_d[quotedName]];
    typedGroupAddressName =
        lexeme_d[leaf_node_d[quotedName >>
                             (ch_p('y') | 't' | 'd' | 's' | 'u' | 'b' | 'c' | 'f') >>
                             typeSuffixDigits]];
    typedGroupAddress = lexeme_d[leaf_node_d[
        +ch_p('\'') >> digit_p >> !digit_p >> '/' >> digit_p >> !digit_p >> '/' >> digit_p >>
        !digit_p >> !digit_p >> +ch_p('\'') >>
        (ch_p('y') | 't' | 'd' | 's' | 'u' | 'b' | 'f' | 'c') >> typeSuffixDigits]];

    const auto dollarText = ch_p('$') >> *(anychar_p - '$') >> '$';
    string14 = lexeme_d[leaf_node_d[dollarText] >> no_node_d[ch_p('c') >> '1' >> '4']];
    string1400 = lexeme_d[leaf_node_d[dollarText]];
    // Only the length 14 is refused: "14" matches the first two digits of 140,
    // 1400 or 145 too, which is shorter than the whole digit string.
    stringN = lexeme_d[leaf_node_d[dollarText >> 'c' >>
                                   (+digit_p - (ch_p('1') >> '4' | ch_p('1') >> '4' >> '0' >> '0'))]];

    // A comment is its opening mark, its whole text as one leaf (empty when it
    // has none), its closing mark or line end, and for the block form the
    // semicolons after it: a few nodes, however long the comment is.
    const auto lineEnd = eol_p | end_p;
    comment = lexeme_d[str_p("//") >> leaf_node_d[*(anychar_p - lineEnd)] >> lineEnd] |
              lexeme_d[str_p("/*") >> leaf_node_d[*(anychar_p - "*/")] >> "*/"] >> *ch_p(';');

    // Both comment forms begin with '/'.
    const auto comments = *StartingWith("/", comment);

    const auto argumentList =
        no_node_d[ch_p('(')] >> !(expression >> *(no_node_d[ch_p(',')] >> expression)) >>
        no_node_d[ch_p(')')];
    functionCall = root_node_d[lexeme_d[leaf_node_d[(+alpha_p >> nameTail) -
                                                    (str_p("else") | "endif" | "if" |
                                                     "address")]]] >>
                   argumentList;
    addressCall = root_node_d[lexeme_d[leaf_node_d[str_p("address")]]] >> argumentList;

    // Every number form begins with a digit, a sign or a point.
    const char* const numberStart = "0123456789+-.";
    primary = comments >>
              (StartingWith(numberStart, longest_d[dottedQuad | dottedTriple | integerLiteral |
                                                   typedInteger | typedReal | percent | hexByte |
                                                   typedHex]) |
               StartingWith("$", longest_d[string1400 | string14 | stringN]) | functionCall |
               addressCall | identifier | reservedName |
               StartingWith("\"", longest_d[groupAddressName | typedGroupAddressName]) |
               typedGroupAddress | inner_node_d[ch_p('(') >> expression >> ')']) >>
              comments;
    unary = StartingWith(numberStart, longest_d[dottedQuad | dottedTriple | hexByte | typedHex |
                                                realLiteral | integerLiteral | typedInteger |
                                                typedReal | percent]) |
            !root_node_d[ch_p('-') | '!'] >> primary;
    product = unary >> *(root_node_d[ch_p('*') | '/'] >> unary);
    sum = product >> *(root_node_d[ch_p('+') | '-'] >> product);
    comparison = sum >> *(root_node_d[str_p("==") | "!=" | "<=" | ">=" | "=<" | "=>" | '<' |
                                      '>'] >>
                          sum);
    conjunction = comparison >> *(root_node_d[as_lower_d[str_p("and") | "&&"]] >> comparison);
    // An expression is never an if form that lacks its "endif".
    expression = Limited((conjunction >>
                          *(root_node_d[as_lower_d[str_p("or") | "xor" | "||"]] >> conjunction)) -
                         StartingWith("iI", ifElseNoEndif) - StartingWith("iI", ifNoEndif));

    assignment = +(identifier | dollarName | reservedName) >> root_node_d[ch_p('=')] >>
                 expression >> comments;
    statement = Limited(
        comments >>
        (root_node_d[as_lower_d[str_p("if")]] >> expression >> as_lower_d[str_p("then")] >>
             block >>
             (as_lower_d[str_p("else")] >> block >> as_lower_d[str_p("endif")] |
              as_lower_d[str_p("endif")]) |
         assignment | expression | ifElseNoEndif) >>
        comments);
    ifElseNoEndif = root_node_d[as_lower_d[str_p("if")]] >> expression >>
                        no_node_d[as_lower_d[str_p("then")]] >> block >>
                        no_node_d[as_lower_d[str_p("else")]] >> block |
                    ifNoEndif;
    ifNoEndif = root_node_d[as_lower_d[str_p("if")]] >> expression >>
                no_node_d[as_lower_d[str_p("then")]] >> block;

    statementList =
        statement >>
        longest_d[*root_node_d[ch_p(';')] >> comments |
                  *(root_node_d[ch_p(';')] >> statement >>
                    *(no_node_d[ch_p(';')] >> statement | no_node_d[ch_p(';')]) >> comments)];
    block = ch_p('{') >> statementList >> !ch_p('}') | statementList;
    lineBody = comments >> block >> comments | functionCall >> comments |
               addressCall >> comments | comment;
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

void AppendTree(std::string& out, const ParseTreeNode& node) {
  AppendNodeLabel(out, node);
  if (node.children.empty()) return;
  out += '(';
  for (std::size_t i = 0; i < node.children.size(); ++i) {
    if (i > 0) out += ", ";
    AppendTree(out, node.children[i]);
  }
  out += ')';
}

}  // namespace

// The whole line is given to the parser as a range, so a stray NUL byte ends
// nothing early: it is a character that no rule accepts.
SParseResult ParseStatement(const SGrammatik& grammar, const std::string& line) {
  const LineIterator begin = line.data();
  const LineIterator end = begin + line.size();
  Limits = SParseLimits();
  Limits.maxAttempts = MaxParseAttempts + AttemptsPerCharacter * line.size();
  LineIterator stop = begin;
  const LineScanner scan(stop, end, ScannerPolicies());
  const auto hit = grammar.parse(scan);

  SParseResult result;
  result.hit = static_cast<bool>(hit);
  result.stop = static_cast<std::size_t>(stop - begin);
  result.length = static_cast<std::size_t>(hit.length());
  result.tooComplex = Limits.exceeded;
  result.tooDeep = Limits.tooDeep;
  // The parser stops before the blanks that follow the match, so «a=1 »
  // would count as a partial match without this.
  result.full = result.hit && !result.tooComplex &&
                SkipTrailingWhiteSpace(line, result.stop) == line.size();
  if (hit && !hit.trees.empty()) result.tree = std::move(hit.trees.front());
  return result;
}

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

std::string DumpTree(const ParseTreeNode& node) {
  std::string out;
  AppendTree(out, node);
  return out;
}

}  // namespace NVantoComp
