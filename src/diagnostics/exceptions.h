// Diagnostic exceptions: carry an error from deep inside a compile stage to the
// stage that knows the position. Plain classes, thrown by value, caught by class;
// a stage that treats them all alike catches their common base.
#pragma once

#include <string>

namespace NMeldungen {

// What every diagnostic carries: its text, already translated, and its error number.
// Rethrow a caught diagnostic with "throw;", never by name: that would cut it to the base.
class CDiagnostic {
 public:
  CDiagnostic(const std::string& message, int id) : message(message), id(id) {}
  std::string message;
  int id;
};

// Text that does not form a valid statement, declaration, address or web element.
class CSyntaxError : public CDiagnostic {
 public:
  CSyntaxError(const std::string& message, int id) : CDiagnostic(message, id) {}
};

// Semantic checks of values and types found while compiling.
class CRuntimeError : public CDiagnostic {
 public:
  CRuntimeError(const std::string& message, int id) : CDiagnostic(message, id) {}
};

// A recursion between the triggers of objects.
class CWarnung : public CDiagnostic {
 public:
  CWarnung(const std::string& message, int id) : CDiagnostic(message, id) {}
};

// Errors of macro definitions and macro calls; line is the source line concerned, or 0.
class CMakroError : public CDiagnostic {
 public:
  CMakroError(const std::string& message, int id, int line) : CDiagnostic(message, id), line(line) {}
  int line;
};

}  // namespace NMeldungen
