// The US keyboard layout: what the BIOS stores for a make code in each shift state
// (scan code in the high byte, character in the low byte, 0 for nothing), and which
// key types a given character.
#pragma once

#include <cstdint>
#include <optional>

#include "pc/sim/machine/keyboard.h"

namespace sim {

struct KeyTranslation {
  uint16_t normal = 0, shift = 0, ctrl = 0, alt = 0;
  bool letter = false;  // Caps Lock turns Shift round
  bool keypad = false;  // Num Lock turns Shift round
};

// The translation of a make code; grey keys (E0h prefix) are the cursor block and the
// keypad's Enter and slash, whose character is E0h where the keypad's is 00h.
KeyTranslation TranslationOf(uint8_t makeCode, bool grey);

// The key, and whether Shift is held, that types a character (codes 32 to 126, and
// Enter, Tab, Backspace and Esc).
std::optional<Keystroke> KeystrokeFor(char character);

}  // namespace sim
