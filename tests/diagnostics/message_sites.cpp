/*
 * Finds every text the sources pass to a translation wrapper, or to Catalog.Translate with a named
 * catalogue, and records it with its catalogue and the file and line of the call. ScanMessageTexts
 * runs in order: it tokenises each file (dropping comments and preprocessor lines, joining
 * adjacent literals), pairs the brackets, then finds the function bodies, their parameters and the
 * anonymous namespaces. CFollower walks each call's text argument back to string literals. It
 * follows conditional branches, names defined with a value, parameters through every call that
 * passes them, and record fields through every brace initialiser of the record. Whatever it cannot
 * follow is recorded once per site and expression, with a reason, and active_ stops the parameter
 * and field searches from looping. ReadSourceTree supplies the .h and .cpp files below a root,
 * sorted by their relative paths.
 */
#include "message_sites.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <utility>

#include "diagnostics/message_catalog.h"

namespace {

// Marks "no bracket partner", "no enclosing function" and "not found". As the largest size_t, it
// also compares greater than any real token index.
constexpr std::size_t None = static_cast<std::size_t>(-1);

// A Mark is punctuation of one or two characters. A Character is a single-quoted literal, kept
// apart from Literal so that it is never taken for a message text.
enum ETokenKind { Word, Literal, Character, Number, Mark };

struct SToken {
  ETokenKind kind;
  std::string text;  // a literal's value with its escapes decoded
  // The line of the token's first character. A literal joined from several pieces keeps the line
  // of its first piece.
  int line;
};

// Tokens [first, last).
struct SRange {
  std::size_t first;
  std::size_t last;
};

struct SParameter {
  std::string name;  // empty for an unnamed parameter
  std::string type;  // the last type word: "SFtpRange" for "const SFtpRange& check"
};

struct SFunction {
  std::string name;
  // Token index of the function's name, used to report a parameter that no call passes.
  std::size_t nameAt;
  // Token indices of the body's braces: they key the recursion guard and bound the search for
  // local definitions.
  std::size_t bodyOpen;
  std::size_t bodyClose;
  std::vector<SParameter> parameters;
  bool local;  // in an anonymous namespace: called from its own file only
};

struct SFile {
  std::string path;
  std::vector<SToken> tokens;
  std::vector<std::size_t> partner;  // the matching bracket of ( [ { ) ] }, else None
  std::vector<SFunction> functions;
  std::vector<std::size_t> owner;  // per token: the innermost function whose body holds it, or None
  // Token ranges from "{" to "}" of each "namespace {". A named namespace has a word before its
  // brace and is never recorded.
  std::vector<SRange> anonymousNamespaces;
};

// ---- Tokens ----------------------------------------------------------------

void AppendEscape(const std::string& text, std::size_t& i, std::string& out) {
  // On entry i points just past the backslash. The escape character and any digits after it are
  // consumed, so i ends on the next unread character.
  const char c = text[i++];
  switch (c) {
    case 'n':
      out += '\n';
      return;
    case 't':
      out += '\t';
      return;
    case 'r':
      out += '\r';
      return;
    case 'a':
      out += '\a';
      return;
    case 'b':
      out += '\b';
      return;
    case 'f':
      out += '\f';
      return;
    case 'v':
      out += '\v';
      return;
    // Takes every hex digit that follows, so "\x4F" adds the byte 79.
    case 'x': {
      int value = 0;
      while (i < text.size() && std::isxdigit(static_cast<unsigned char>(text[i])))
        value = value * 16 + std::stoi(std::string(1, text[i++]), nullptr, 16);
      out += static_cast<char>(value);
      return;
    }
    default:
      // An octal escape takes at most three digits in all. "\101" adds 65, while "\1234" adds 83
      // and leaves the '4' as an ordinary character.
      if (c >= '0' && c <= '7') {
        int value = c - '0';
        for (int digits = 1; digits < 3 && i < text.size() && text[i] >= '0' && text[i] <= '7'; ++digits)
          value = value * 8 + (text[i++] - '0');
        out += static_cast<char>(value);
        return;
      }
      // Any other escaped character stands for itself.
      out += c;  // \\ \" \' \?
  }
}

// Reads a quoted literal starting at text[i] (the opening quote); i ends past the closing one.
std::string QuotedValue(const std::string& text, std::size_t& i, int& line) {
  // The same reader serves double and single quotes: the closing quote must equal the opening one.
  const char quote = text[i++];
  std::string value;
  while (i < text.size() && text[i] != quote) {
    if (text[i] == '\\') {
      ++i;
      AppendEscape(text, i, value);
    } else {
      // Raw line breaks inside a literal are counted, so the tokens after it keep their true
      // lines.
      if (text[i] == '\n') ++line;
      value += text[i++];
    }
  }
  // Steps past the closing quote.
  ++i;
  return value;
}

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Comments and preprocessor lines are dropped; adjacent string literals become one token.
std::vector<SToken> Tokenize(const std::string& text) {
  // Only these pairs are read as one mark. ">>" is absent, so nested template closers stay two ">"
  // tokens, which the angle depth in SplitAtCommas relies on.
  static const char* const longMarks[] = {"::", "->", "&&", "||", "==", "!=", "<=", ">=", "+=", "-=", "<<"};
  std::vector<SToken> tokens;
  int line = 1;
  // A '#' starts a preprocessor line only when nothing but blanks precedes it on its line.
  bool lineStart = true;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    if (c == '\n') {
      ++line;
      lineStart = true;
      ++i;
    } else if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (c == '#' && lineStart) {
      while (i < text.size() && text[i] != '\n') {
        // A backslash at a line end continues the directive: the skipped line break is still
        // counted.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\n') ++line, ++i;
        ++i;
      }
    } else if (c == '/' && next == '/') {
      while (i < text.size() && text[i] != '\n') ++i;
    } else if (c == '/' && next == '*') {
      i += 2;
      while (i + 1 < text.size() && !(text[i] == '*' && text[i + 1] == '/')) line += text[i++] == '\n';
      i += 2;
    } else {
      lineStart = false;
      const int startLine = line;
      if (c == '"') {
        const std::string value = QuotedValue(text, i, line);
        // Comments and preprocessor lines yield no tokens, so literals separated only by them are
        // joined as well. For example "Datei" "\n" becomes the single text "Datei\n".
        if (!tokens.empty() && tokens.back().kind == Literal)
          tokens.back().text += value;
        else
          tokens.push_back({Literal, value, startLine});
      } else if (c == '\'') {
        tokens.push_back({Character, QuotedValue(text, i, line), startLine});
      } else if (IsWordChar(c)) {
        const std::size_t start = i;
        const bool number = std::isdigit(static_cast<unsigned char>(c));
        while (i < text.size() && (IsWordChar(text[i]) || (number && (text[i] == '.' || text[i] == '\'')))) ++i;
        tokens.push_back({number ? Number : Word, text.substr(start, i - start), startLine});
      } else {
        std::string mark(1, c);
        for (const char* longMark : longMarks)
          if (text.compare(i, 2, longMark) == 0) mark = longMark;
        i += mark.size();
        tokens.push_back({Mark, mark, startLine});
      }
    }
  }
  return tokens;
}

// A Literal never matches, so a string holding "(" or "," is not taken for that mark.
bool Is(const SToken& token, const char* text) { return token.kind != Literal && token.text == text; }

// Works with a stack of open brackets. A closer pairs with the most recent open bracket, whatever
// its kind, and a closer with nothing open stays None.
std::vector<std::size_t> Partners(const std::vector<SToken>& tokens) {
  std::vector<std::size_t> partner(tokens.size(), None);
  std::vector<std::size_t> open;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].kind != Mark) continue;
    const std::string& t = tokens[i].text;
    if (t == "(" || t == "[" || t == "{") {
      open.push_back(i);
    } else if ((t == ")" || t == "]" || t == "}") && !open.empty()) {
      partner[i] = open.back();
      partner[open.back()] = i;
      open.pop_back();
    }
  }
  return partner;
}

// ---- Structure ---------------------------------------------------------------

const std::set<std::string>& Qualifiers() {
  // Words that LastTypeWord passes over when it looks for the word that names the type.
  static const std::set<std::string> words = {"const",    "volatile", "struct", "class",     "typename",
                                              "unsigned", "signed",   "static", "constexpr", "inline"};
  return words;
}

// Words after which a name followed by "(" is called, not declared.
const std::set<std::string>& ExpressionWords() {
  // A word from this set before "name(" makes it a call, so "return F(x)" is not read as declaring
  // F.
  static const std::set<std::string> words = {"return", "throw", "else", "do", "case", "new", "delete"};
  return words;
}

// Splits [first, last) at the top-level commas; angle brackets nest when `angles`.
std::vector<SRange> SplitAtCommas(const SFile& file, SRange range, bool angles) {
  // Bracketed groups are jumped over whole, so commas inside calls, subscripts or braces never
  // split. With angles on, "std::map<K, V> m, int n" gives two pieces, not three.
  std::vector<SRange> pieces;
  if (range.first >= range.last) return pieces;
  int depth = 0;
  std::size_t start = range.first;
  for (std::size_t i = range.first; i < range.last; ++i) {
    const SToken& token = file.tokens[i];
    if (file.partner[i] != None && file.partner[i] > i) {
      i = file.partner[i];
    } else if (angles && Is(token, "<")) {
      ++depth;
    } else if (angles && Is(token, ">") && depth > 0) {
      --depth;
    } else if (Is(token, ",") && depth == 0) {
      pieces.push_back({start, i});
      start = i + 1;
    }
  }
  // The last piece is always added, so a range without commas gives one piece and a trailing comma
  // gives an empty final piece.
  pieces.push_back({start, range.last});
  return pieces;
}

// The last word of [first, last) that names a type rather than qualifying it.
std::string LastTypeWord(const SFile& file, std::size_t first, std::size_t last) {
  // Walks backwards from last, skipping qualifiers and "std". For the tokens "const std::string &"
  // it returns "string".
  for (std::size_t i = last; i > first; --i) {
    const SToken& token = file.tokens[i - 1];
    if (token.kind == Word && !Qualifiers().count(token.text) && token.text != "std") return token.text;
  }
  return std::string();
}

// "name" of "(*name)" within the range: a function-pointer declaration.
std::string PointerName(const SFile& file, SRange range) {
  // Needs the four tokens "(", "*", name, ")" in a row within the range.
  for (std::size_t i = range.first; i + 3 < range.last; ++i)
    if (Is(file.tokens[i], "(") && Is(file.tokens[i + 1], "*") && file.tokens[i + 2].kind == Word &&
        Is(file.tokens[i + 3], ")"))
      return file.tokens[i + 2].text;
  return std::string();
}

// Parameters are split with angle brackets nesting, so a template argument list stays inside one
// parameter.
std::vector<SParameter> Parameters(const SFile& file, SRange range) {
  std::vector<SParameter> parameters;
  for (SRange piece : SplitAtCommas(file, range, true)) {
    for (std::size_t i = piece.first; i < piece.last; ++i)
      if (Is(file.tokens[i], "=")) piece.last = i;  // a default argument
    if (piece.first >= piece.last) continue;
    // "(void)" declares no parameter.
    if (piece.last - piece.first == 1 && Is(file.tokens[piece.first], "void")) continue;
    SParameter parameter;
    parameter.name = PointerName(file, piece);
    const SToken& last = file.tokens[piece.last - 1];
    // The last word is the name only when something stands before it and it is not qualified.
    // "const std::string& text" gives name "text" and type "string", while an unnamed
    // "std::string" gives its type only.
    if (parameter.name.empty() && last.kind == Word && piece.last - piece.first >= 2 &&
        !Is(file.tokens[piece.last - 2], "::")) {
      parameter.name = last.text;
      parameter.type = LastTypeWord(file, piece.first, piece.last - 1);
    } else if (parameter.name.empty()) {
      parameter.type = LastTypeWord(file, piece.first, piece.last);
    }
    parameters.push_back(parameter);
  }
  return parameters;
}

// The comparison is strict, so the namespace's own braces do not count as inside it.
bool Within(const std::vector<SRange>& ranges, std::size_t i) {
  for (const SRange& range : ranges)
    if (range.first < i && i < range.last) return true;
  return false;
}

// Marks bodies by their shape, "word ( ... )" directly before "{", with const, noexcept, override
// and mutable allowed in between. Lambdas are not recorded, since a "]" stands before their "(".
void FindStructure(SFile& file) {
  static const std::set<std::string> notFunctions = {"if",     "for",    "while",    "switch",        "catch",
                                                     "return", "sizeof", "decltype", "static_assert", "alignof"};
  const std::vector<SToken>& tokens = file.tokens;
  // Only "namespace" followed at once by "{", that is an anonymous namespace, is recorded.
  for (std::size_t i = 0; i + 1 < tokens.size(); ++i)
    if (Is(tokens[i], "namespace") && Is(tokens[i + 1], "{") && file.partner[i + 1] != None)
      file.anonymousNamespaces.push_back({i + 1, file.partner[i + 1]});
  for (std::size_t open = 1; open < tokens.size(); ++open) {
    if (!Is(tokens[open], "{") || file.partner[open] == None) continue;
    std::size_t close = open - 1;
    while (close > 0 && (Is(tokens[close], "const") || Is(tokens[close], "noexcept") || Is(tokens[close], "override") ||
                         Is(tokens[close], "mutable")))
      --close;
    // A "(" at token 0 would leave no name before it, so it is passed over.
    if (!Is(tokens[close], ")") || file.partner[close] == None || file.partner[close] == 0) continue;
    const std::size_t paren = file.partner[close];
    const SToken& name = tokens[paren - 1];
    if (name.kind != Word || notFunctions.count(name.text)) continue;
    // The local flag is what restricts Calls to the function's own file.
    file.functions.push_back({name.text, paren - 1, open, file.partner[open], Parameters(file, {paren + 1, close}),
                              Within(file.anonymousNamespaces, paren - 1)});
  }
  // Bodies in order of their opening brace: an inner body overwrites its outer one.
  file.owner.assign(tokens.size(), None);
  // Functions are pushed in the order of their opening braces, so a nested body written later
  // overwrites the owner of its tokens.
  for (std::size_t k = 0; k < file.functions.size(); ++k)
    for (std::size_t i = file.functions[k].bodyOpen + 1; i < file.functions[k].bodyClose; ++i) file.owner[i] = k;
}

// ---- Following texts back to their literals ---------------------------------------

struct SFollowed {
  // Texts are appended as found and may repeat when several paths lead to the same literal.
  std::vector<std::string> texts;
  std::vector<SUnfollowedArgument> unfollowed;

  void Add(const SFollowed& other) {
    texts.insert(texts.end(), other.texts.begin(), other.texts.end());
    unfollowed.insert(unfollowed.end(), other.unfollowed.begin(), other.unfollowed.end());
  }
};

// A place in the sources: file index and token index.
struct SPlace {
  std::size_t file;
  std::size_t token;
};

// Each wrapper name and the catalogue it translates with: a call by one of these names takes its
// whole argument list as the text.
const std::map<std::string, int>& Wrappers() {
  static const std::map<std::string, int> wrappers = {
      {"TranslateSyntax", CatalogSyntax},   {"TranslateParser", CatalogParser},
      {"TranslateGeneral", CatalogGeneral}, {"TranslateOutput", CatalogOutput},
      {"TranslateTypes", CatalogTypes},     {"TranslateMacro", CatalogMacro},
      {"TranslateWeb", CatalogWeb},         {"TranslateStatistics", CatalogStatistics}};
  return wrappers;
}

// The catalogue constants a direct Catalog.Translate call must name as its first argument for the
// scan to know the catalogue.
const std::map<std::string, int>& CatalogNames() {
  static const std::map<std::string, int> names = {
      {"CatalogSyntax", CatalogSyntax}, {"CatalogParser", CatalogParser},        {"CatalogGeneral", CatalogGeneral},
      {"CatalogOutput", CatalogOutput}, {"CatalogTypes", CatalogTypes},          {"CatalogMacro", CatalogMacro},
      {"CatalogWeb", CatalogWeb},       {"CatalogStatistics", CatalogStatistics}};
  return names;
}

// Holds all tokenised files. Its Follow functions call one another recursively, and all of them
// share active_.
class CFollower {
 public:
  explicit CFollower(std::vector<SFile> files) : files_(std::move(files)) {}

  // Every token is tried as the start of a call. The texts of each call are kept with that call's
  // site. Unfollowed entries are kept once per site and expression, so a parameter reached from
  // several calls is reported a single time.
  SMessageScan Scan() {
    SMessageScan scan;
    std::set<std::pair<std::string, std::string>> reported;
    for (std::size_t f = 0; f < files_.size(); ++f) {
      const std::vector<SToken>& tokens = files_[f].tokens;
      for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
        int catalog = -1;
        SRange argument{0, 0};
        if (!WrapperCall(f, i, catalog, argument, scan)) continue;
        const SFollowed followed = Follow(f, argument, EnclosingFunction(f, i));
        for (const std::string& text : followed.texts) scan.texts.push_back({catalog, text, Site(f, i)});
        for (const SUnfollowedArgument& u : followed.unfollowed)
          if (reported.insert({u.site, u.expression}).second) scan.unfollowed.push_back(u);
      }
    }
    return scan;
  }

 private:
  // A call of a wrapper at token i: its catalogue and the argument holding the text.
  bool WrapperCall(std::size_t f, std::size_t i, int& catalog, SRange& argument, SMessageScan& scan) const {
    const SFile& file = files_[f];
    const std::vector<SToken>& tokens = file.tokens;
    // Needs a word followed by a "(" that has its partner. The argument range runs from after the
    // "(" to before the ")".
    if (tokens[i].kind != Word || !Is(tokens[i + 1], "(") || file.partner[i + 1] == None) return false;
    const SRange inside{i + 2, file.partner[i + 1]};
    const auto wrapper = Wrappers().find(tokens[i].text);
    if (wrapper != Wrappers().end()) {
      // A wrapper's own declaration or definition, such as "std::string TranslateWeb(", is not a
      // call.
      if (IsDeclaration(f, i)) return false;
      catalog = wrapper->second;
      argument = inside;
      return true;
    }
    // Catalog.Translate(CatalogName, text), outside the wrappers themselves.
    if (tokens[i].text != "Translate" || i < 2 || !Is(tokens[i - 1], ".") || !Is(tokens[i - 2], "Catalog"))
      return false;
    const std::size_t caller = EnclosingFunction(f, i);
    // Direct calls inside a function named like a wrapper are skipped. The wrapper's callers are
    // scanned as wrapper calls instead.
    if (caller != None && Wrappers().count(file.functions[caller].name)) return false;
    const std::vector<SRange> arguments = SplitAtCommas(file, inside, false);
    // Only a two-argument call whose first argument is a single token naming a catalogue is
    // followed. "Catalog.Translate(8, text)" is recorded as unfollowed and yields no text.
    const auto name = arguments.size() == 2 && arguments[0].last == arguments[0].first + 1
                          ? CatalogNames().find(tokens[arguments[0].first].text)
                          : CatalogNames().end();
    if (name == CatalogNames().end()) {
      scan.unfollowed.push_back({Site(f, i), Expression(f, inside), "the catalogue is not named"});
      return false;
    }
    catalog = name->second;
    argument = arguments[1];
    return true;
  }

  // The texts the expression [range] of file f can stand for, inside function `function`.
  SFollowed Follow(std::size_t f, SRange range, std::size_t function) {
    const SFile& file = files_[f];
    const std::vector<SToken>& tokens = file.tokens;
    // Redundant outer parentheses, as in "((x))", are stripped while they enclose the whole range.
    while (range.last - range.first >= 2 && Is(tokens[range.first], "(") && file.partner[range.first] == range.last - 1)
      range = {range.first + 1, range.last - 1};
    SFollowed followed;
    if (range.first >= range.last) return Unfollowed(f, range, "empty argument");
    // A single literal is a text: joined pieces already form one token.
    if (range.last - range.first == 1 && tokens[range.first].kind == Literal) {
      followed.texts.push_back(tokens[range.first].text);
      return followed;
    }
    const SRange whenTrue = ConditionalBranch(f, range);
    // Both branches are followed. The false branch runs from after the ':' to the end, so a nested
    // conditional there is split again by recursion.
    if (whenTrue.last != 0) {
      followed.Add(Follow(f, whenTrue, function));
      followed.Add(Follow(f, {whenTrue.last + 1, range.last}, function));
      return followed;
    }
    if (IsName(f, range)) return FollowName(f, range.last - 1, function);
    const std::size_t n = range.last - range.first;
    // A field read, "x.text", "x->text" or "x[i].text", with a single word as its base. Anything
    // else, such as "UsageCategoryNames [ category ]", is recorded as a form the scan does not
    // follow.
    if (n >= 3 && tokens[range.last - 1].kind == Word &&
        (Is(tokens[range.last - 2], ".") || Is(tokens[range.last - 2], "->"))) {
      const std::size_t base = range.first;
      const std::size_t baseEnd = range.last - 2;
      const bool plain = baseEnd == base + 1;
      const bool element = baseEnd > base + 1 && Is(tokens[base + 1], "[") && file.partner[base + 1] == baseEnd - 1;
      if (tokens[base].kind == Word && (plain || element))
        return FollowField(f, base, tokens[range.last - 1].text, function);
    }
    return Unfollowed(f, range, "a form the scan does not follow");
  }

  // "a ? b : c" at the top level of range: b's range (its last token is the ':'), else {0, 0}.
  SRange ConditionalBranch(std::size_t f, SRange range) const {
    const SFile& file = files_[f];
    std::size_t question = None;
    for (std::size_t i = range.first; i < range.last; ++i) {
      if (file.partner[i] != None && file.partner[i] > i) {
        i = file.partner[i];
      } else if (Is(file.tokens[i], "?") && question == None) {
        question = i;
      } else if (Is(file.tokens[i], ":") && question != None) {
        return {question + 1, i};
      }
    }
    // A ':' can never stand at token 0 after a '?', so a last of 0 means no conditional.
    return {0, 0};
  }

  // Words joined by "::" and ending in a word, such as "CatalogWeb" or "ns::kText". Only the final
  // word is looked up.
  bool IsName(std::size_t f, SRange range) const {
    const std::vector<SToken>& tokens = files_[f].tokens;
    for (std::size_t i = range.first; i < range.last; ++i)
      if (tokens[i].kind != Word && !Is(tokens[i], "::")) return false;
    return tokens[range.last - 1].kind == Word;
  }

  // A name: a parameter, or a variable defined or assigned with a text.
  SFollowed FollowName(std::size_t f, std::size_t at, std::size_t function) {
    const SFile& file = files_[f];
    const std::string& name = file.tokens[at].text;
    // A parameter of the enclosing function comes first and hides any variable of the same name.
    if (function != None) {
      const std::vector<SParameter>& parameters = file.functions[function].parameters;
      for (std::size_t k = 0; k < parameters.size(); ++k)
        if (parameters[k].name == name) return FollowParameter(f, function, k);
    }
    SFollowed followed;
    bool found = false;
    if (function != None) {
      // Definitions and assignments in the enclosing body before the use are all followed, so each
      // text a local variable is given is collected.
      for (std::size_t j = file.functions[function].bodyOpen; j < at; ++j)
        FollowDefinition(f, j, name, false, function, found, followed);
    }
    // Only when nothing local was found are file-scope definitions searched: the own file first,
    // then the others without their anonymous namespaces. The search stops after the first file
    // that has one.
    for (std::size_t g = 0; g < files_.size() && !found; ++g) {
      const std::size_t other = (f + g) % files_.size();  // the own file first
      for (std::size_t j = 0; j < files_[other].tokens.size(); ++j)
        if (EnclosingFunction(other, j) == None && (other == f || !Within(files_[other].anonymousNamespaces, j)))
          FollowDefinition(other, j, name, true, None, found, followed);
    }
    if (!found) return Unfollowed(f, {at, at + 1}, "no definition with a text found for " + name);
    return followed;
  }

  // "name = ...", "name{...}" or "name[] = ..." at token j: follows the value.
  void FollowDefinition(std::size_t f, std::size_t j, const std::string& name, bool declarationOnly,
                        std::size_t function, bool& found, SFollowed& followed) {
    const SFile& file = files_[f];
    const std::vector<SToken>& tokens = file.tokens;
    // The token must be the name itself, with a token on each side.
    if (tokens[j].kind != Word || tokens[j].text != name || j == 0 || j + 1 >= tokens.size()) return;
    const SToken& before = tokens[j - 1];
    // A member or qualified name such as "a.name" or "X::name" is a different entity.
    if (Is(before, ".") || Is(before, "->") || Is(before, "::")) return;
    // At file scope only a declaration counts, so "kText = ..." must follow a type, as in "const
    // char* kText = ...".
    if (declarationOnly && !IsTypeEnd(before)) return;
    SRange value{0, 0};
    if (Is(tokens[j + 1], "=")) {
      value = {j + 2, StatementEnd(f, j + 2)};
    } else if (Is(tokens[j + 1], "{") && file.partner[j + 1] != None && IsTypeEnd(before)) {
      value = {j + 2, file.partner[j + 1]};
    } else {
      return;
    }
    // A matching definition counts as found even when its value cannot be followed: the value then
    // reports itself as unfollowed.
    found = true;
    followed.Add(Follow(f, value, function));
  }

  // The first top-level ';' or ',' from i on.
  std::size_t StatementEnd(std::size_t f, std::size_t i) const {
    const SFile& file = files_[f];
    for (; i < file.tokens.size(); ++i) {
      if (file.partner[i] != None && file.partner[i] > i)
        i = file.partner[i];
      else if (Is(file.tokens[i], ";") || Is(file.tokens[i], ",") || Is(file.tokens[i], ")") || Is(file.tokens[i], "}"))
        return i;
    }
    return i;
  }

  // A token that can end the type of a declaration: "T x", "T* x", "T& x", "vector<T> x".
  static bool IsTypeEnd(const SToken& token) {
    if (token.kind == Word) return !ExpressionWords().count(token.text);
    return Is(token, "*") || Is(token, "&") || Is(token, ">");
  }

  // Parameter k of a function: the texts every call passes for it.
  SFollowed FollowParameter(std::size_t f, std::size_t function, std::size_t k) {
    const SFunction& callee = files_[f].functions[function];
    const std::string key = files_[f].path + ":" + std::to_string(callee.bodyOpen) + ":" + std::to_string(k);
    SFollowed followed;
    if (!active_.insert(key).second) return followed;  // a call of itself adds nothing new
    bool called = false;
    for (const SPlace& call : Calls(f, callee)) {
      const SFile& file = files_[call.file];
      // The arguments of each call are split at top-level commas only, so nested calls stay whole.
      const std::vector<SRange> arguments = SplitAtCommas(file, {call.token + 2, file.partner[call.token + 1]}, false);
      // A call with fewer arguments, one that leaves a default in place for example, adds nothing
      // for this parameter.
      if (arguments.size() <= k) continue;
      called = true;
      // The argument is followed in the caller's own function, so a chain of functions handing the
      // text on is traced up to its literals.
      followed.Add(Follow(call.file, arguments[k], EnclosingFunction(call.file, call.token)));
    }
    active_.erase(key);
    // When no call passes the parameter, it is reported at the function's name rather than at the
    // wrapper call.
    if (!called) {
      SFollowed none;
      none.unfollowed.push_back(
          {Site(f, callee.nameAt), callee.parameters[k].name, "no call of " + callee.name + " passes this parameter"});
      return none;
    }
    return followed;
  }

  // The calls of a function: in its own file when it is local, anywhere otherwise.
  std::vector<SPlace> Calls(std::size_t f, const SFunction& callee) const {
    std::vector<SPlace> calls;
    for (std::size_t g = 0; g < files_.size(); ++g) {
      if (callee.local && g != f) continue;
      const SFile& file = files_[g];
      for (std::size_t i = 0; i + 1 < file.tokens.size(); ++i) {
        if (file.tokens[i].kind != Word || file.tokens[i].text != callee.name) continue;
        if (!Is(file.tokens[i + 1], "(") || file.partner[i + 1] == None || IsDeclaration(g, i)) continue;
        // "obj.F(" or "p->F(" calls a member, not this function.
        if (i > 0 && (Is(file.tokens[i - 1], ".") || Is(file.tokens[i - 1], "->"))) continue;
        calls.push_back({g, i});
      }
    }
    return calls;
  }

  // The name at token i followed by "(" declares or defines a function (or a
  // member call): its qualified name stands after a type.
  bool IsDeclaration(std::size_t f, std::size_t i) const {
    const std::vector<SToken>& tokens = files_[f].tokens;
    while (i >= 2 && Is(tokens[i - 1], "::") && tokens[i - 2].kind == Word) i -= 2;
    if (i == 0) return false;
    const SToken& before = tokens[i - 1];
    // A type before the name (as in "std::string TranslateWeb("), a "~" or a member access means
    // this is not a plain call of the function.
    return IsTypeEnd(before) || Is(before, "~") || Is(before, ".") || Is(before, "->");
  }

  // A field of a record: the value every brace initialiser of the record gives it.
  SFollowed FollowField(std::size_t f, std::size_t root, const std::string& field, std::size_t function) {
    const std::string type = TypeOf(f, root, function);
    if (type.empty())
      return Unfollowed(f, {root, root + 1}, "the type of " + files_[f].tokens[root].text + " is not found");
    const std::string key = "field:" + type + ":" + field;
    SFollowed followed;
    // The same type and field already being followed further up adds nothing new.
    if (!active_.insert(key).second) return followed;
    std::size_t position = None;
    std::size_t recordFile = None;
    // The own file is searched for the record first, then the others in order.
    for (std::size_t g = 0; g < files_.size() && position == None; ++g) {
      const std::size_t other = (f + g) % files_.size();  // the own file first
      position = FieldPosition(other, type, field);
      if (position != None) recordFile = other;
    }
    if (position == None) {
      active_.erase(key);
      return Unfollowed(f, {root, root + 1}, "no record " + type + " with a field " + field);
    }
    // A record in an anonymous namespace can only be initialised in its own file, so the search is
    // limited to that file.
    const std::vector<SPlace> braces = Initialisers(type, RecordIsLocal(recordFile, type) ? recordFile : None);
    for (const SPlace& brace : braces) followed.Add(FollowElement(brace.file, brace.token, field, position));
    active_.erase(key);
    // A record that is never brace-initialised leaves no text to collect, and that is reported.
    if (braces.empty()) return Unfollowed(f, {root, root + 1}, "no brace initialiser of " + type);
    return followed;
  }

  // The record's type word of the variable or parameter named at token `at`.
  std::string TypeOf(std::size_t f, std::size_t at, std::size_t function) const {
    const SFile& file = files_[f];
    const std::string& name = file.tokens[at].text;
    if (function != None) {
      for (const SParameter& parameter : file.functions[function].parameters)
        if (parameter.name == name) return parameter.type;
      for (std::size_t j = file.functions[function].bodyOpen; j < at; ++j)
        if (DeclaresVariable(f, j, name)) return LastTypeWord(file, TypeStart(f, j), j);
    }
    for (std::size_t g = 0; g < files_.size(); ++g) {
      const std::size_t other = (f + g) % files_.size();
      for (std::size_t j = 0; j < files_[other].tokens.size(); ++j)
        if (EnclosingFunction(other, j) == None && DeclaresVariable(other, j, name))
          return LastTypeWord(files_[other], TypeStart(other, j), j);
    }
    return std::string();
  }

  // The token after the name may be ":" or ")", as in "for (const SCase& c : cases)" or a
  // parameter list, so range-for variables count as declarations too.
  bool DeclaresVariable(std::size_t f, std::size_t j, const std::string& name) const {
    const std::vector<SToken>& tokens = files_[f].tokens;
    if (tokens[j].kind != Word || tokens[j].text != name || j == 0 || j + 1 >= tokens.size()) return false;
    if (!IsTypeEnd(tokens[j - 1])) return false;
    const SToken& after = tokens[j + 1];
    // For that example this is the ":" case, and TypeOf then gives "SCase".
    return Is(after, "=") || Is(after, ":") || Is(after, "{") || Is(after, ";") || Is(after, "[") || Is(after, ")");
  }

  // Where the declaration that names a variable at token j begins.
  std::size_t TypeStart(std::size_t f, std::size_t j) const {
    const std::vector<SToken>& tokens = files_[f].tokens;
    std::size_t i = j;
    while (i > 0 &&
           (tokens[i - 1].kind == Word || Is(tokens[i - 1], "::") || Is(tokens[i - 1], "<") || Is(tokens[i - 1], ">") ||
            Is(tokens[i - 1], "&") || Is(tokens[i - 1], "*") || Is(tokens[i - 1], ",")))
      --i;
    return i;
  }

  // The position of a field among the data members of "struct type {...}" in file f.
  std::size_t FieldPosition(std::size_t f, const std::string& type, const std::string& field) const {
    const SFile& file = files_[f];
    const std::vector<SToken>& tokens = file.tokens;
    for (std::size_t i = 0; i + 2 < tokens.size(); ++i) {
      if (!(Is(tokens[i], "struct") || Is(tokens[i], "class")) || tokens[i + 1].text != type ||
          !Is(tokens[i + 2], "{") || file.partner[i + 2] == None)
        continue;
      std::size_t position = 0;
      std::size_t start = i + 3;
      // Member declarations end at each ';' and at the record's closing brace. Nested groups are
      // jumped over, so member function bodies and brace initialisers do not split them. For
      // SToken here, "text" is at position 1.
      for (std::size_t j = start; j <= file.partner[i + 2]; ++j) {
        if (file.partner[j] != None && file.partner[j] > j) {
          j = file.partner[j];
          continue;
        }
        if (!Is(tokens[j], ";") && j != file.partner[i + 2]) continue;
        for (const std::string& member : MemberNames(f, {start, j})) {
          if (member == field) return position;
          ++position;
        }
        start = j + 1;
      }
    }
    return None;
  }

  // The data members one member declaration names ("int a, b;" names two); none
  // for a member function, an alias or a static member.
  std::vector<std::string> MemberNames(std::size_t f, SRange range) const {
    const SFile& file = files_[f];
    std::vector<std::string> names;
    if (range.first >= range.last) return names;
    const std::string& first = file.tokens[range.first].text;
    // Aliases, static members and friends hold no slot of a brace initialiser.
    if (first == "using" || first == "typedef" || first == "static" || first == "friend") return names;
    const std::string pointer = PointerName(file, range);
    // A function-pointer member is one data member, named inside its "(*name)".
    if (!pointer.empty()) return {pointer};
    for (std::size_t i = range.first; i < range.last; ++i)
      if (Is(file.tokens[i], "(")) return names;  // a member function
    for (SRange piece : SplitAtCommas(file, range, true)) {
      for (std::size_t i = piece.first; i < piece.last; ++i)
        if (Is(file.tokens[i], "=") || Is(file.tokens[i], "{") || Is(file.tokens[i], "[")) piece.last = i;
      if (piece.last > piece.first && file.tokens[piece.last - 1].kind == Word)
        names.push_back(file.tokens[piece.last - 1].text);
    }
    return names;
  }

  // Decided by the first "struct T" or "class T" in the file.
  bool RecordIsLocal(std::size_t f, const std::string& type) const {
    const std::vector<SToken>& tokens = files_[f].tokens;
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i)
      if ((Is(tokens[i], "struct") || Is(tokens[i], "class")) && tokens[i + 1].text == type)
        return Within(files_[f].anonymousNamespaces, i);
    return false;
  }

  // The opening braces that initialise one record of `type` (in file `only` when not
  // None): named objects, the elements of arrays and vectors of them, brace-built
  // arguments of functions that take the record.
  std::vector<SPlace> Initialisers(const std::string& type, std::size_t only) const {
    std::vector<SPlace> braces;
    for (std::size_t f = 0; f < files_.size(); ++f)
      if (only == None || f == only) AddDeclaredInitialisers(f, type, braces);
    for (std::size_t g = 0; g < files_.size(); ++g) {
      for (const SFunction& callee : files_[g].functions) {
        for (std::size_t k = 0; k < callee.parameters.size(); ++k) {
          if (callee.parameters[k].type != type) continue;
          for (const SPlace& call : Calls(g, callee)) {
            if (only != None && call.file != only) continue;
            const SFile& file = files_[call.file];
            const std::vector<SRange> arguments =
                SplitAtCommas(file, {call.token + 2, file.partner[call.token + 1]}, false);
            if (k < arguments.size() && IsBraceGroup(file, arguments[k]))
              braces.push_back({call.file, arguments[k].first});
          }
        }
      }
    }
    return braces;
  }

  // True only when the whole range is a single brace group.
  static bool IsBraceGroup(const SFile& file, SRange range) {
    return range.last > range.first && Is(file.tokens[range.first], "{") && file.partner[range.first] == range.last - 1;
  }

  // "type name = {...}", "type name[] = {{...}, ...}", "vector<type> name = {{...}, ...}".
  void AddDeclaredInitialisers(std::size_t f, const std::string& type, std::vector<SPlace>& braces) const {
    const SFile& file = files_[f];
    const std::vector<SToken>& tokens = file.tokens;
    for (std::size_t i = 0; i + 2 < tokens.size(); ++i) {
      if (tokens[i].kind != Word || tokens[i].text != type) continue;
      // The record's own definition, "struct T {", is not an initialiser.
      if (i > 0 && (Is(tokens[i - 1], "struct") || Is(tokens[i - 1], "class"))) continue;
      std::size_t j = i + 1;
      bool list = false;
      if (Is(tokens[j], ">")) {
        list = true;
        ++j;
      }
      if (j >= tokens.size() || tokens[j].kind != Word) continue;
      ++j;
      // An array, "name[]" or "name[3]", is a list of records, one per element.
      if (j < tokens.size() && Is(tokens[j], "[") && file.partner[j] != None) {
        list = true;
        j = file.partner[j] + 1;
      }
      // The "=" is optional, so "T x{...}" also counts.
      if (j < tokens.size() && Is(tokens[j], "=")) ++j;
      if (j >= tokens.size() || !Is(tokens[j], "{") || file.partner[j] == None) continue;
      if (!list) {
        braces.push_back({f, j});
        continue;
      }
      // Each element that is a brace group initialises one record, so "const SDynamicArgument
      // DynamicArguments[] = {{...}}" yields one place per element.
      for (const SRange& element : SplitAtCommas(file, {j + 1, file.partner[j]}, false))
        if (IsBraceGroup(file, element)) braces.push_back({f, element.first});
    }
  }

  // The value a brace initialiser gives the field: by designator, else by position.
  SFollowed FollowElement(std::size_t f, std::size_t brace, const std::string& field, std::size_t position) {
    const SFile& file = files_[f];
    const std::vector<SRange> elements = SplitAtCommas(file, {brace + 1, file.partner[brace]}, false);
    for (const SRange& element : elements) {
      if (element.last - element.first > 3 && Is(file.tokens[element.first], ".") &&
          Is(file.tokens[element.first + 2], "=")) {
        if (file.tokens[element.first + 1].text == field)
          return Follow(f, {element.first + 3, element.last}, EnclosingFunction(f, brace));
        // Once any designator is seen, the positional lookup is given up. "{.a = x, .b = y}"
        // therefore yields nothing for a third field.
        position = None;
      }
    }
    // A field the initialiser does not reach contributes neither a text nor an unfollowed entry.
    if (position == None || position >= elements.size()) return SFollowed();  // the field keeps its default
    return Follow(f, elements[position], EnclosingFunction(f, brace));
  }

  // The innermost function whose body holds token i, or None.
  std::size_t EnclosingFunction(std::size_t f, std::size_t i) const { return files_[f].owner[i]; }

  // The file's path and the line of token i, as used for both texts and unfollowed arguments.
  std::string Site(std::size_t f, std::size_t i) const {
    return files_[f].path + ":" + std::to_string(files_[f].tokens[i].line);
  }

  // Tokens are joined by single blanks and literals are requoted without their escapes, giving
  // forms such as "UsageCategoryNames [ category ]".
  std::string Expression(std::size_t f, SRange range) const {
    std::string text;
    for (std::size_t i = range.first; i < range.last; ++i) {
      const SToken& token = files_[f].tokens[i];
      if (!text.empty()) text += " ";
      text += token.kind == Literal ? "\"" + token.text + "\"" : token.text;
    }
    return text;
  }

  SFollowed Unfollowed(std::size_t f, SRange range, const std::string& reason) const {
    SFollowed followed;
    // An empty range at the end of the tokens is reported at the last token.
    const std::size_t at = std::min(range.first, files_[f].tokens.size() - 1);
    followed.unfollowed.push_back({Site(f, at), Expression(f, range), reason});
    return followed;
  }

  std::vector<SFile> files_;
  // Keys are added before a parameter or field is followed and erased afterwards, so only the
  // current chain of searches is blocked.
  std::set<std::string> active_;  // parameters and fields being followed, against endless recursion
};

}  // namespace

// Partners must run before FindStructure, which reads the bracket pairs to find bodies and
// namespaces.
SMessageScan ScanMessageTexts(const std::vector<SSourceFile>& sources) {
  std::vector<SFile> files;
  for (const SSourceFile& source : sources) {
    SFile file;
    file.path = source.path;
    file.tokens = Tokenize(source.text);
    file.partner = Partners(file.tokens);
    FindStructure(file);
    files.push_back(std::move(file));
  }
  return CFollower(std::move(files)).Scan();
}

// Yields every regular .h and .cpp file below root, read as bytes, with paths relative to root and
// written with forward slashes, such as "output/usage_statistics.cpp".
std::vector<SSourceFile> ReadSourceTree(const std::string& root) {
  namespace fs = std::filesystem;
  std::vector<SSourceFile> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    const std::string extension = entry.path().extension().string();
    if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
    std::ifstream stream(entry.path(), std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    files.push_back({fs::relative(entry.path(), root).generic_string(), text.str()});
  }
  // Directory order is unspecified, so sorting fixes both the order of the reports and which file
  // the "own file first" searches reach next.
  std::sort(files.begin(), files.end(), [](const SSourceFile& a, const SSourceFile& b) { return a.path < b.path; });
  return files;
}
