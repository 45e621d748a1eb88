// A variable that the chooser keeps in its own data (pc::ProgramData()) at a fixed
// offset instead of in a C++ variable: its interrupt handlers reach it there, and a
// later run of the program reads a resident copy's at the same offset in that copy's
// segment.
#pragma once

#include <cstdint>

#include "pc/pc.h"

namespace chooser {

template <typename T>
class FarVariable {
 public:
  constexpr explicit FarVariable(uint16_t offset) : offset_(offset) {}

  // Where the variable lies in the copy of the program whose data is in `segment`.
  pc::FarPtr In(uint16_t segment) const { return {segment, static_cast<uint16_t>(pc::ProgramData().offset + offset_)}; }
  pc::FarPtr Here() const { return In(pc::ProgramData().segment); }

  T Get() const { return GetIn(pc::ProgramData().segment); }
  void Set(T value) const { SetIn(pc::ProgramData().segment, value); }
  T GetIn(uint16_t segment) const;
  void SetIn(uint16_t segment, T value) const;

 private:
  uint16_t offset_;
};

template <>
inline uint8_t FarVariable<uint8_t>::GetIn(uint16_t segment) const {
  return pc::PeekByte(In(segment));
}
template <>
inline void FarVariable<uint8_t>::SetIn(uint16_t segment, uint8_t value) const {
  pc::PokeByte(In(segment), value);
}

template <>
inline uint16_t FarVariable<uint16_t>::GetIn(uint16_t segment) const {
  return pc::PeekWord(In(segment));
}
template <>
inline void FarVariable<uint16_t>::SetIn(uint16_t segment, uint16_t value) const {
  pc::PokeWord(In(segment), value);
}

// A far address as the processor keeps one: the offset, then the segment.
template <>
inline pc::FarPtr FarVariable<pc::FarPtr>::GetIn(uint16_t segment) const {
  pc::FarPtr at = In(segment);
  return {pc::PeekWord(at.Plus(2)), pc::PeekWord(at)};
}
template <>
inline void FarVariable<pc::FarPtr>::SetIn(uint16_t segment, pc::FarPtr value) const {
  pc::FarPtr at = In(segment);
  pc::PokeWord(at, value.offset);
  pc::PokeWord(at.Plus(2), value.segment);
}

}  // namespace chooser
