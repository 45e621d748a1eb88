// The keyboard path: make and break scan codes through port 60h and the BIOS keyboard
// handler into the shift flags and the key buffer, and from there to a KeyCode through
// the BIOS's older services and through DOS.
#include <gtest/gtest.h>

#include <vector>

#include "console/keyboard.h"
#include "pc/pc.h"
#include "pc/sim/machine/keyboard.h"
#include "pc/sim/machine/machine.h"
#include "tests/sim/keystrokes.h"

namespace {

using sim::Key;
using sim::Machine;
using sim_test::Stroke;

constexpr pc::FarPtr kShiftFlags{0x40, 0x17};
constexpr pc::FarPtr kKeysHeld{0x40, 0x18};
constexpr pc::FarPtr kBufferHead{0x40, 0x1A};
constexpr pc::FarPtr kBufferTail{0x40, 0x1C};

constexpr Key kA = static_cast<Key>(0x1E);
constexpr Key k1 = static_cast<Key>(0x02);
constexpr Key k2 = static_cast<Key>(0x03);
constexpr Key kPadStar = static_cast<Key>(0x37);

// The word the BIOS stored for the next key (scan code high, character low), 0 for none.
uint16_t NextInBuffer() {
  uint16_t head = pc::PeekWord(kBufferHead);
  if (head == pc::PeekWord(kBufferTail)) return 0;
  return pc::PeekWord({0x40, head});
}

struct Stroked {
  const char* what;
  std::vector<Key> locks;  // tapped before
  std::vector<Key> held;
  Key key;
  uint16_t stored;  // in the BIOS buffer; 0 when the key stores nothing
  KeyCode code;     // as the programs read it; 0 when the older services drop the key
};

const Stroked kStrokes[] = {
    {"letter", {}, {}, kA, 0x1E61, 'a'},
    {"Shift letter", {}, {Key::kLeftShift}, kA, 0x1E41, 'A'},
    {"right Shift letter", {}, {Key::kRightShift}, kA, 0x1E41, 'A'},
    {"Ctrl letter", {}, {Key::kCtrl}, kA, 0x1E01, 1},
    {"right Ctrl letter", {}, {Key::kRightCtrl}, kA, 0x1E01, 1},
    {"Alt letter", {}, {Key::kAlt}, kA, 0x1E00, -0x1E},
    {"Ctrl Alt letter is Alt's", {}, {Key::kCtrl, Key::kAlt}, kA, 0x1E00, -0x1E},
    {"Caps Lock letter", {Key::kCapsLock}, {}, kA, 0x1E41, 'A'},
    {"Caps Lock Shift letter", {Key::kCapsLock}, {Key::kLeftShift}, kA, 0x1E61, 'a'},
    {"Caps Lock leaves digits", {Key::kCapsLock}, {}, k1, 0x0231, '1'},
    {"Shift digit", {}, {Key::kLeftShift}, k1, 0x0221, '!'},
    {"Ctrl 2 is character 0", {}, {Key::kCtrl}, k2, 0x0300, -3},
    {"Alt digit", {}, {Key::kAlt}, k1, 0x7800, -0x78},
    {"Enter", {}, {}, Key::kEnter, 0x1C0D, 13},
    {"Ctrl Enter", {}, {Key::kCtrl}, Key::kEnter, 0x1C0A, 10},
    {"Alt Enter: enhanced only", {}, {Key::kAlt}, Key::kEnter, 0xA600, 0},
    {"Esc", {}, {}, Key::kEsc, 0x011B, 27},
    {"Tab", {}, {}, Key::kTab, 0x0F09, 9},
    {"Shift Tab", {}, {Key::kLeftShift}, Key::kTab, 0x0F00, -15},
    {"Ctrl Tab: enhanced only", {}, {Key::kCtrl}, Key::kTab, 0x9400, 0},
    {"Backspace", {}, {}, Key::kBackspace, 0x0E08, 8},
    {"Ctrl Backspace", {}, {Key::kCtrl}, Key::kBackspace, 0x0E7F, 127},
    {"Space", {}, {}, Key::kSpace, 0x3920, ' '},
    {"F1", {}, {}, Key::kF1, 0x3B00, -59},
    {"Shift F1", {}, {Key::kLeftShift}, Key::kF1, 0x5400, -84},
    {"Ctrl F1", {}, {Key::kCtrl}, Key::kF1, 0x5E00, -94},
    {"Alt F1", {}, {Key::kAlt}, Key::kF1, 0x6800, -104},
    {"F10", {}, {}, Key::kF10, 0x4400, -68},
    {"Shift F10", {}, {Key::kLeftShift}, Key::kF10, 0x5D00, -93},
    {"F11: enhanced only", {}, {}, Key::kF11, 0x8500, 0},
    {"F12: enhanced only", {}, {}, Key::kF12, 0x8600, 0},
    {"grey Up reads as the keypad's", {}, {}, Key::kUp, 0x48E0, -72},
    {"grey Home", {}, {}, Key::kHome, 0x47E0, -71},
    {"grey PgDn", {}, {}, Key::kPgDn, 0x51E0, -81},
    {"grey Del", {}, {}, Key::kDel, 0x53E0, -83},
    {"grey Up with Num Lock is still Up", {Key::kNumLock}, {}, Key::kUp, 0x48E0, -72},
    {"Ctrl grey Left", {}, {Key::kCtrl}, Key::kLeft, 0x73E0, -115},
    {"Ctrl grey Up: enhanced only", {}, {Key::kCtrl}, Key::kUp, 0x8DE0, 0},
    {"Alt grey Up: enhanced only", {}, {Key::kAlt}, Key::kUp, 0x9800, 0},
    {"keypad Enter", {}, {}, Key::kPadEnter, 0xE00D, 13},
    {"keypad slash", {}, {}, Key::kPadSlash, 0xE02F, '/'},
    {"keypad 8", {}, {}, Key::kPad8, 0x4800, -72},
    {"keypad 8 with Num Lock", {Key::kNumLock}, {}, Key::kPad8, 0x4838, '8'},
    {"Shift keypad 8 with Num Lock", {Key::kNumLock}, {Key::kLeftShift}, Key::kPad8, 0x4800, -72},
    {"Shift keypad 8", {}, {Key::kLeftShift}, Key::kPad8, 0x4838, '8'},
    {"keypad 5 without Num Lock", {}, {}, Key::kPad5, 0, 0},
    {"keypad 5 with Num Lock", {Key::kNumLock}, {}, Key::kPad5, 0x4C35, '5'},
    {"Ctrl keypad 7", {}, {Key::kCtrl}, Key::kPad7, 0x7700, -119},
    {"keypad minus", {}, {}, Key::kPadMinus, 0x4A2D, '-'},
    {"keypad star", {}, {}, kPadStar, 0x372A, '*'},
};

TEST(KeyboardPath, ScanCodesToTheBufferAndToKeyCodes) {
  for (const Stroked& c : kStrokes) {
    for (const sim_test::ReadPath& path : sim_test::kReadPaths) {
      SCOPED_TRACE(testing::Message() << c.what << ", through " << path.name);
      Machine machine;
      for (Key lock : c.locks) Stroke(machine, lock);
      Stroke(machine, c.key, c.held);
      EXPECT_EQ(pc::PeekByte(kShiftFlags) & 0x0F, 0) << "Shift, Ctrl and Alt are up again";
      EXPECT_EQ(NextInBuffer(), c.stored);
      EXPECT_EQ(path.read(), c.code);
      EXPECT_EQ(path.read(), key::kNone);
      EXPECT_EQ(NextInBuffer(), 0) << "the older services take the key they drop out of the buffer";
    }
  }
}

TEST(KeyboardPath, ShiftFlagsFollowTheKeysHeld) {
  struct Held {
    Key key;
    uint8_t flag;
  };
  constexpr Held kHeld[] = {{Key::kRightShift, 0x01}, {Key::kLeftShift, 0x02}, {Key::kCtrl, 0x04},
                            {Key::kRightCtrl, 0x04},  {Key::kAlt, 0x08},       {Key::kRightAlt, 0x08}};
  for (const Held& h : kHeld) {
    SCOPED_TRACE(int{h.flag});
    Machine machine;
    machine.keyboard().Press(h.key);
    machine.DeliverInterrupts();
    EXPECT_EQ(pc::PeekByte(kShiftFlags), h.flag);
    machine.keyboard().Release(h.key);
    machine.DeliverInterrupts();
    EXPECT_EQ(pc::PeekByte(kShiftFlags), 0);
    EXPECT_EQ(NextInBuffer(), 0);
  }
}

TEST(KeyboardPath, TheKeyboardsOwnShiftMessagesAroundGreyKeysChangeNothing) {
  Machine machine;
  // What a keyboard sends for grey Up with Num Lock on: E0 2A, E0 48, E0 C8, E0 AA.
  for (uint16_t code : {0xE02A, 0xE048}) machine.keyboard().Press(static_cast<Key>(code));
  for (uint16_t code : {0xE048, 0xE02A}) machine.keyboard().Release(static_cast<Key>(code));
  machine.DeliverInterrupts();
  EXPECT_EQ(pc::PeekByte(kShiftFlags), 0);
  EXPECT_EQ(console::ReadKeyThroughBios(), -72);
}

TEST(KeyboardPath, LockKeysToggleOncePerPress) {
  struct Lock {
    Key key;
    uint8_t flag;
  };
  constexpr Lock kLocks[] = {{Key::kScrollLock, 0x10}, {Key::kNumLock, 0x20}, {Key::kCapsLock, 0x40}};
  for (const Lock& lock : kLocks) {
    SCOPED_TRACE(int{lock.flag});
    Machine machine;
    machine.keyboard().Press(lock.key);
    machine.keyboard().Press(lock.key);  // held: the keyboard repeats the make code
    machine.DeliverInterrupts();
    EXPECT_EQ(pc::PeekByte(kShiftFlags), lock.flag);
    EXPECT_EQ(pc::PeekByte(kKeysHeld), lock.flag);
    machine.keyboard().Release(lock.key);
    machine.DeliverInterrupts();
    EXPECT_EQ(pc::PeekByte(kShiftFlags), lock.flag);
    EXPECT_EQ(pc::PeekByte(kKeysHeld), 0);
    Stroke(machine, lock.key);
    EXPECT_EQ(pc::PeekByte(kShiftFlags), 0);
    EXPECT_EQ(NextInBuffer(), 0) << "a lock key types nothing";
  }
}

TEST(KeyboardPath, InsertTogglesBit7AndStillTypesItsKey) {
  struct Case {
    const char* what;
    bool numLock;
    Key key;
    bool toggles;
    KeyCode code;
  };
  constexpr Case kCases[] = {
      {"grey Ins", false, Key::kIns, true, key::kIns},
      {"keypad 0", false, Key::kPad0, true, key::kIns},
      {"grey Ins with Num Lock", true, Key::kIns, true, key::kIns},
      {"keypad 0 with Num Lock types a digit", true, Key::kPad0, false, '0'},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Machine machine;
    if (c.numLock) Stroke(machine, Key::kNumLock);
    uint8_t before = pc::PeekByte(kShiftFlags);
    Stroke(machine, c.key);
    EXPECT_EQ(pc::PeekByte(kShiftFlags) ^ before, c.toggles ? 0x80 : 0x00);
    EXPECT_EQ(console::ReadKeyThroughBios(), c.code);
    Stroke(machine, c.key);
    EXPECT_EQ(pc::PeekByte(kShiftFlags), before);
    EXPECT_EQ(console::ReadKeyThroughBios(), c.code);
  }
}

TEST(KeyboardPath, InsertReleasedWhileShiftIsDownTogglesAgainNextTime) {
  Machine machine;
  machine.keyboard().Press(Key::kPad0);  // Insert on
  machine.keyboard().Press(Key::kLeftShift);
  machine.keyboard().Release(Key::kPad0);
  machine.keyboard().Release(Key::kLeftShift);
  machine.DeliverInterrupts();
  EXPECT_EQ(pc::PeekByte(kShiftFlags), 0x80);
  EXPECT_EQ(pc::PeekByte(kKeysHeld), 0) << "Insert is up";
  Stroke(machine, Key::kPad0);
  EXPECT_EQ(pc::PeekByte(kShiftFlags), 0x00);
}

// Sixteen letters in a row, for filling the buffer.
constexpr Key kLetters[] = {static_cast<Key>(0x10), static_cast<Key>(0x11), static_cast<Key>(0x12),
                            static_cast<Key>(0x13), static_cast<Key>(0x14), static_cast<Key>(0x15),
                            static_cast<Key>(0x16), static_cast<Key>(0x17), static_cast<Key>(0x18),
                            static_cast<Key>(0x19), static_cast<Key>(0x1E), static_cast<Key>(0x1F),
                            static_cast<Key>(0x20), static_cast<Key>(0x21), static_cast<Key>(0x22),
                            static_cast<Key>(0x23)};
constexpr char kLetterText[] = "qwertyuiopasdfgh";

TEST(KeyboardPath, AFullBufferKeepsFifteenKeysAndBeepsAtTheRest) {
  Machine machine;
  for (Key letter : kLetters) Stroke(machine, letter);
  Stroke(machine, kA);
  // A short high beep for each key lost.
  const auto& tones = machine.speaker().tones();
  ASSERT_EQ(tones.size(), 2u);
  for (const sim::Tone& tone : tones) {
    EXPECT_EQ(tone.FrequencyHz(), 1759u);
    EXPECT_EQ(tone.end - tone.start, sim::kTimerClockHz * 4 / 64);
  }
  std::string read;
  for (KeyCode code; (code = console::ReadKeyThroughBios()) != key::kNone;) read.push_back(static_cast<char>(code));
  EXPECT_EQ(read, std::string(kLetterText, 15));
  // Room again once read.
  Stroke(machine, kA);
  EXPECT_EQ(console::ReadKeyThroughBios(), 'a');
  EXPECT_EQ(tones.size(), 2u);
}

TEST(KeyboardPath, TheBufferWrapsAroundInOrder) {
  Machine machine;
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    for (size_t i = 0; i < 11; ++i) Stroke(machine, kLetters[i]);
    std::string read;
    for (KeyCode code; (code = console::ReadKeyThroughDos()) != key::kNone;) read.push_back(static_cast<char>(code));
    EXPECT_EQ(read, std::string(kLetterText, 11));
  }
}

}  // namespace
