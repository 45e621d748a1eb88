// Runs a program on the simulated PC with the terminal as its screen and keyboard and
// the host's sound as its speaker, and ends as it did: what it wrote to standard output printed once the
// terminal is given back, and its exit code.
#pragma once

#include <string_view>

#include "pc/sim/machine/machine.h"

namespace host {

// The exit code to give the host; a signal that ended the program ends the process
// with that signal after the terminal is given back. A failure (no terminal, a command
// tail longer than DOS takes, a fault of the PC) is reported on standard error under
// `name`, with exit code 1.
int RunOnTerminal(std::string_view name, sim::Machine& machine, const sim::Program& program, std::string_view tail);

// A whole DOS session: `shell` as the primary command shell ("/P") until it ends. What it
// wrote stays on the screen it was written to and is not printed again. Failures and
// signals as above.
int RunSessionOnTerminal(std::string_view name, sim::Machine& machine, const sim::Program& shell);

}  // namespace host
