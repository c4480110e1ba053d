// The folders of src/ depend one way, from the bottom: diagnostics (with the text
// helpers) -> typecheck -> language -> program (options, configuration, sections,
// line table) -> preprocessor -> object model (codegen/object_table) -> codegen ->
// web -> output -> driver. A file may include headers of its own layer and of the
// layers below it, never of a layer above.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "layers/source_files.h"

namespace {

namespace fs = std::filesystem;

// The layer of a path below src/ ("codegen/passes.h"); -1 for a path of no layer.
int LayerOf(const std::string& path) {
  // Only the first folder of the path decides the layer, so a header named without a folder gets
  // -1 and is never checked.
  const std::size_t slash = path.find('/');
  if (slash == std::string::npos) return -1;
  const std::string folder = path.substr(0, slash);
  const std::string file = path.substr(slash + 1);
  // The object table files sit in codegen/ but form layer 5, below the rest of codegen. Codegen
  // files may include object_table.h, but the object table may not include other codegen headers.
  if (folder == "codegen" && (file == "object_table.h" || file == "object_table.cpp")) return 5;
  // A folder missing from this map, such as boost, gives -1.
  static const std::map<std::string, int> layers = {
      {"diagnostics", 0}, {"typecheck", 1}, {"language", 2}, {"program", 3}, {"preprocessor", 4},
      {"codegen", 6},     {"web", 7},       {"output", 8},   {"driver", 9},
  };
  const auto found = layers.find(folder);
  return found == layers.end() ? -1 : found->second;
}

// One "file:line: ..." text per include of `text` (the file `path` below src/) that
// runs against the layer order.
std::vector<std::string> IncludeViolations(const std::string& path, const std::string& text) {
  // Only quoted includes match, with blanks allowed around the '#'; angle-bracket includes of
  // libraries are never examined.
  static const std::regex includeLine(R"re(^\s*#\s*include\s*"([^"]+)")re");
  std::vector<std::string> violations;
  const int own = LayerOf(path);
  std::istringstream lines(text);
  std::string line;
  // The count starts at 1 and rises once per getline, so the report names the line as an editor
  // shows it.
  for (int number = 1; std::getline(lines, line); ++number) {
    std::smatch match;
    if (!std::regex_search(line, match, includeLine)) continue;
    const std::string header = match[1];
    const int included = LayerOf(header);
    // A header of no layer is allowed from any file.
    if (included < 0) continue;
    // A file of no layer may include no layered header at all; otherwise only a header from a
    // higher layer is a violation, and one from the same layer passes.
    if (own < 0 || included > own)
      violations.push_back(path + ":" + std::to_string(number) + ": includes \"" + header +
                           "\" against the layer order");
  }
  return violations;
}

TEST(IncludeDirection, SourceTreeDependsOneWay) {
  const fs::path root = VANTO_SOURCE_ROOT;
  ASSERT_TRUE(fs::is_directory(root)) << root;
  const std::map<std::string, std::string> files = SourceFiles(root);
  // Fails if the walk finds no files, so a wrong root cannot pass by checking nothing.
  EXPECT_FALSE(files.empty());
  std::vector<std::string> violations;
  for (const auto& [path, text] : files) {
    const std::vector<std::string> found = IncludeViolations(path, text);
    violations.insert(violations.end(), found.begin(), found.end());
  }
  // Sorting keeps the report in a fixed order whatever order the files were read in.
  std::sort(violations.begin(), violations.end());
  std::string report;
  for (const std::string& violation : violations) report += violation + "\n";
  EXPECT_TRUE(violations.empty()) << report;
}

TEST(IncludeDirection, UpwardIncludeIsNamedWithFileAndLine) {
  const std::string text = "#include \"codegen/passes.h\"\n\n#include \"driver/entry.h\"\n";
  EXPECT_EQ(IncludeViolations("codegen/passes.cpp", text),
            std::vector<std::string>{"codegen/passes.cpp:3: includes \"driver/entry.h\" against the layer order"});
}

TEST(IncludeDirection, LayerTable) {
  struct {
    const char* file;
    const char* header;
    bool allowed;
  } cases[] = {
      {"output/address_table.cpp", "driver/esf_import.h", false},
      {"diagnostics/error_exits.cpp", "program/options.h", false},
      {"program/sections.cpp", "diagnostics/error_exits.h", true},
      {"language/grammar.cpp", "program/sections.h", false},
      {"program/sections.cpp", "language/language_tables.h", true},
      {"preprocessor/macros.h", "program/line_table.h", true},
      {"diagnostics/data_types.cpp", "language/language_tables.h", false},
      {"language/compile_context.h", "typecheck/type_rules.h", true},
      {"typecheck/type_rules.cpp", "language/compile_context.h", false},
      {"preprocessor/macros.cpp", "language/compile_context.h", true},
      {"language/predefined.cpp", "preprocessor/macros.h", false},
      {"codegen/object_table.cpp", "program/line_table.h", true},
      {"codegen/object_table.h", "codegen/passes.h", false},
      {"codegen/passes.cpp", "codegen/object_table.h", true},
      {"web/web_compiler.cpp", "output/usage_statistics.h", false},
      {"output/usage_statistics.cpp", "web/web_state.h", true},
      {"output/writers.cpp", "codegen/passes.h", true},
      {"codegen/passes.cpp", "output/writers.h", false},
      {"codegen/passes.cpp", "web/web_compiler.h", false},
      {"driver/entry.cpp", "web/web_compiler.h", true},
      {"driver/entry.cpp", "program/options.h", true},
      {"language/grammar.h", "boost/spirit/include/classic.hpp", true},  // no layer of ours
  };
  // Each case builds a one-line file holding a single include and checks whether any violation
  // comes back.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " -> " + c.header);
    const std::string text = std::string("#include \"") + c.header + "\"\n";
    EXPECT_EQ(IncludeViolations(c.file, text).empty(), c.allowed);
  }
}

}  // namespace
