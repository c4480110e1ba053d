#include "codegen/node_handlers.h"

void RegisterNameHandlers() {}
