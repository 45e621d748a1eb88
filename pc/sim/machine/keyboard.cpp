#include "pc/sim/machine/keyboard.h"

namespace sim {

void KeyboardController::Send(Key key, uint8_t breakBit) {
  auto code = static_cast<uint16_t>(key);
  if (code >> 8) queue_.push_back(static_cast<uint8_t>(code >> 8));
  queue_.push_back(static_cast<uint8_t>((code & 0x7F) | breakBit));
}

bool KeyboardController::Pump() {
  if (outputFull_ || !enabled_ || queue_.empty()) return false;
  data_ = queue_.front();
  queue_.pop_front();
  outputFull_ = true;
  return true;
}

uint8_t KeyboardController::ReadData() {
  outputFull_ = false;
  return data_;
}

void KeyboardController::Command(uint8_t command) {
  if (command == kDisableKeyboard) enabled_ = false;
  if (command == kEnableKeyboard) enabled_ = true;
}

}  // namespace sim
