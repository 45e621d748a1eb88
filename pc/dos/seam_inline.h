// The parts of the seam that are an instruction or two on a real PC, inline (pc/pc.h
// includes this in the DOS build): far memory, the program's own data, the ports, the
// interrupt flag, the near call of a routine and the idle wait. Our code always runs
// with DS the program's own segment (the start and the handler entry see to it), so the
// program's data is DS at a fixed offset; another segment is reached through FS.
#pragma once

#include <cstdint>

#include "pc/dos/own_segment.h"
#include "pc/pc.h"

namespace pc {

// The handlers' and other copies' block, in the prefix, which DS addresses as the
// program's segment. Interrupt handlers change it under the code they interrupt, hence
// volatile.
inline FarPtr ProgramData() { return {OwnSegment(), kProgramDataOffset}; }

namespace program_data {

inline volatile uint8_t& Byte(uint16_t offset) {
  return *reinterpret_cast<volatile uint8_t*>(uintptr_t{kProgramDataOffset} + offset);
}
// A word of the block, which is bytes: the compiler must not assume the two apart.
typedef volatile uint16_t __attribute__((may_alias)) Word;

}  // namespace program_data

inline uint8_t PeekDataByte(uint16_t offset) { return program_data::Byte(offset); }
inline uint16_t PeekDataWord(uint16_t offset) {
  return *reinterpret_cast<program_data::Word*>(&program_data::Byte(offset));
}
inline void PokeDataByte(uint16_t offset, uint8_t value) { program_data::Byte(offset) = value; }
inline void PokeDataWord(uint16_t offset, uint16_t value) {
  *reinterpret_cast<program_data::Word*>(&program_data::Byte(offset)) = value;
}

namespace far_memory {

// The byte at an offset as the memory operand of an FS-relative instruction, so that
// the compiler writes a constant offset as the instruction's displacement.
inline volatile uint8_t& At(uint16_t offset) { return *reinterpret_cast<volatile uint8_t*>(uintptr_t{offset}); }

}  // namespace far_memory

inline uint8_t PeekByte(FarPtr at) {
  uint8_t value;
  asm volatile("movw %w1, %%fs\n\tmovb %%fs:%2, %0"
               : "=q"(value)
               : "r"(at.segment), "m"(far_memory::At(at.offset))
               : "memory");
  return value;
}

inline uint16_t PeekWord(FarPtr at) {
  uint16_t value;
  asm volatile("movw %w1, %%fs\n\tmovw %%fs:%2, %0"
               : "=r"(value)
               : "r"(at.segment), "m"(far_memory::At(at.offset))
               : "memory");
  return value;
}

inline void PokeByte(FarPtr at, uint8_t value) {
  asm volatile("movw %w0, %%fs\n\tmovb %1, %%fs:%2"
               :
               : "r"(at.segment), "qi"(value), "m"(far_memory::At(at.offset))
               : "memory");
}

inline void PokeWord(FarPtr at, uint16_t value) {
  asm volatile("movw %w0, %%fs\n\tmovw %1, %%fs:%2"
               :
               : "r"(at.segment), "ri"(value), "m"(far_memory::At(at.offset))
               : "memory");
}

inline uint8_t InPort(uint16_t port) {
  uint8_t value;
  asm volatile("inb %1, %0" : "=a"(value) : "Nd"(port));
  return value;
}

inline void OutPort(uint16_t port, uint8_t value) { asm volatile("outb %0, %1" : : "a"(value), "Nd"(port)); }

inline void DisableInterrupts() { asm volatile("cli" : : : "memory"); }
inline void EnableInterrupts() { asm volatile("sti" : : : "memory"); }

// A routine's address is its offset in the program's one segment.
inline uint16_t RoutineAddress(Routine routine) { return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(routine)); }
inline void CallRoutine(uint16_t routine) { reinterpret_cast<Routine>(uintptr_t{routine})(); }

// A real PC goes on by itself: there is nothing to wait for.
inline void idle() {}

// start.S has made sure of the PC before any C++ runs.
inline void StartUp() {}

}  // namespace pc
