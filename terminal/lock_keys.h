// Caps Lock and Num Lock as the host's keyboard has them, shown to the PC through its
// BIOS shift flags at 0040:0017. Only the Linux console tells (KDGKBLED); elsewhere the
// flags are left as the PC has them, off unless a program turned them on.
#pragma once

#include "pc/sim/machine/machine.h"

namespace host {

class LockKeys {
 public:
  explicit LockKeys(int terminalFd) : fd_(terminalFd) {}
  void Show(sim::Machine& machine);

 private:
  int fd_;
  bool known_ = true;
};

}  // namespace host
