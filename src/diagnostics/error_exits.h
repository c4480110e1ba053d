// Error exits: print the error and end the process with its number as exit code.
#pragma once

#include <string>

[[noreturn]] void ExitWithError(int code);
[[noreturn]] void InternalError(int code);
[[noreturn]] void ApplicationError(int code, const std::string& message);
