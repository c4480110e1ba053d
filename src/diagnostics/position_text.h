// How reports name a place in the program: "[n] in der Datei "file"", in English
// "[n] in file "file"".
#pragma once

#include <optional>
#include <string>

// Whether the file name is closed by its quote. Only the report of an error in a
// [Macros] call line (a malformed call, say) leaves it open: users and the editor
// know that text as it is.
enum EFileQuote { FileQuoteClosed, FileQuoteOpen };

// "[lineNumber]" (when given) + " in der Datei \"" + file + "\"" (the quote left out
// for FileQuoteOpen), translated through the parser catalogue.
std::string PositionText(const std::string& file, std::optional<long long> lineNumber = std::nullopt,
                         EFileQuote quote = FileQuoteClosed);
