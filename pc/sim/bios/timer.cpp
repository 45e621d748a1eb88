// Interrupt 08h counts the timer ticks at 0040:006C and rolls over at midnight;
// interrupt 1Ah reads and sets that count.
#include "pc/sim/bios/data_area.h"
#include "pc/sim/bios/bios.h"
#include "pc/sim/machine/machine.h"

namespace sim {
namespace {

void Tick(Machine& machine) {
  Memory& mem = machine.memory();
  uint32_t ticks = mem.Dword(bda::At(bda::kTickCount)) + 1;
  if (ticks >= bda::kTicksPerDay) {
    ticks = 0;
    mem.SetByte(bda::At(bda::kMidnight), 1);
  }
  mem.SetDword(bda::At(bda::kTickCount), ticks);
  pc::Regs user;
  machine.Interrupt(0x1C, user);
  machine.Out(0x20, 0x20);
}

void TimeOfDay(Machine& machine, pc::Regs& r) {
  Memory& mem = machine.memory();
  switch (r.ah()) {
    case 0x00: {
      uint32_t ticks = mem.Dword(bda::At(bda::kTickCount));
      r.cx = static_cast<uint16_t>(ticks >> 16);
      r.dx = static_cast<uint16_t>(ticks);
      r.SetAl(mem.Byte(bda::At(bda::kMidnight)));
      mem.SetByte(bda::At(bda::kMidnight), 0);
      break;
    }
    case 0x01:
      mem.SetDword(bda::At(bda::kTickCount), static_cast<uint32_t>(r.cx) << 16 | r.dx);
      mem.SetByte(bda::At(bda::kMidnight), 0);
      break;
    default: Unsupported(r);
  }
}

}  // namespace

void InstallTimerBios(Machine& machine) {
  machine.SetVector(0x08, machine.PlaceService(kBiosSegment, [&machine](pc::Regs&) { Tick(machine); }));
  machine.SetVector(0x1A, machine.PlaceService(kBiosSegment, [&machine](pc::Regs& r) { TimeOfDay(machine, r); }));
}

}  // namespace sim
