// The DOS services for memory blocks, processes and staying resident.
#include "pc/dos.h"
#include "pc/dos_call.h"

namespace dos {
namespace {

using pc::Regs;

Regs Dos(uint16_t ax) {
  Regs regs;
  regs.ax = ax;
  return regs;
}

}  // namespace

Result AllocateMemory(uint16_t paragraphs) {
  Regs regs = Dos(0x4800);
  regs.bx = paragraphs;
  return Call(regs);
}

Result AllocateMemoryAtTop(uint16_t paragraphs) {
  constexpr uint16_t kLastFit = 2;
  uint16_t strategy = AllocationStrategy();
  SetAllocationStrategy(kLastFit);
  Result block = AllocateMemory(paragraphs);
  SetAllocationStrategy(strategy);
  return block;
}

uint16_t AllocationStrategy() {
  Regs regs = Dos(0x5800);
  pc::intr(0x21, regs);
  return regs.ax;
}

void SetAllocationStrategy(uint16_t strategy) {
  Regs regs = Dos(0x5801);
  regs.bx = strategy;
  pc::intr(0x21, regs);
}

Result ShrinkToImage() {
  Regs regs = Dos(0x4A00);
  regs.es = CurrentPsp();
  regs.bx = pc::LoadedParagraphs();
  return Call(regs);
}

Result FreeMemory(uint16_t segment) {
  Regs regs = Dos(0x4900);
  regs.es = segment;
  return Call(regs);
}

Result UpperMemoryLink() {
  Regs regs = Dos(0x5802);
  Result linked = Call(regs);
  linked.value &= 0xFF;
  return linked;
}

void LinkUpperMemory(bool linked) {
  Regs regs = Dos(0x5803);
  regs.bx = linked ? 1 : 0;
  pc::intr(0x21, regs);
}

uint16_t FirstMemoryBlock() {
  Regs regs = Dos(0x5200);
  pc::intr(0x21, regs);
  return pc::PeekWord({regs.es, static_cast<uint16_t>(regs.bx - 2)});
}

pc::FarPtr InDosFlagAddress() {
  Regs regs = Dos(0x3400);
  pc::intr(0x21, regs);
  return {regs.es, regs.bx};
}

pc::FarPtr CriticalErrorFlagAddress(pc::FarPtr inDos) {
  Version version = GetVersion();
  if (version.major < 3) return inDos.Plus(1);
  if (version.major > 3 || version.minor >= 10) return inDos.Plus(static_cast<uint16_t>(-1));
  // DOS 3.00 keeps it first in its swappable data area.
  Regs regs = Dos(0x5D06);
  pc::intr(0x21, regs);
  return {regs.ds, regs.si};
}

void KeepResident(uint8_t code, uint16_t paragraphs) {
  Regs regs = Dos(static_cast<uint16_t>(0x3100 | code));
  regs.dx = paragraphs;
  pc::intr(0x21, regs);
  for (;;) {
  }
}

}  // namespace dos
