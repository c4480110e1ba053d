// Where each preprocessed line came from.
#pragma once

#include <cstddef>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// The name of a file as passed to the reader. Every line read from the file, and
// every line generated after it, carries the name: copies share one text, so that a
// long name costs its length once rather than once per line.
class CFileName {
 public:
  CFileName() = default;
  CFileName(const std::string& name) : text_(std::make_shared<const std::string>(name)) {}
  CFileName(const char* name) : CFileName(std::string(name)) {}

  const std::string& Text() const {
    static const std::string none;
    return text_ ? *text_ : none;
  }
  operator const std::string&() const { return Text(); }

 private:
  std::shared_ptr<const std::string> text_;
};

inline bool operator==(const CFileName& name, const std::string& text) { return name.Text() == text; }
inline bool operator!=(const CFileName& name, const std::string& text) { return name.Text() != text; }
inline std::ostream& operator<<(std::ostream& out, const CFileName& name) { return out << name.Text(); }

struct SLineRef {
  int line = 0;       // 0-based physical line in file; negative for a macro-generated line
  CFileName file;     // the name as passed to the reader
  // Index in LineLengths of the first physical line of this statement, or -1 where
  // the line has no physical lines of its own (macro-generated lines).
  int firstLengthIndex = -1;
  // Number of LineLengths entries, from firstLengthIndex on, that belong to this
  // line: one per physical line it was joined from; 0 without physical lines.
  int physicalLineCount = 0;
};

using LineTable = std::vector<SLineRef>;
// One entry per physical line: the number of bytes that line contributes to the
// stored line it was joined into (0 for a directive or a dropped line inside a
// statement). The entries of one statement are consecutive.
using LineLengths = std::vector<int>;

// The LineLengths entries of the physical lines `ref` was joined from, in order;
// never reaches past the statement or past the end of `lengths`. Error reports walk
// these to find the physical line (ref.line + position in this list) of a character.
inline std::vector<int> PhysicalLineLengths(const SLineRef& ref, const LineLengths& lengths) {
  std::vector<int> own;
  if (ref.firstLengthIndex < 0) return own;
  for (int k = 0; k < ref.physicalLineCount; ++k) {
    const size_t index = static_cast<size_t>(ref.firstLengthIndex) + static_cast<size_t>(k);
    if (index >= lengths.size()) break;
    own.push_back(lengths[index]);
  }
  return own;
}

// Where character `position` of the statement `ref` was joined from lies: the number
// of its physical lines before the one holding it (0: the first), and the column in
// that line. A position past the end of a physical line lies on a later one; with
// `endOnNextLine` also a position just at its end. The last physical line takes
// whatever remains, so the line found is always one of the statement's own. A line
// without physical lines of its own gives 0 lines and the position unchanged.
struct SPhysicalPosition {
  bool beyondFirst = false;  // the position lies past the first physical line, by the rule above
  int linesBefore = 0;
  std::size_t column = 0;
};
SPhysicalPosition FindPhysicalLine(const SLineRef& ref, const LineLengths& lengths, std::size_t position,
                                   bool endOnNextLine);
