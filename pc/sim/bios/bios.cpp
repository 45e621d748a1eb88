#include "pc/sim/bios/bios.h"

#include "pc/sim/machine/machine.h"

namespace sim {

void InstallBiosServices(Machine& machine) {
  InstallTimerBios(machine);
  InstallKeyboardBios(machine);
  InstallVideoBios(machine);
  InstallSystemBios(machine);
}

void Unsupported(pc::Regs& regs) {
  regs.SetAh(0x86);
  regs.SetCarry(true);
}

void Beep(Machine& machine, BeepSound sound) {
  machine.Out(0x43, 0xB6);
  machine.Out(0x42, static_cast<uint8_t>(sound.divisor));
  machine.Out(0x42, static_cast<uint8_t>(sound.divisor >> 8));
  uint8_t portB = machine.In(0x61);
  machine.Out(0x61, static_cast<uint8_t>(portB | 3));
  bool wasEnabled = machine.InterruptsEnabled();
  machine.EnableInterrupts();
  machine.WaitUntil(machine.Now() + uint64_t{kTimerClockHz} * sound.sixtyFourths / 64);
  if (!wasEnabled) machine.DisableInterrupts();
  machine.Out(0x61, static_cast<uint8_t>(portB & ~3));
}

}  // namespace sim
