#include "console/keyboard.h"

#include "pc/bios.h"
#include "pc/dos.h"
#include "pc/pc.h"

namespace console {
namespace {

constexpr uint8_t kNumLock = 0x20, kCapsLock = 0x40;

int16_t LockState(uint8_t bit) { return (pc::PeekByte({0x40, 0x17}) & bit) ? -1 : 0; }

}  // namespace

KeyCode ReadKeyThroughDos() {
  int16_t character = dos::ReadConsoleCharacter();
  if (character < 0) return key::kNone;
  // An extended key comes as a zero and then its scan code.
  if (character == 0) return static_cast<KeyCode>(-dos::ReadConsoleCharacter());
  return character;
}

KeyCode ReadKeyThroughBios() {
  if (!bios::KeyWaiting()) return key::kNone;
  bios::Key pressed = bios::ReadKey();
  if (pressed.character == 0) return static_cast<KeyCode>(-pressed.scanCode);
  return pressed.character;
}

int16_t CapsLockState() { return LockState(kCapsLock); }

int16_t NumLockState() { return LockState(kNumLock); }

}  // namespace console
