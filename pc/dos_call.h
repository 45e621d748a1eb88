// How the DOS services of pc/dos.h call DOS: interrupt 21h with the register block,
// and on return the carry flag set for an error whose code is in AX.
#pragma once

#include "pc/dos.h"
#include "pc/pc.h"

namespace dos {

inline Result Call(pc::Regs& regs) {
  pc::intr(0x21, regs);
  if (regs.Carry()) return {0, regs.ax};
  return {regs.ax, 0};
}

}  // namespace dos
