// A DOS that meets a critical error (a drive not ready, a disk taken out) on one call:
// the n-th call of one interrupt 21h function. As a real DOS does, it asks the
// interrupt 24h handler what to do, and fails the call when the answer is "fail".
#pragma once

#include <cstdint>

#include "pc/pc.h"
#include "pc/sim/machine/machine.h"

class DosFault {
 public:
  static constexpr uint16_t kFailOnCriticalError = 0x53;

  // `afterDos`: the call is carried out before it fails (a close that frees the handle
  // but could not write the last buffers).
  DosFault(sim::Machine& machine, uint8_t function, int occurrence, bool afterDos = false);
  ~DosFault();
  DosFault(const DosFault&) = delete;
  DosFault& operator=(const DosFault&) = delete;

  bool struck() const { return struck_; }
  // What the interrupt 24h handler answered: 3 is "fail".
  uint8_t answer() const { return answer_; }

 private:
  void Handle(pc::Regs& regs);

  sim::Machine& machine_;
  pc::FarPtr previous_;
  uint8_t function_;
  int callsLeft_;
  bool afterDos_;
  bool struck_ = false;
  uint8_t answer_ = 0xFF;
};
