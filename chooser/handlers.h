// The kernel's decisions in its interrupts, which its primitives (hooks.cpp) run once
// the service they surround has returned.
#pragma once

#include "pc/pc.h"

namespace chooser {

// Interrupt 09h, after the BIOS stored a key: an F10 without shift keys is taken out of
// the buffer again and sets a request, unless a pop-up runs, whose key it then was.
// The kernel never reads port 60h: the keyboard controller takes the next code from the
// keyboard as soon as its port is read, so a code looked at there would be one the BIOS
// never saw whenever the next had already come.
pc::HandlerEnd HotKeyDetection(pc::Regs& regs);

// Interrupt 08h, after the BIOS counted the tick, with a request waiting: the pop-up
// starts on the first tick on which no bracketed BIOS service runs, no other device's
// interrupt is in service and DOS lets a resident program in; each tick on which only
// DOS is busy uses up one tick of the request's time. During a pop-up the request is
// dropped.
pc::HandlerEnd TimerTick(pc::Regs& regs);

// Interrupt 28h, after the handler before the kernel's, with a request waiting: DOS
// waits for console input, so the pop-up may start, unless DOS is inside its critical
// error handler.
pc::HandlerEnd DosIdle(pc::Regs& regs);

// Asked by the keyboard services' wait before it raises interrupt 28h: only where DOS
// would let a resident program in (the zero flag clear for yes), so that no resident
// program is called in where DOS itself never calls one.
pc::HandlerEnd IdleAllowed(pc::Regs& regs);

}  // namespace chooser
