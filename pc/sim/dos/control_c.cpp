// Ctrl-C and Ctrl+Break as DOS meets them. The console functions look for a Ctrl-C
// typed ahead, and so does every other function under BREAK=ON; Ctrl+Break reaches DOS
// through interrupt 1Bh, which the BIOS raises. A Ctrl-C found gives up the call:
// DOS echoes ^C and calls interrupt 23h with the registers of the call, on the
// caller's stack and outside DOS. A handler that returns with IRET (or with RETF and
// the carry flag clear) has the call made afresh; one that returns with RETF and the
// carry flag set has DOS end the current process, as DOS's own handler always does.
// The same look at the keyboard finds a Ctrl-S typed ahead: DOS takes it and holds
// the call (and so the output) until another key comes, which it takes too, unless it
// is a Ctrl-C.
#include "pc/sim/dos/dos.h"

namespace sim {
namespace {

constexpr uint8_t kControlC = 0x03, kControlS = 0x13;

}  // namespace

void Dos::InstallControlCHandlers() {
  m_.SetVector(0x1B, m_.PlaceService(kCodeSegment, [this](pc::Regs&) { breakPending_ = true; }));
  m_.SetVector(0x23, m_.PlaceCode(kCodeSegment, [](pc::Regs& r) {
    r.SetCarry(true);
    return pc::kReturnLeavingFlags;
  }));
}

void Dos::CheckForControlC() {
  if (!breakPending_) {
    if (pendingScanCode_) return;
    pc::Regs status;
    status.ax = 0x0100;
    m_.Interrupt(0x16, status);
    if (status.Zero() || (status.al() != kControlC && status.al() != kControlS)) return;
    pc::Regs take;
    m_.Interrupt(0x16, take);
    if (take.al() == kControlS) {
      if (WaitForCharacter(true) == 0) WaitForCharacter(true);  // an extended key, both halves
      return;
    }
  }
  ControlCFound();
}

void Dos::ControlCFound() {
  if (breakPending_) {
    // What the BIOS left in the keyboard for the break goes too.
    breakPending_ = false;
    while (CharacterReady()) {
      pc::Regs take;
      m_.Interrupt(0x16, take);
    }
  }
  pendingScanCode_ = 0;
  for (uint8_t echo : {uint8_t('^'), uint8_t('C'), uint8_t('\r'), uint8_t('\n')}) WriteConsole(echo);
  throw ControlC{};
}

bool Dos::ControlCEndsTheProgram(pc::Regs& r) {
  pc::FarPtr before = m_.StackPointer();
  m_.Interrupt(0x23, r);
  if (m_.StackPointer() == before) return false;
  m_.SetStackPointer(before);  // RETF left the flags word, which DOS takes off
  return r.Carry();
}

void Dos::End(uint8_t code, Ending how) { throw ProgramEnded{code, how, currentPsp_}; }

}  // namespace sim
