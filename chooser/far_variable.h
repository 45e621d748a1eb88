// A variable that the chooser keeps in its own data (pc::ProgramData()) at a fixed
// offset instead of in a C++ variable: its interrupt handlers reach it there, and a
// later run of the program reads a resident copy's at the same offset in that copy's
// segment.
#pragma once

#include <cstdint>
#include <type_traits>

#include "pc/pc.h"

namespace chooser {

namespace far_place {

// Where a variable's bytes lie: in this copy's own data, or at a far address in any
// copy's. Both read and write bytes and words at a distance from the variable's start.
struct OwnData {
  uint16_t offset;
  uint16_t At(uint16_t i) const { return static_cast<uint16_t>(offset + i); }
  uint8_t Byte(uint16_t i) const { return pc::PeekDataByte(At(i)); }
  uint16_t Word(uint16_t i) const { return pc::PeekDataWord(At(i)); }
  void SetByte(uint16_t i, uint8_t value) const { pc::PokeDataByte(At(i), value); }
  void SetWord(uint16_t i, uint16_t value) const { pc::PokeDataWord(At(i), value); }
};

struct Far {
  pc::FarPtr at;
  uint8_t Byte(uint16_t i) const { return pc::PeekByte(at.Plus(i)); }
  uint16_t Word(uint16_t i) const { return pc::PeekWord(at.Plus(i)); }
  void SetByte(uint16_t i, uint8_t value) const { pc::PokeByte(at.Plus(i), value); }
  void SetWord(uint16_t i, uint16_t value) const { pc::PokeWord(at.Plus(i), value); }
};

// Bytes, words and far addresses, these kept as the processor keeps one: the offset,
// then the segment.
template <typename T, typename Place>
T Read(Place place) {
  if constexpr (std::is_same_v<T, uint8_t>) {
    return place.Byte(0);
  } else if constexpr (std::is_same_v<T, uint16_t>) {
    return place.Word(0);
  } else {
    return {place.Word(2), place.Word(0)};
  }
}

template <typename T, typename Place>
void Write(Place place, T value) {
  if constexpr (std::is_same_v<T, uint8_t>) {
    place.SetByte(0, value);
  } else if constexpr (std::is_same_v<T, uint16_t>) {
    place.SetWord(0, value);
  } else {
    place.SetWord(0, value.offset);
    place.SetWord(2, value.segment);
  }
}

}  // namespace far_place

template <typename T>
class FarVariable {
  static_assert(std::is_same_v<T, uint8_t> || std::is_same_v<T, uint16_t> || std::is_same_v<T, pc::FarPtr>);

 public:
  constexpr explicit FarVariable(uint16_t offset) : offset_(offset) {}

  // Where the variable lies in the copy of the program whose data is in `segment`.
  pc::FarPtr In(uint16_t segment) const { return {segment, static_cast<uint16_t>(pc::ProgramData().offset + offset_)}; }
  pc::FarPtr Here() const { return In(pc::ProgramData().segment); }

  // This copy's, in its own data.
  T Get() const { return far_place::Read<T>(far_place::OwnData{offset_}); }
  void Set(T value) const { far_place::Write(far_place::OwnData{offset_}, value); }
  // Another copy's, whose data is in `segment`.
  T GetIn(uint16_t segment) const { return far_place::Read<T>(far_place::Far{In(segment)}); }
  void SetIn(uint16_t segment, T value) const { far_place::Write(far_place::Far{In(segment)}, value); }

 private:
  uint16_t offset_;
};

}  // namespace chooser
