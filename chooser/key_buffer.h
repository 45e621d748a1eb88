// The BIOS keyboard buffer at 0040:001E as the chooser uses it: sixteen words of
// character and scan code, one always free, read at the head (0040:001A) and filled at
// the tail (0040:001C). The hot key is taken out of it, the keys that wait for the host
// are kept across a pop-up, and the chosen keys are typed into it for the host.
#pragma once

#include <array>
#include <cstdint>

namespace chooser {

inline constexpr uint16_t kKeyBufferStart = 0x1E, kKeyBufferEnd = 0x3E;
inline constexpr uint16_t kKeyBufferHead = 0x1A, kKeyBufferTail = 0x1C;

// The place in the buffer after `at`, as the BIOS moves its head and tail, and the
// place before it.
constexpr uint16_t NextInKeyBuffer(uint16_t at) {
  return at + 2 == kKeyBufferEnd ? kKeyBufferStart : static_cast<uint16_t>(at + 2);
}
constexpr uint16_t PreviousInKeyBuffer(uint16_t at) {
  return at == kKeyBufferStart ? static_cast<uint16_t>(kKeyBufferEnd - 2) : static_cast<uint16_t>(at - 2);
}

// Keys as the BIOS keeps them (scan code high, character low), as many as the buffer
// holds; those appended beyond are dropped, as the BIOS drops keys when it is full.
class KeyWords {
 public:
  static constexpr uint8_t kCapacity = 15;

  void Append(uint16_t word) {
    if (count_ < kCapacity) words_[count_++] = word;
  }
  uint8_t count() const { return count_; }
  uint16_t operator[](uint8_t i) const { return words_[i]; }

 private:
  std::array<uint16_t, kCapacity> words_{};
  uint8_t count_ = 0;
};

// The keys that wait in the buffer, taken out of it: it is empty afterwards.
KeyWords TakeWaitingKeys();

// Replaces whatever waits in the buffer by `keys`.
void TypeKeys(const KeyWords& keys);

}  // namespace chooser
