// The simulated PC's 1 MiB of memory with real-mode addressing.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "pc/pc.h"

namespace sim {

class Memory {
 public:
  static constexpr uint32_t kSize = 1u << 20;

  // segment × 16 + offset, wrapping at 1 MiB as an 8086 does.
  static constexpr uint32_t Linear(pc::FarPtr at) { return (at.segment * 16u + at.offset) & (kSize - 1); }

  uint8_t Byte(pc::FarPtr at) const { return bytes_[Linear(at)]; }
  void SetByte(pc::FarPtr at, uint8_t value) {
    uint32_t linear = Linear(at);
    bytes_[linear] = value;
    if (watch_ && linear >= watchFrom_ && linear < watchTo_) watch_(linear, value);
  }
  // A word never leaves its segment: its second byte at offset FFFFh + 1 is offset 0.
  uint16_t Word(pc::FarPtr at) const { return static_cast<uint16_t>(Byte(at) | Byte(at.Plus(1)) << 8); }
  void SetWord(pc::FarPtr at, uint16_t value) {
    SetByte(at, static_cast<uint8_t>(value));
    SetByte(at.Plus(1), static_cast<uint8_t>(value >> 8));
  }
  uint32_t Dword(pc::FarPtr at) const { return Word(at) | static_cast<uint32_t>(Word(at.Plus(2))) << 16; }
  void SetDword(pc::FarPtr at, uint32_t value) {
    SetWord(at, static_cast<uint16_t>(value));
    SetWord(at.Plus(2), static_cast<uint16_t>(value >> 16));
  }

  // Calls `watch` with each byte written into [from, to): how a test sees the steps of
  // a drawing that later steps cover up. One watch at a time; an empty one ends it.
  using WriteWatch = std::function<void(uint32_t linear, uint8_t value)>;
  void Watch(uint32_t from, uint32_t to, WriteWatch watch) {
    watchFrom_ = from;
    watchTo_ = to;
    watch_ = std::move(watch);
  }

 private:
  std::vector<uint8_t> bytes_ = std::vector<uint8_t>(kSize);
  WriteWatch watch_;
  uint32_t watchFrom_ = 0, watchTo_ = 0;
};

}  // namespace sim
