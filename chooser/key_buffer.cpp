#include "chooser/key_buffer.h"

#include "pc/pc.h"

namespace chooser {
namespace {

constexpr uint16_t kBiosData = 0x40;

uint16_t BiosWord(uint16_t offset) { return pc::PeekWord({kBiosData, offset}); }
void SetBiosWord(uint16_t offset, uint16_t value) { pc::PokeWord({kBiosData, offset}, value); }

}  // namespace

KeyWords TakeWaitingKeys() {
  KeyWords keys;
  pc::DisableInterrupts();
  uint16_t tail = BiosWord(kKeyBufferTail);
  for (uint16_t at = BiosWord(kKeyBufferHead); at != tail; at = NextInKeyBuffer(at)) keys.Append(BiosWord(at));
  SetBiosWord(kKeyBufferHead, tail);
  pc::EnableInterrupts();
  return keys;
}

void TypeKeys(const KeyWords& keys) {
  pc::DisableInterrupts();
  uint16_t tail = kKeyBufferStart;
  for (uint8_t i = 0; i < keys.count(); ++i, tail = NextInKeyBuffer(tail)) SetBiosWord(tail, keys[i]);
  SetBiosWord(kKeyBufferHead, kKeyBufferStart);
  SetBiosWord(kKeyBufferTail, tail);
  pc::EnableInterrupts();
}

}  // namespace chooser
