#include "diagnostics/message_catalog.h"

// The English text of every German message, one table per catalogue.
const std::vector<SMessagePair>& EnglishTexts(int catalog) {
  static const std::vector<SMessagePair> tables[8] = {};
  return tables[catalog];
}
