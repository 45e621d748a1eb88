// The kernel's decisions in its interrupts, each run as a primitive of the seam asks
// for it (hooks.cpp): on the program's own stack, after the service the primitive
// surrounds has returned. They test a few bytes and none of them calls DOS; only the
// pop-up does.
#include "chooser/handlers.h"

#include "chooser/kernel.h"
#include "chooser/key_buffer.h"

namespace chooser {
namespace {

constexpr uint8_t kShiftKeys = 0x0F;  // Right Shift, Left Shift, Ctrl, Alt
constexpr uint8_t kTimerInService = 0x01;
constexpr uint16_t kInterruptController = 0x20;
constexpr uint8_t kReadInService = 0x0B, kReadRequests = 0x0A;

// A device's interrupt (the keyboard's, a serial port's) whose handler has enabled
// interrupts before its end of interrupt: a pop-up now would hold it until the bar is
// gone, with the keyboard or the serial line stopped.
bool AnotherInterruptInService() {
  pc::OutPort(kInterruptController, kReadInService);
  uint8_t inService = pc::InPort(kInterruptController);
  pc::OutPort(kInterruptController, kReadRequests);  // as the BIOS reads it
  return (inService & ~kTimerInService) != 0;
}

}  // namespace

pc::HandlerEnd HotKeyDetection(pc::Regs&) {
  constexpr pc::FarPtr kTail{0x40, kKeyBufferTail}, kShiftFlags{0x40, 0x17};
  // Interrupts stay disabled: nothing else touches the buffer until we return.
  uint16_t tail = pc::PeekWord(kTail);
  uint16_t stored = PreviousInKeyBuffer(tail);
  if (pc::PeekWord({0x40, stored}) != hotKeyScan.Get() << 8 ||
      (pc::PeekByte(kShiftFlags) & kShiftKeys) != hotKeyShiftMask.Get()) {
    return pc::kReturnFromInterrupt;
  }
  pc::PokeWord(kTail, stored);
  if (inPopUp.Get() != kInPopUp) popUpPending.Set(kRequestTicks);
  return pc::kReturnFromInterrupt;
}

pc::HandlerEnd TimerTick(pc::Regs&) {
  // Interrupts stay disabled until the pop-up: taking the request and marking the
  // pop-up as running are one step.
  if (inPopUp.Get() == kInPopUp) {
    popUpPending.Set(0);
  } else if (biosBusy.Get() != 0 || AnotherInterruptInService()) {
    // The request waits: it neither fires nor counts down.
  } else if (DosLetsUsIn()) {
    popUpPending.Set(0);
    PopUp();
  } else {
    popUpPending.Set(static_cast<uint8_t>(popUpPending.Get() - 1));
  }
  return pc::kReturnFromInterrupt;
}

pc::HandlerEnd DosIdle(pc::Regs&) {
  if (inPopUp.Get() != kInPopUp && pc::PeekByte(criticalErrorFlag.Get()) == 0) {
    popUpPending.Set(0);
    PopUp();
  }
  return pc::kReturnFromInterrupt;
}

pc::HandlerEnd IdleAllowed(pc::Regs& regs) {
  regs.SetZero(!DosLetsUsIn());
  return pc::kReturnFromInterrupt;
}

}  // namespace chooser
