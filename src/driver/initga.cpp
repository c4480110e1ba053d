#include "driver/initga.h"

// Not built yet: reads no entry and marks no object.
int ReadInitGaSection(ObjectTable& /*objects*/) { return 2; }
