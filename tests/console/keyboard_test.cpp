// Reading keys without waiting, through DOS (the editor) and through the BIOS (the
// chooser), and the lock keys' state.
#include "console/keyboard.h"

#include <gtest/gtest.h>

#include "pc/pc.h"
#include "pc/sim/machine/keyboard.h"
#include "pc/sim/machine/machine.h"
#include "tests/sim/keystrokes.h"

namespace {

using sim::Key;
using sim::Machine;
using sim_test::kReadPaths;
using sim_test::ReadPath;
using sim_test::Stroke;

TEST(ReadKey, NothingWaitingGivesZeroWithoutWaiting) {
  for (const ReadPath& path : kReadPaths) {
    SCOPED_TRACE(path.name);
    Machine machine;
    uint64_t before = machine.Now();
    EXPECT_EQ(path.read(), key::kNone);
    EXPECT_EQ(machine.Now(), before);
  }
}

TEST(ReadKey, TheKeysTheProgramsKnow) {
  struct Case {
    Key key;
    KeyCode code;
  };
  constexpr Case kCases[] = {
      {Key::kEnter, key::kEnter}, {Key::kEsc, key::kEsc},   {Key::kTab, key::kTab},
      {Key::kBackspace, key::kBackspace},
      {Key::kUp, key::kUp},       {Key::kDown, key::kDown}, {Key::kLeft, key::kLeft},
      {Key::kRight, key::kRight}, {Key::kHome, key::kHome}, {Key::kEnd, key::kEnd},
      {Key::kPgUp, key::kPgUp},   {Key::kPgDn, key::kPgDn}, {Key::kIns, key::kIns},
      {Key::kDel, key::kDel},     {Key::kF1, key::kF1},     {Key::kF2, key::kF2},
      {static_cast<Key>(0x1E), 'a'},
  };
  for (const ReadPath& path : kReadPaths) {
    for (const Case& c : kCases) {
      SCOPED_TRACE(testing::Message() << path.name << " path, key code " << c.code);
      Machine machine;
      Stroke(machine, c.key);
      EXPECT_EQ(path.read(), c.code);
      EXPECT_EQ(path.read(), key::kNone);
    }
  }
}

TEST(ReadKey, KeysComeInTheOrderTyped) {
  for (const ReadPath& path : kReadPaths) {
    SCOPED_TRACE(path.name);
    Machine machine;
    Stroke(machine, Key::kF1);
    Stroke(machine, static_cast<Key>(0x1E));
    Stroke(machine, Key::kDown);
    EXPECT_EQ(path.read(), key::kF1);
    EXPECT_EQ(path.read(), 'a');
    EXPECT_EQ(path.read(), key::kDown);
  }
}

TEST(LockState, CapsLockAndNumLockFromTheBiosFlags) {
  Machine machine;
  EXPECT_EQ(console::CapsLockState(), 0);
  EXPECT_EQ(console::NumLockState(), 0);
  Stroke(machine, Key::kCapsLock);
  EXPECT_EQ(console::CapsLockState(), -1);
  EXPECT_EQ(console::NumLockState(), 0);
  Stroke(machine, Key::kNumLock);
  EXPECT_EQ(console::NumLockState(), -1);
  Stroke(machine, Key::kCapsLock);
  EXPECT_EQ(console::CapsLockState(), 0);
  EXPECT_EQ(console::NumLockState(), -1);

  // Only bits 6 and 5 of 0040:0017 count, whoever set them.
  pc::PokeByte({0x40, 0x17}, 0x9F);
  EXPECT_EQ(console::CapsLockState(), 0);
  EXPECT_EQ(console::NumLockState(), 0);
  pc::PokeByte({0x40, 0x17}, 0x40);
  EXPECT_EQ(console::CapsLockState(), -1);
  EXPECT_EQ(console::NumLockState(), 0);
}

}  // namespace
