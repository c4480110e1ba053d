#include "codegen/node_handlers.h"

void RegisterAllNodeHandlers() {
  RegisterStatementHandlers();
  RegisterNameHandlers();
  RegisterLiteralHandlers();
  RegisterOperatorHandlers();
  RegisterAddressHandlers();
  RegisterCallHandlers();
}
