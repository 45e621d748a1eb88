// The services that a resident program's handlers call while they pop up, inline in the
// DOS build (pc/dos.h and pc/bios.h include this): each is an INT instruction with its
// registers, where the C++ form (pc/resident_services.cpp) builds a whole register block
// and calls through intr, many times the bytes in memory the program keeps. The
// interrupt goes through the vector as intr's call does, so whatever hooks it sees the
// call the same. The services keep every register but those they answer in; DS and ES
// are the program's segment around them, as the compiled code expects.
#pragma once

#include <cstdint>

#include "pc/bios.h"
#include "pc/dos.h"
#include "pc/pc.h"

namespace dos {

inline uint16_t GetProcess() {
  uint16_t ax = 0x5100, psp;
  asm volatile("int $0x21" : "+a"(ax), "=b"(psp) : : "memory");
  return psp;
}

inline void SetProcess(uint16_t psp) {
  uint16_t ax = 0x5000;
  asm volatile("int $0x21" : "+a"(ax) : "b"(psp) : "memory");
}

inline pc::FarPtr GetDiskTransferAddress() {
  uint16_t ax = 0x2F00, segment, offset;
  asm volatile("pushw %%es\n\tint $0x21\n\tmovw %%es, %1\n\tpopw %%es"
               : "+a"(ax), "=r"(segment), "=b"(offset)
               :
               : "memory");
  return {segment, offset};
}

inline void SetDiskTransferAddress(pc::FarPtr at) {
  uint16_t ax = 0x1A00;
  asm volatile("pushw %%ds\n\tmovw %1, %%ds\n\tint $0x21\n\tpopw %%ds"
               : "+a"(ax)
               : "r"(at.segment), "d"(at.offset)
               : "memory");
}

inline Date GetDate() {
  uint16_t ax = 0x2A00, cx, dx;
  asm volatile("int $0x21" : "+a"(ax), "=c"(cx), "=d"(dx) : : "memory");
  return {cx, static_cast<uint8_t>(dx >> 8), static_cast<uint8_t>(dx), static_cast<uint8_t>(ax)};
}

}  // namespace dos

namespace bios {

inline bool KeyWaiting() {
  uint16_t ax = 0x0100;
  bool none;
  asm volatile("int $0x16" : "+a"(ax), "=@ccz"(none) : : "memory");
  return !none;
}

inline Key ReadKey() {
  uint16_t ax = 0x0000;
  asm volatile("int $0x16" : "+a"(ax) : : "memory");
  return {static_cast<uint8_t>(ax), static_cast<uint8_t>(ax >> 8)};
}

}  // namespace bios
