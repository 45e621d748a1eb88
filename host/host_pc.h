// The simulated PC set up as the host is: the host's local date and time on its clock,
// the host's COMSPEC and PATH in its environment, the command line as its command tail.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pc/sim/machine/machine.h"

namespace host {

sim::MachineOptions OptionsAtLocalTime();

// Puts NAME=value in an environment in place of NAME's old value; without a value (the
// host has no such variable) the environment keeps its own.
void UseHostVariable(std::vector<std::string>& environment, std::string_view name, const char* value);

// The arguments after the program's name, joined by single blanks.
std::string CommandTail(int argc, char** argv);

}  // namespace host
