// FREEMEM.COM: writes the largest block of memory that DOS can lend, in bytes, once the
// program has given back what it does not use (48h with BX = FFFFh answers with the
// largest block). The same on every DOS, so that a test sees whether a resident
// program gave back all it took, and a benchmark how much it keeps.
#include <array>

#include "pc/dos.h"

extern "C" void pc_dos_program() {
  dos::ShrinkToImage();
  pc::Regs regs;
  regs.ax = 0x4800;
  regs.bx = 0xFFFF;
  pc::intr(0x21, regs);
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
