#include <gtest/gtest.h>

#include "diagnostics/exceptions.h"
#include "diagnostics/message_catalog.h"

TEST(MessageCatalog, GermanModeReturnsTextUnchanged) {
  CMessageCatalog catalog;
  EXPECT_EQ(catalog.Translate(3, "Datei: "), "Datei: ");
  EXPECT_EQ(catalog.Translate(42, "beliebig"), "beliebig");
}
