#include "terminal/rescue.h"

#include <unistd.h>

#include <algorithm>
#include <csignal>

namespace host {
namespace {

// A handler reaches only globals; fixed storage, as it may not allocate.
char rescueBytes[1024];
size_t rescueLength = 0;
termios rescueModes;
volatile sig_atomic_t armed = 0;
struct sigaction kept[std::size(kFaultSignals)];

size_t IndexOf(int signal) {
  return static_cast<size_t>(std::find(std::begin(kFaultSignals), std::end(kFaultSignals), signal) - kFaultSignals);
}

void Rescue(int signal) {
  if (armed) {
    armed = 0;
    [[maybe_unused]] ssize_t written = write(STDOUT_FILENO, rescueBytes, rescueLength);
    tcsetattr(STDIN_FILENO, TCSANOW, &rescueModes);
  }
  // Whatever handled it before (the default: the end, maybe a core) takes it now, as
  // soon as this handler returns; a fault that comes again does the same.
  sigaction(signal, &kept[IndexOf(signal)], nullptr);
  raise(signal);
}

}  // namespace

TerminalRescue::TerminalRescue(std::string_view bytes, const termios& modes) {
  rescueLength = std::min(bytes.size(), sizeof rescueBytes);
  std::copy_n(bytes.begin(), rescueLength, rescueBytes);
  rescueModes = modes;
  armed = 1;
  struct sigaction action {};
  action.sa_handler = Rescue;
  sigemptyset(&action.sa_mask);
  for (size_t i = 0; i < std::size(kFaultSignals); ++i) sigaction(kFaultSignals[i], &action, &kept[i]);
}

TerminalRescue::~TerminalRescue() {
  armed = 0;
  for (size_t i = 0; i < std::size(kFaultSignals); ++i) sigaction(kFaultSignals[i], &kept[i], nullptr);
}

}  // namespace host
