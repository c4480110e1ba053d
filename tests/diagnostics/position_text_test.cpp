#include "diagnostics/position_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "diagnostics/message_catalog.h"
#include "support/test_support.h"

namespace {

// The text acts on the global Catalog; every test here leaves it as it found it.
class PositionTextTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = Catalog; }
  void TearDown() override { Catalog = saved_; }

 private:
  CMessageCatalog saved_;
};

TEST_F(PositionTextTest, NamesLineAndFileInEitherLanguage) {
  struct SCase {
    const char* language;
    std::string file;
    std::optional<long long> line;
    EFileQuote quote;
    std::string expected;
  };
  const std::vector<SCase> cases = {
      {"de", "main.txt", 3, FileQuoteClosed, "[3] in der Datei \"main.txt\""},
      {"de", "main.txt", std::nullopt, FileQuoteClosed, " in der Datei \"main.txt\""},
      {"de", "", 1, FileQuoteClosed, "[1] in der Datei \"\""},
      // A [Macros] call line: the file name stays open, as the editor reads it.
      {"de", "lib/macros.txt", 12, FileQuoteOpen, "[12] in der Datei \"lib/macros.txt"},
      // Lines beyond the range of an int, and the number 0 which is still a number.
      {"de", "big.txt", 4294967296LL, FileQuoteClosed, "[4294967296] in der Datei \"big.txt\""},
      {"de", "a.txt", 0, FileQuoteClosed, "[0] in der Datei \"a.txt\""},
      {"usa", "main.txt", 3, FileQuoteClosed, "[3] in file \"main.txt\""},
      {"en_gb", "web.txt", std::nullopt, FileQuoteClosed, " in file \"web.txt\""},
      {"usa", "lib.txt", 5, FileQuoteOpen, "[5] in file \"lib.txt"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " " + c.expected);
    Catalog = CMessageCatalog();
    ConsoleCapture console;
    SelectLanguage(c.language);
    EXPECT_EQ(PositionText(c.file, c.line, c.quote), c.expected);
    EXPECT_EQ(console.Text(), "");  // the catalogue knows the text: no missing-text notice
  }
}

}  // namespace
