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

  // This copy's, in its own data.
  T Get() const;
  void Set(T value) const;
  // Another copy's, whose data is in `segment`.
  T GetIn(uint16_t segment) const;
  void SetIn(uint16_t segment, T value) const;

 private:
  uint16_t offset_;
};

template <>
inline uint8_t FarVariable<uint8_t>::Get() const {
  return pc::PeekDataByte(offset_);
}
template <>
inline void FarVariable<uint8_t>::Set(uint8_t value) const {
  pc::PokeDataByte(offset_, value);
}
template <>
inline uint8_t FarVariable<uint8_t>::GetIn(uint16_t segment) const {
  return pc::PeekByte(In(segment));
}
template <>
inline void FarVariable<uint8_t>::SetIn(uint16_t segment, uint8_t value) const {
  pc::PokeByte(In(segment), value);
}

template <>
inline uint16_t FarVariable<uint16_t>::Get() const {
  return pc::PeekDataWord(offset_);
}
template <>
inline void FarVariable<uint16_t>::Set(uint16_t value) const {
  pc::PokeDataWord(offset_, value);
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
inline pc::FarPtr FarVariable<pc::FarPtr>::Get() const {
  return {pc::PeekDataWord(static_cast<uint16_t>(offset_ + 2)), pc::PeekDataWord(offset_)};
}
template <>
inline void FarVariable<pc::FarPtr>::Set(pc::FarPtr value) const {
  pc::PokeDataWord(offset_, value.offset);
  pc::PokeDataWord(static_cast<uint16_t>(offset_ + 2), value.segment);
}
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
