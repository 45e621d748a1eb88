// The program's own segment in the tiny model: its code, data and stack, and its
// prefix at offset 0. In a handler it is the segment of the copy that placed it.
#pragma once

#include <cstdint>

namespace pc {

inline uint16_t OwnSegment() {
  uint16_t segment;
  asm volatile("movw %%cs, %0" : "=r"(segment));
  return segment;
}

}  // namespace pc
