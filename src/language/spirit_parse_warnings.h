// Quiets one false warning of GCC 12 about Boost.Spirit classic, around the
// functions that start a parse with a grammar.
//
// On the first parse the library's grammar helper builds the grammar's
// definition: its constructor hands the helper itself to a shared pointer and
// then fills a vector of it. Inlined into the caller, GCC cannot see that the
// shared pointer keeps the helper alive and reports a use after free of that
// vector (-Wuse-after-free). The warning concerns the library's code, not ours;
// the sanitizer build runs these parses in every test without a finding.
#pragma once

#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#define VANTO_BEGIN_SPIRIT_PARSE \
  _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wuse-after-free\"")
#define VANTO_END_SPIRIT_PARSE _Pragma("GCC diagnostic pop")
#else
#define VANTO_BEGIN_SPIRIT_PARSE
#define VANTO_END_SPIRIT_PARSE
#endif
