// FREEMEM.COM: writes the largest block of memory that DOS can lend, in bytes, once the
// program has given back what it does not use (48h with BX = FFFFh answers with the
// largest block). The same on every DOS, so that a test sees whether a resident
// program gave back all it took, and a benchmark how much it keeps. "FREEMEM /U" tells
// the largest block of upper memory, which it links for the question (58h), and 0
// where DOS has none.
#include <array>

#include "pc/dos.h"

namespace {

void SetStrategy(uint16_t strategy) {
  pc::Regs regs;
  regs.ax = 0x5801;
  regs.bx = strategy;
  pc::intr(0x21, regs);
}

}  // namespace

extern "C" void pc_dos_program() {
  dos::ShrinkToImage();
  std::array<uint8_t, 127> tail;
  bool upper = dos::CommandTail(tail) > 0;
  dos::Result linked = dos::UpperMemoryLink();
  if (upper && !linked.Ok()) return dos::WriteStdout("Largest free block: 0 bytes\r\n"), void();
  pc::Regs strategy;
  strategy.ax = 0x5800;
  pc::intr(0x21, strategy);
  if (upper) {
    dos::LinkUpperMemory(true);
    SetStrategy(0x40);  // upper memory alone
  }
  pc::Regs regs;
  regs.ax = 0x4800;
  regs.bx = 0xFFFF;
  pc::intr(0x21, regs);
  if (upper) {
    SetStrategy(strategy.ax);
    dos::LinkUpperMemory(linked.value != 0);
  }
  uint32_t bytes = static_cast<uint32_t>(regs.bx) * 16;
  std::array<char, 10> digits;
  size_t first = digits.size();
  do {
    digits[--first] = static_cast<char>('0' + bytes % 10);
    bytes /= 10;
  } while (bytes != 0);
  dos::WriteStdout("Largest free block: ");
  dos::WriteStdout({digits.data() + first, digits.size() - first});
  dos::WriteStdout(" bytes\r\n");
}
