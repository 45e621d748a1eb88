// The resident kernel: it hooks the interrupts, watches the keyboard for the hot key,
// keeps track of whether DOS or the BIOS is busy, and starts the chooser routine only
// at a moment when that is safe, on the program's own stack and as the current DOS
// process; afterwards the interrupted program goes on as if nothing had happened.
#pragma once

#include <cstdint>

#include "chooser/resident_control.h"
#include "pc/pc.h"

namespace chooser {

// The hot key: scan code in the low byte, the shift keys that must be down (Right
// Shift, Left Shift, Ctrl, Alt in the BIOS's bits) in the high byte. F10 alone.
inline constexpr uint16_t kHotKey = 0x0044;

// Program start: records the program's prefix and the DOS version, gives DOS back the
// memory beyond the program's image, and sets the kernel's state as at a start
// (nothing hooked, no request).
void StartKernel();

// What the kernel puts in each hooked vector (the same offset in every copy), and the
// order in which they are hooked: the keyboard last, so that the hot key takes effect
// only when every other handler is in place.
pc::FarPtr HookAddress(HookedVector vector);
inline constexpr HookedVector kHookingOrder[kHookedVectors] = {
    kTimer,   kVideo,           kDisk,             kSerial,  kKeyboardServices, kPrinter,
    kDos,     kAbsoluteDiskRead, kAbsoluteDiskWrite, kDosIdle, kKeyboard};
// What the kernel puts in the vectors of Ctrl+Break, Ctrl-C and critical errors while a
// pop-up runs.
pc::FarPtr BreakHandlerAddress(BreakVector vector);

// Prepares ResidentControl and hooks the eleven interrupts, with `routine` as what
// a pop-up runs. Does nothing (false) when this copy has already hooked DOS.
bool InstallHooks(uint16_t hotKey, pc::Routine routine);

// Inverts the first two bytes of a banner text in memory: the mark of a resident copy,
// put on and taken off.
void InvertMark(pc::FarPtr bannerText);

// Marks the copy as resident (the first two bytes of `bannerText` inverted), allows
// pop-ups from now on, and ends the run keeping the program's image in memory.
[[noreturn]] void StayResident(pc::FarPtr bannerText);

// Whether DOS would let a resident program in now: its critical-error flag clear, and
// DOS not busy, or busy only in one console call.
bool DosLetsUsIn();

// Entered from the timer's and the idle interrupt's handlers, on the program's own
// stack, once a request meets a safe moment: runs the pop-up's routine as this copy's
// process, gives back the interrupted program's process and disk transfer address, and
// comes back.
void PopUp();

}  // namespace chooser
