// The seam on a real PC in real mode, as a .COM program: code, data and stack share
// one segment (the tiny model), so the program's own memory is always DS:offset.
#include "pc/pc.h"

namespace pc {

extern "C" char __stack_top[], __resident_end[], __image_end[];

void ReadFar(FarPtr from, std::span<uint8_t> to) {
  uint32_t source = from.offset, target = reinterpret_cast<uintptr_t>(to.data()), count = to.size();
  asm volatile("pushw %%ds\n\tmovw %w3, %%ds\n\trep movsb\n\tpopw %%ds"
               : "+S"(source), "+D"(target), "+c"(count)
               : "r"(from.segment)
               : "memory");
}

void WriteFar(FarPtr to, std::span<const uint8_t> from) {
  uint32_t source = reinterpret_cast<uintptr_t>(from.data()), target = to.offset, count = from.size();
  asm volatile("pushw %%es\n\tmovw %w3, %%es\n\trep movsb\n\tpopw %%es"
               : "+S"(source), "+D"(target), "+c"(count)
               : "r"(to.segment)
               : "memory");
}

void CopyFar(FarPtr from, FarPtr to, uint16_t bytes) {
  uint32_t source = from.offset, target = to.offset, count = bytes;
  asm volatile("pushw %%ds\n\tpushw %%es\n\tmovw %w3, %%ds\n\tmovw %w4, %%es\n\trep movsb\n\tpopw %%es\n\tpopw %%ds"
               : "+S"(source), "+D"(target), "+c"(count)
               : "r"(from.segment), "r"(to.segment)
               : "memory");
}

FarPtr StackPointer() {
  uint16_t segment, offset;
  asm volatile("movw %%ss, %0\n\tmovw %%sp, %1" : "=r"(segment), "=r"(offset));
  return {segment, offset};
}

// The linker script places the stack at the end of the part that stays resident, and
// a resident program's installing code and data after it.
uint16_t ImageParagraphs() { return static_cast<uint16_t>((reinterpret_cast<uintptr_t>(__resident_end) + 15) / 16); }

uint16_t LoadedParagraphs() { return static_cast<uint16_t>((reinterpret_cast<uintptr_t>(__image_end) + 15) / 16); }

}  // namespace pc
