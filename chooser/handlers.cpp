// The kernel's interrupt handlers. They run on every key and every timer tick, so they
// test a few bytes and pass the interrupt on at once unless they must act; none of them
// calls DOS.
#include "chooser/kernel.h"
#include "chooser/key_buffer.h"

namespace chooser {
namespace {

constexpr uint8_t kShiftKeys = 0x0F;  // Right Shift, Left Shift, Ctrl, Alt

pc::HandlerEnd PassOn(HookedVector vector) { return pc::PassOn(PreviousHandler(vector).Get()); }

// Calls the previous handler as an interrupt while the BIOS counts as busy.
void CallBracketed(HookedVector vector, pc::Regs& regs) {
  biosBusy.Set(static_cast<uint8_t>(biosBusy.Get() + 1));
  pc::CallHandler(PreviousHandler(vector).Get(), regs);
  biosBusy.Set(static_cast<uint8_t>(biosBusy.Get() - 1));
}

// A busy bracket around the previous handler, ending as `end` with interrupts enabled.
pc::HandlerEnd Bracketed(HookedVector vector, pc::Regs& regs, pc::HandlerEnd end) {
  CallBracketed(vector, regs);
  regs.flags |= pc::kInterruptFlag;
  return end;
}

// Interrupt 09h: the BIOS reads the key and stores it; an F10 without shift keys that
// it stored is taken out of its buffer again and sets a request. The handler never
// reads port 60h itself: the keyboard controller takes the next code from the keyboard
// as soon as its port is read, so a code looked at here would be one the BIOS never saw
// whenever the next had already come. Its release, and every other key, goes on.
pc::HandlerEnd HotKeyDetection(pc::Regs& regs) {
  constexpr pc::FarPtr kTail{0x40, kKeyBufferTail}, kShiftFlags{0x40, 0x17};
  uint16_t tail = pc::PeekWord(kTail);
  uint16_t interruptedFlags = regs.flags;
  pc::CallHandler(PreviousHandler(kKeyboard).Get(), regs);
  regs.flags = interruptedFlags;
  // Interrupts stay disabled: nothing else touches the buffer until we return.
  if (pc::PeekWord(kTail) != NextInKeyBuffer(tail) || pc::PeekWord({0x40, tail}) != hotKeyScan.Get() << 8 ||
      (pc::PeekByte(kShiftFlags) & kShiftKeys) != hotKeyShiftMask.Get()) {
    return pc::kReturnFromInterrupt;
  }
  pc::PokeWord(kTail, tail);
  if (inPopUp.Get() != kInPopUp) popUpPending.Set(kRequestTicks);
  return pc::kReturnFromInterrupt;
}

// Interrupt 08h: a request starts the pop-up at the first tick on which neither a
// bracketed BIOS service runs nor DOS is busy (inside a console call counts as free);
// each tick on which DOS is busy uses up one tick of the request's time.
pc::HandlerEnd TimerTick(pc::Regs& regs) {
  pc::EnableInterrupts();
  if (popUpPending.Get() == 0) return PassOn(kTimer);
  if (inPopUp.Get() == kInPopUp) {
    popUpPending.Set(0);
    return PassOn(kTimer);
  }
  if (biosBusy.Get() != 0) return PassOn(kTimer);
  if (pc::PeekByte(inDosFlag.Get()) == 0 || dosConsoleCall.Get() == kInConsoleCall) {
    popUpPending.Set(0);
    pc::CallHandler(PreviousHandler(kTimer).Get(), regs);
    PopUp();
    return pc::kReturnFromInterrupt;
  }
  popUpPending.Set(static_cast<uint8_t>(popUpPending.Get() - 1));
  return PassOn(kTimer);
}

// Interrupt 28h: DOS waits for console input, so a request may start the pop-up.
pc::HandlerEnd DosIdle(pc::Regs& regs) {
  pc::EnableInterrupts();
  if (popUpPending.Get() == 0 || inPopUp.Get() == kInPopUp) return PassOn(kDosIdle);
  popUpPending.Set(0);
  pc::CallHandler(PreviousHandler(kDosIdle).Get(), regs);
  PopUp();
  return pc::kReturnFromInterrupt;
}

// Interrupts 10h, 13h, 14h and 17h: the service runs with the BIOS counted as busy.
template <HookedVector kVector>
pc::HandlerEnd BusyBracket(pc::Regs& regs) {
  return Bracketed(kVector, regs, pc::kReturnFromInterrupt);
}

// Interrupts 25h and 26h: bracketed the same way, but returning as DOS does from
// them, with the caller's flags word still on its stack.
template <HookedVector kVector>
pc::HandlerEnd AbsoluteDiskBracket(pc::Regs& regs) {
  return Bracketed(kVector, regs, pc::kReturnLeavingFlags);
}

// Interrupt 16h: a read that waits for a key becomes a loop that raises interrupt 28h
// until a key is there, so that a program waiting in the BIOS lets a request in.
pc::HandlerEnd KeyboardServices(pc::Regs& regs) {
  uint8_t function = regs.ah();
  if (function == 0x00 || function == 0x10) {
    while (true) {
      pc::EnableInterrupts();
      {  // a scope of its own: the two register blocks share their place on the stack
        pc::Regs idle;
        pc::intr(0x28, idle);
      }
      pc::Regs status;
      status.SetAh(static_cast<uint8_t>(function + 1));
      CallBracketed(kKeyboardServices, status);
      if (!status.Zero()) break;
      pc::idle();
    }
  }
  return Bracketed(kKeyboardServices, regs, pc::kReturnFromInterrupt);
}

// Interrupt 21h: notes whether DOS is only inside a console call, where a pop-up is
// safe. Function 00h ends a program as 4Ch does (with return code 0).
pc::HandlerEnd DosServices(pc::Regs& regs) {
  uint8_t function = regs.ah();
  if (function >= 0x01 && function <= 0x0C) {
    dosConsoleCall.Set(kInConsoleCall);
    pc::EnableInterrupts();
    pc::CallHandler(PreviousHandler(kDos).Get(), regs);
    dosConsoleCall.Set(0);
    return pc::kReturnFromInterrupt;
  }
  dosConsoleCall.Set(0);
  if (function == 0x00) regs.ax = 0x4C00;
  return PassOn(kDos);
}

constexpr pc::Handler kHandlers[kHookedVectors] = {
    TimerTick,
    HotKeyDetection,
    BusyBracket<kVideo>,
    BusyBracket<kDisk>,
    BusyBracket<kSerial>,
    KeyboardServices,
    BusyBracket<kPrinter>,
    DosServices,
    AbsoluteDiskBracket<kAbsoluteDiskRead>,
    AbsoluteDiskBracket<kAbsoluteDiskWrite>,
    DosIdle,
};

}  // namespace

pc::Handler HandlerOf(HookedVector vector) { return kHandlers[vector]; }

}  // namespace chooser
