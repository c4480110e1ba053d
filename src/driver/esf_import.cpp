#include "driver/esf_import.h"

// Not built yet: imports nothing.
void ImportEsf(const std::vector<std::string>& /*lines*/, ObjectTable& /*objects*/,
               std::vector<int>& /*addressIndexList*/) {}

// Not built yet: answers as for an object that is no group address.
int GroupAddressNumber(const SOpObject* /*object*/) { return 0x10000; }
