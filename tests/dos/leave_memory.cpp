// LEAVEMEM.COM: "LEAVEMEM BYTES PROGRAM.COM [ARGUMENTS]" runs a program with a largest
// free block of BYTES (rounded down to whole paragraphs), as on a board machine whose
// other programs have taken the rest: meanwhile it keeps the rest of the largest block
// itself. It ends with the program's exit code, or with 255 and a line saying why when
// it cannot make that much free or start the program.
#include <array>
#include <string_view>

#include "pc/dos.h"

namespace {

std::string_view NextWord(std::string_view& rest) {
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  std::string_view word = rest.substr(0, rest.find(' '));
  rest.remove_prefix(word.size());
  return word;
}

uint16_t LargestBlock() {
  pc::Regs regs;
  regs.ax = 0x4800;
  regs.bx = 0xFFFF;
  pc::intr(0x21, regs);
  return regs.bx;
}

[[noreturn]] void Fail(std::string_view why) {
  dos::WriteStdout("LEAVEMEM: ");
  dos::WriteStdout(why);
  dos::WriteStdout("\r\n");
  dos::Exit(255);
}

}  // namespace

extern "C" void pc_dos_program() {
  dos::ShrinkToImage();
  std::array<uint8_t, 127> tail;
  std::string_view rest(reinterpret_cast<const char*>(tail.data()), dos::CommandTail(tail));
  uint32_t bytes = 0;
  for (char digit : NextWord(rest)) bytes = bytes * 10 + static_cast<uint32_t>(digit - '0');
  std::string_view program = NextWord(rest);
  auto wanted = static_cast<uint16_t>(bytes / 16);
  uint16_t largest = LargestBlock();
  // The block kept takes a control block of its own from the rest.
  if (program.empty() || wanted + 1 > largest) Fail("not that much memory free, or no program");
  if (wanted + 1 < largest && !dos::AllocateMemory(static_cast<uint16_t>(largest - wanted - 1)).Ok()) {
    Fail("the rest cannot be kept");
  }
  if (LargestBlock() != wanted) Fail("the free memory lies in more than one block");
  dos::Result ran = dos::Exec(program, rest);
  if (!ran.Ok()) Fail("DOS did not start the program");
  dos::Exit(static_cast<uint8_t>(ran.value));
}
