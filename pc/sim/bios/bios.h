// The simulated ROM BIOS: its interrupt handlers, placed in segment F000h and hooked
// into the vector table at power-on.
#pragma once

#include <cstdint>

#include "pc/pc.h"

namespace sim {

class Machine;

inline constexpr uint16_t kBiosSegment = 0xF000;

void InstallBiosServices(Machine& machine);

void InstallVideoBios(Machine& machine);     // 10h
void InstallKeyboardBios(Machine& machine);  // 09h, 16h
void InstallTimerBios(Machine& machine);     // 08h, 1Ah, 1Ch
void InstallSystemBios(Machine& machine);    // 11h, 12h, 13h, 14h, 15h, 17h

// The unsupported-function answer of the BIOS: carry set, AH = 86h.
void Unsupported(pc::Regs& regs);

// The BIOS's beeps: a divisor for timer channel 2 and a length in 64ths of a second.
struct BeepSound {
  uint16_t divisor;
  uint32_t sixtyFourths;
};
inline constexpr BeepSound kBell{1331, 31};        // 896 Hz, the teletype's bell
inline constexpr BeepSound kBufferFull{678, 4};    // 1760 Hz, a key that found no room
void Beep(Machine& machine, BeepSound sound);

}  // namespace sim
