#include "terminal/signal_pipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace host {
namespace {

// One pipe for the process: a signal handler can only reach it through a global.
volatile sig_atomic_t writeEnd = -1;

void NoteSignal(int signal) {
  int saved = errno;
  auto number = static_cast<unsigned char>(signal);
  // A full pipe means the loop has plenty to read already; the signal is not lost
  // for long, and a handler must not wait.
  [[maybe_unused]] ssize_t written = write(writeEnd, &number, 1);
  errno = saved;
}

}  // namespace

SignalPipe::SignalPipe() {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
  readEnd_ = ends[0];
  writeEnd = ends[1];
}

SignalPipe::~SignalPipe() {
  ReleaseAll();
  close(readEnd_);
  close(writeEnd);
  writeEnd = -1;
}

void SignalPipe::Catch(const std::vector<int>& signals) {
  struct sigaction action {};
  action.sa_handler = NoteSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : signals) {
    struct sigaction previous {};
    if (sigaction(signal, &action, &previous) == 0) kept_.try_emplace(signal, previous);
  }
}

void SignalPipe::Release(int signal) {
  auto kept = kept_.find(signal);
  if (kept == kept_.end()) return;
  sigaction(signal, &kept->second, nullptr);
  kept_.erase(kept);
}

void SignalPipe::ReleaseAll() {
  while (!kept_.empty()) Release(kept_.begin()->first);
}

std::vector<int> SignalPipe::Take() {
  std::vector<int> signals;
  unsigned char numbers[64];
  ssize_t count;
  while ((count = read(readEnd_, numbers, sizeof numbers)) > 0) signals.insert(signals.end(), numbers, numbers + count);
  return signals;
}

}  // namespace host
