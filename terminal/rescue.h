// The terminal given back from inside a signal handler, for the signals that end the
// program where they strike (a fault, abort()): the program cannot be brought back to
// its wait to give it back in order, so the handler writes the bytes that leave the
// full screen and sets the terminal's modes back, both prepared beforehand (write and
// tcsetattr are all a handler may call), and then lets the signal take its course.
#pragma once

#include <termios.h>

#include <csignal>
#include <string>
#include <string_view>

namespace host {

// The signals whose default ends the program on the spot, raised by what the program
// itself did.
inline constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS};

class TerminalRescue {
 public:
  // Ready from now on, with the bytes to write and the modes to set.
  TerminalRescue(std::string_view bytes, const termios& modes);
  // The handlers that were there before come back.
  ~TerminalRescue();
  TerminalRescue(const TerminalRescue&) = delete;
  TerminalRescue& operator=(const TerminalRescue&) = delete;
};

}  // namespace host
