// The keyboard and its controller: keys pressed and released become make and break scan
// codes, which the controller hands out one at a time through port 60h, raising IRQ 1
// for each. Like an 8042, it takes the next code from the keyboard as soon as the last
// one was read, whether or not that one's interrupt has ended, unless a command through
// port 64h has disabled the keyboard: so a code read twice in one interrupt, once by a
// handler that only wanted to look at it, is a code lost when the next one waited.
#pragma once

#include <cstdint>
#include <deque>

namespace sim {

// A key of the 101-key keyboard by its make code; the grey keys carry the E0h prefix
// in their high byte.
enum class Key : uint16_t {
  kEsc = 0x01,
  kBackspace = 0x0E,
  kTab = 0x0F,
  kEnter = 0x1C,
  kCtrl = 0x1D,
  kLeftShift = 0x2A,
  kRightShift = 0x36,
  kAlt = 0x38,
  kSpace = 0x39,
  kCapsLock = 0x3A,
  kF1 = 0x3B,
  kF2 = 0x3C,
  kF3 = 0x3D,
  kF4 = 0x3E,
  kF5 = 0x3F,
  kF6 = 0x40,
  kF7 = 0x41,
  kF8 = 0x42,
  kF9 = 0x43,
  kF10 = 0x44,
  kNumLock = 0x45,
  kScrollLock = 0x46,
  kPad7 = 0x47,
  kPad8 = 0x48,
  kPad9 = 0x49,
  kPadMinus = 0x4A,
  kPad4 = 0x4B,
  kPad5 = 0x4C,
  kPad6 = 0x4D,
  kPadPlus = 0x4E,
  kPad1 = 0x4F,
  kPad2 = 0x50,
  kPad3 = 0x51,
  kPad0 = 0x52,
  kPadDot = 0x53,
  kF11 = 0x57,
  kF12 = 0x58,
  kPadEnter = 0xE01C,
  kBreak = 0xE046,  // Pause with Ctrl held, which the keyboard sends as E0 46
  kRightCtrl = 0xE01D,
  kPadSlash = 0xE035,
  kRightAlt = 0xE038,
  kHome = 0xE047,
  kUp = 0xE048,
  kPgUp = 0xE049,
  kLeft = 0xE04B,
  kRight = 0xE04D,
  kEnd = 0xE04F,
  kDown = 0xE050,
  kPgDn = 0xE051,
  kIns = 0xE052,
  kDel = 0xE053,
};

// The key and Shift state that type a character on the US layout.
struct Keystroke {
  Key key = Key::kSpace;
  bool shift = false;
};

class KeyboardController {
 public:
  void Press(Key key) { Send(key, 0x00); }
  void Release(Key key) { Send(key, 0x80); }
  void Tap(Key key) {
    Press(key);
    Release(key);
  }

  // The controller's commands (port 64h) that an AT BIOS sends around its read of a
  // code, so that the keyboard waits meanwhile.
  static constexpr uint8_t kDisableKeyboard = 0xAD, kEnableKeyboard = 0xAE;

  // Latches the next scan code into port 60h once the last one was read and while the
  // keyboard is enabled; true when that happened and IRQ 1 is to be raised.
  bool Pump();
  uint8_t ReadData();  // port 60h
  uint8_t Status() const { return outputFull_ ? 0x1D : 0x1C; }  // port 64h
  void Command(uint8_t command);  // port 64h
  bool Idle() const { return queue_.empty() && !outputFull_; }

 private:
  void Send(Key key, uint8_t breakBit);

  std::deque<uint8_t> queue_;
  uint8_t data_ = 0;
  bool outputFull_ = false;
  bool enabled_ = true;
};

}  // namespace sim
