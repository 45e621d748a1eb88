// The seam on a real PC in real mode, as a .COM program: code, data and stack share
// one segment (the tiny model), so the program's own memory is always DS:offset.
#include "pc/pc.h"

#include "pc/dos/own_segment.h"

namespace pc {
namespace {

// The handlers' and other copies' block: at the same offset in every copy, as every
// copy is the same program file.
uint8_t programData[kProgramDataSize];

}  // namespace

extern "C" char __stack_top[], __resident_end[], __image_end[];

uint8_t PeekByte(FarPtr at) {
  uint8_t value;
  asm volatile("movw %w1, %%fs\n\tmovb %%fs:(%2), %0" : "=q"(value) : "r"(at.segment), "r"(uint32_t{at.offset}) : "memory");
  return value;
}

uint16_t PeekWord(FarPtr at) {
  uint16_t value;
  asm volatile("movw %w1, %%fs\n\tmovw %%fs:(%2), %0" : "=r"(value) : "r"(at.segment), "r"(uint32_t{at.offset}) : "memory");
  return value;
}

void PokeByte(FarPtr at, uint8_t value) {
  asm volatile("movw %w0, %%fs\n\tmovb %1, %%fs:(%2)" : : "r"(at.segment), "q"(value), "r"(uint32_t{at.offset}) : "memory");
}

void PokeWord(FarPtr at, uint16_t value) {
  asm volatile("movw %w0, %%fs\n\tmovw %1, %%fs:(%2)" : : "r"(at.segment), "r"(value), "r"(uint32_t{at.offset}) : "memory");
}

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

uint8_t InPort(uint16_t port) {
  uint8_t value;
  asm volatile("inb %1, %0" : "=a"(value) : "Nd"(port));
  return value;
}

void OutPort(uint16_t port, uint8_t value) { asm volatile("outb %0, %1" : : "a"(value), "Nd"(port)); }

void DisableInterrupts() { asm volatile("cli" : : : "memory"); }
void EnableInterrupts() { asm volatile("sti" : : : "memory"); }

FarPtr StackPointer() {
  uint16_t segment, offset;
  asm volatile("movw %%ss, %0\n\tmovw %%sp, %1" : "=r"(segment), "=r"(offset));
  return {segment, offset};
}

FarPtr ProgramData() { return {OwnSegment(), static_cast<uint16_t>(reinterpret_cast<uintptr_t>(programData))}; }

// The linker script places the stack at the end of the part that stays resident, and
// a resident program's installing code and data after it.
uint16_t ImageParagraphs() { return static_cast<uint16_t>((reinterpret_cast<uintptr_t>(__resident_end) + 15) / 16); }

uint16_t LoadedParagraphs() { return static_cast<uint16_t>((reinterpret_cast<uintptr_t>(__image_end) + 15) / 16); }

void idle() {}

}  // namespace pc
