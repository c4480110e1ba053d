// Diagnostic exceptions: carry an error from deep inside a compile stage to the
// stage that knows the position. Plain classes, thrown by value, caught by class.
#pragma once

#include <string>

namespace NMeldungen {

// Text that does not form a valid statement, declaration, address or web element.
class CSyntaxError {
 public:
  CSyntaxError(const std::string& message, int id) : message(message), id(id) {}
  std::string message;
  int id;
};

// Semantic checks of values and types found while compiling.
class CRuntimeError {
 public:
  CRuntimeError(const std::string& message, int id) : message(message), id(id) {}
  std::string message;
  int id;
};

// A recursion between the triggers of objects.
class CWarnung {
 public:
  CWarnung(const std::string& message, int id) : message(message), id(id) {}
  std::string message;
  int id;
};

// Errors of macro definitions and macro calls; line is the source line concerned, or 0.
class CMakroError {
 public:
  CMakroError(const std::string& message, int id, int line) : message(message), id(id), line(line) {}
  std::string message;
  int id;
  int line;
};

}  // namespace NMeldungen
