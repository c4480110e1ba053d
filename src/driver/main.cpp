#include "diagnostics/message_catalog.h"
#include "driver/settings.h"

int main() {
  LineEnd = "\n";
  Settings.programName = "VantoComp";
  SelectLanguage("de");
  return 0;
}
