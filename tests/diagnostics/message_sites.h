// Finds the German message texts that the sources hand to the translation wrappers
// (TranslateParser and its siblings, and Catalog.Translate with a catalogue name),
// so a test can check each against the English pairs of its catalogue.
//
// The scan reads C++ text, not a compiled program, and follows the forms the code
// uses to bring a text to a wrapper:
//   - a string literal, adjacent literals joined, also across lines;
//   - a named constant or local variable initialised (or assigned) with a literal,
//     both sides of a conditional expression included;
//   - a parameter of the calling function, followed to every call of that function;
//   - a field of a record (x.field, x[i].field, x->field), followed to every brace
//     initialiser of that record type: named objects and arrays of them, vectors
//     of them, and brace-built arguments of a function taking the record.
// An argument in any other form is reported as not followed, so a new form cannot
// slip past the check unseen.
#pragma once

#include <string>
#include <vector>

struct SSourceFile {
  std::string path;  // as reported in sites, e.g. "web/page_grid.cpp"
  std::string text;
};

// One German text and the catalogue whose wrapper receives it.
struct SMessageText {
  int catalog;
  std::string text;
  std::string site;  // "path:line" of the wrapper call
};

// A wrapper argument the scan could not follow back to literals.
struct SUnfollowedArgument {
  std::string site;        // "path:line" of the wrapper call, or of the call it was followed to
  std::string expression;  // the argument's tokens, joined by single blanks
  std::string reason;
};

struct SMessageScan {
  std::vector<SMessageText> texts;  // one per (catalogue, text, site)
  std::vector<SUnfollowedArgument> unfollowed;
};

SMessageScan ScanMessageTexts(const std::vector<SSourceFile>& files);

// Every .h and .cpp file below root, paths relative to root, in path order.
std::vector<SSourceFile> ReadSourceTree(const std::string& root);
