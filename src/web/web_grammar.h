// The grammar of one statement line of a [WebServer] page block. It builds
// nothing itself: while it matches, it runs the actions of web_actions.h (through
// RunWebAction) on the text of each piece, in the order the pieces complete.
#pragma once

#include <cstddef>

#include <boost/spirit/home/classic/core/non_terminal/grammar.hpp>

namespace NWebIntern {

// The rules are built on the first parse through a grammar object and live as
// long as it does. Every parse starts with the per-line reset of the web
// compile state (the start hook of the definition).
struct SWebParser : public boost::spirit::classic::grammar<SWebParser> {
  template <typename ScannerT>
  struct definition;
};

}  // namespace NWebIntern

struct SWebParseResult {
  bool hit = false;       // the start rule matched
  bool full = false;      // ... and reached the end of the text, trailing white space skipped
  std::size_t stop = 0;   // offset at which the parse stopped
  std::size_t steps = 0;  // steps the parse took over the text, each time it took one: its work
};

// Parses the statement text [first, last) with white space as skipper.
SWebParseResult ParseWebStatement(const NWebIntern::SWebParser& parser, const char* first, const char* last);
