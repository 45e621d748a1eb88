// Signals that come while the terminal is the program's: their handler may do almost
// nothing safely, so it writes the signal's number into a pipe, and the waiting loop,
// which watches the pipe, acts on it.
#pragma once

#include <csignal>
#include <map>
#include <vector>

namespace host {

class SignalPipe {
 public:
  SignalPipe();
  ~SignalPipe();
  SignalPipe(const SignalPipe&) = delete;
  SignalPipe& operator=(const SignalPipe&) = delete;

  // Catches these signals from now on; the handlers they had are kept.
  void Catch(const std::vector<int>& signals);
  // Gives a signal its kept handler back.
  void Release(int signal);
  void ReleaseAll();

  int fd() const { return readEnd_; }
  // The signals that came since the last look, in order.
  std::vector<int> Take();

 private:
  int readEnd_ = -1;
  std::map<int, struct sigaction> kept_;
};

}  // namespace host
