#include "codegen/node_handlers.h"

void RegisterAllNodeHandlers() {
  RegisterStatementHandlers();
  RegisterNameHandlers();
  RegisterLiteralHandlers();
  RegisterIfHandlers();
  RegisterOperatorHandlers();
  RegisterAddressHandlers();
  RegisterCallHandlers();
}
