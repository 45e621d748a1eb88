// The simulated ROM BIOS: its interrupt handlers, placed in segment F000h and hooked
// into the vector table at power-on.
#pragma once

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

// The BIOS beep: 896 Hz through the speaker for 31/64 of a second.
void Beep(Machine& machine);

}  // namespace sim
