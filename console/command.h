// Running a command through the command interpreter.
#pragma once

#include <string_view>

namespace console {

// Starts the interpreter named by COMSPEC with "/C" and the command, and waits for it.
// False when there is no COMSPEC or DOS could not start it.
bool RunCommand(std::string_view command);

}  // namespace console
