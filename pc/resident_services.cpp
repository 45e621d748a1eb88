// The services that a resident program's handlers call while they pop up, as the
// simulated PC runs them. The DOS build has them inline, an INT instruction each
// (pc/dos/resident_services_inline.h), so that they cost the program that keeps them
// a few bytes.
#include "pc/bios.h"
#include "pc/dos.h"

namespace dos {

uint16_t GetProcess() {
  pc::Regs regs;
  regs.ax = 0x5100;
  pc::intr(0x21, regs);
  return regs.bx;
}

void SetProcess(uint16_t psp) {
  pc::Regs regs;
  regs.ax = 0x5000;
  regs.bx = psp;
  pc::intr(0x21, regs);
}

pc::FarPtr GetDiskTransferAddress() {
  pc::Regs regs;
  regs.ax = 0x2F00;
  pc::intr(0x21, regs);
  return {regs.es, regs.bx};
}

void SetDiskTransferAddress(pc::FarPtr at) {
  pc::Regs regs;
  regs.ax = 0x1A00;
  regs.ds = at.segment;
  regs.dx = at.offset;
  pc::intr(0x21, regs);
}

Date GetDate() {
  pc::Regs regs;
  regs.ax = 0x2A00;
  pc::intr(0x21, regs);
  return {regs.cx, regs.dh(), regs.dl(), regs.al()};
}

}  // namespace dos

namespace bios {

bool KeyWaiting() {
  pc::Regs regs;
  regs.ax = 0x0100;
  pc::intr(0x16, regs);
  return !regs.Zero();
}

Key ReadKey() {
  pc::Regs regs;
  regs.ax = 0x0000;
  pc::intr(0x16, regs);
  return {regs.al(), regs.ah()};
}

}  // namespace bios
