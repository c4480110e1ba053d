// Every error number the compiler reports is named in diagnostics/error_numbers.h,
// where a reader finds which numbers are taken and what each stands for. This test
// reads the sources and refuses a number written as a bare literal where a
// diagnostic is raised or an error exit called, or where a caught error's number is
// compared.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "layers/source_files.h"

namespace {

namespace fs = std::filesystem;

// The text with the insides of comments, string and character literals blanked
// out (line ends kept), so that neither brackets nor numbers in them count.
std::string Blanked(const std::string& text) {
  std::string out = text;
  enum { Code, LineComment, BlockComment, String, Character } state = Code;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const char c = text[i];
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    switch (state) {
      case Code:
        if (c == '/' && next == '/') state = LineComment;
        else if (c == '/' && next == '*') state = BlockComment;
        else if (c == '"') state = String;
        else if (c == '\'') state = Character;
        continue;
      case LineComment:
        if (c == '\n') state = Code;
        break;
      case BlockComment:
        if (c == '*' && next == '/') {
          out[i] = out[i + 1] = ' ';
          ++i;
          state = Code;
          continue;
        }
        break;
      case String:
      case Character:
        if (c == '\\') {
          out[i] = ' ';
          if (i + 1 < out.size() && out[i + 1] != '\n') out[++i] = ' ';
          continue;
        }
        if (c == (state == String ? '"' : '\'')) {
          state = Code;
          continue;
        }
        break;
    }
    if (c != '\n') out[i] = ' ';
  }
  return out;
}

int LineAt(const std::string& text, std::size_t offset) {
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(offset), '\n'));
}

// The arguments of the call whose "(" stands at `open`, split at the commas
// outside nested brackets.
std::vector<std::string> CallArguments(const std::string& text, std::size_t open) {
  std::vector<std::string> arguments(1);
  int depth = 0;
  for (std::size_t i = open + 1; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '(' || c == '{' || c == '[') ++depth;
    if (c == ')' || c == '}' || c == ']') {
      if (depth == 0) break;
      --depth;
    }
    if (c == ',' && depth == 0)
      arguments.emplace_back();
    else
      arguments.back() += c;
  }
  return arguments;
}

bool IsNumberLiteral(std::string text) {
  text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); }),
             text.end());
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// One "file:line: ..." text per bare error number in `text` (the file `path`).
std::vector<std::string> BareErrorNumbers(const std::string& path, const std::string& text) {
  const std::string code = Blanked(text);
  std::vector<std::string> found;
  const auto report = [&](std::size_t offset, const std::string& what) {
    found.push_back(path + ":" + std::to_string(LineAt(code, offset)) + ": " + what);
  };
  // Error exits take the number first; the diagnostics take it after the message.
  static const std::regex exitCall(R"re(\b(InternalError|ApplicationError|ExitWithError)\s*\(\s*[0-9])re");
  static const std::regex diagnostic(R"re(\b(CSyntaxError|CRuntimeError|CWarnung|CMakroError|CDiagnostic)\s*\()re");
  static const std::regex comparedId(R"re(\.id\s*[!=]=\s*[0-9])re");
  for (std::sregex_iterator at(code.begin(), code.end(), exitCall), end; at != end; ++at)
    report(static_cast<std::size_t>(at->position()), (*at)[1].str() + " with a bare number");
  for (std::sregex_iterator at(code.begin(), code.end(), comparedId), end; at != end; ++at)
    report(static_cast<std::size_t>(at->position()), "an error number compared as a bare number");
  for (std::sregex_iterator at(code.begin(), code.end(), diagnostic), end; at != end; ++at) {
    const std::size_t open = static_cast<std::size_t>(at->position() + at->length()) - 1;
    const std::vector<std::string> arguments = CallArguments(code, open);
    if (arguments.size() >= 2 && IsNumberLiteral(arguments[1]))
      report(static_cast<std::size_t>(at->position()), (*at)[1].str() + " with a bare number");
  }
  return found;
}

TEST(ErrorNumberNames, SourcesRaiseErrorsByName) {
  const fs::path root = VANTO_SOURCE_ROOT;
  ASSERT_TRUE(fs::is_directory(root)) << root;
  std::vector<std::string> found;
  for (const auto& [path, text] : SourceFiles(root)) {
    if (path == "diagnostics/error_numbers.h") continue;
    const std::vector<std::string> inFile = BareErrorNumbers(path, text);
    found.insert(found.end(), inFile.begin(), inFile.end());
  }
  std::sort(found.begin(), found.end());
  std::string report;
  for (const std::string& line : found) report += line + "\n";
  EXPECT_TRUE(found.empty()) << report;
}

TEST(ErrorNumberNames, FindsBareNumbersAndPassesNames) {
  struct {
    const char* code;
    bool bare;
  } cases[] = {
      {"InternalError(140);", true},
      {"InternalError(InputWithoutAddressObjectError);", false},
      {"ApplicationError( 69, text);", true},
      {"throw CRuntimeError(TranslateTypes(\"a, b\") + f(x, y), 11);", true},
      {"throw CRuntimeError(TranslateTypes(\"a, b\") + f(x, y),\n    UndefinedVariableError);", false},
      {"throw CMakroError(text, MacroHeaderError, 0);", false},
      {"throw CSyntaxError(text,\n 19);", true},
      {"if (error.id == 96) return;", true},
      {"if (error.id == PresetSceneFlagTypeError) return;", false},
      {"// InternalError(140) in a comment", false},
      {"const char* text = \"ApplicationError(8, x)\";", false},
      {"std::min(inputCount, 3) - input;", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(!BareErrorNumbers("f.cpp", c.code).empty(), c.bare);
  }
}

}  // namespace
