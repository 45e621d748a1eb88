// A 16-bit checksum of a text, by which a program notices that a text of its own was
// patched in its program file.
#pragma once

#include <cstddef>
#include <cstdint>

namespace console {

template <typename Byte>
constexpr uint16_t Checksum(Byte* text, size_t size) {
  uint16_t sum = 0;
  for (size_t i = 0; i < size; ++i) sum = static_cast<uint16_t>((sum << 3 | sum >> 13) ^ static_cast<uint8_t>(text[i]));
  return sum;
}

}  // namespace console
