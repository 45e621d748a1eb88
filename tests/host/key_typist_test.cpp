#include "terminal/key_typist.h"

#include <gtest/gtest.h>

#include "pc/pc.h"
#include "pc/sim/bios/data_area.h"

namespace host {
namespace {

using sim::Key;

// What a program reads through the BIOS's enhanced keyboard service after the key is
// typed: scan code in the high byte, character in the low.
uint16_t KeyTyped(sim::Machine& machine, const HostKey& key) {
  TypeKey(machine, key);
  machine.DeliverInterrupts();
  pc::Regs regs;
  regs.ax = 0x1100;
  pc::intr(0x16, regs);
  if (regs.Zero()) return 0;
  regs.ax = 0x1000;
  pc::intr(0x16, regs);
  return regs.ax;
}

uint8_t ShiftFlags(sim::Machine& machine) { return machine.memory().Byte(sim::bda::At(sim::bda::kShiftFlags)); }

TEST(KeyTypist, KeysReachTheProgramAsThePcsBiosMakesThem) {
  struct Case {
    HostKey key;
    uint16_t read;
  };
  const Case cases[] = {
      {HostKey::Typed('a'), 0x1E61},
      {HostKey::Typed('A'), 0x1E41},
      {HostKey::Typed('1'), 0x0231},
      {HostKey::Typed('!'), 0x0221},
      {HostKey::Typed('c').Ctrl(), 0x2E03},
      {HostKey::Typed('2').Ctrl(), 0x0300},
      {HostKey::Typed('x').Alt(), 0x2D00},
      {HostKey::Typed('X').Alt(), 0x2D00},
      {HostKey::Named(Key::kEnter), 0x1C0D},
      {HostKey::Named(Key::kEsc), 0x011B},
      {HostKey::Named(Key::kTab).Shift(), 0x0F00},
      {HostKey::Named(Key::kUp), 0x48E0},
      {HostKey::Named(Key::kUp).Ctrl(), 0x8DE0},
      {HostKey::Named(Key::kHome).Alt(), 0x9700},
      {HostKey::Named(Key::kF1), 0x3B00},
      {HostKey::Named(Key::kF2).Shift(), 0x5500},
      {HostKey::Named(Key::kF12), 0x8600},
      {HostKey::Named(Key::kDel), 0x53E0},
      // Characters no key carries are keyed in on the keypad with Alt held.
      {HostKey::Typed(0x82), 0x0082},
      {HostKey::Typed(0xFF), 0x00FF},
      {HostKey::Typed(0x01), 0x0001},
  };
  sim::Machine machine;
  for (const Case& c : cases) {
    EXPECT_EQ(KeyTyped(machine, c.key), c.read) << "wanted " << std::hex << c.read;
    EXPECT_EQ(ShiftFlags(machine) & 0x0F, 0) << "a modifier stayed down after " << std::hex << c.read;
  }
}

TEST(KeyTypist, WithCapsLockOnLettersStillComeAsTyped) {
  sim::Machine machine;
  machine.memory().SetByte(sim::bda::At(sim::bda::kShiftFlags), 0x40);
  EXPECT_EQ(KeyTyped(machine, HostKey::Typed('A')), 0x1E41);
  EXPECT_EQ(KeyTyped(machine, HostKey::Typed('a')), 0x1E61);
  EXPECT_EQ(KeyTyped(machine, HostKey::Typed('1')), 0x0231);
}

TEST(KeyTypist, TheKeyBufferHasRoomForFifteenKeys) {
  sim::Machine machine;
  EXPECT_EQ(KeyBufferRoom(machine), 15);
  for (char c : std::string("abc")) TypeKey(machine, HostKey::Typed(static_cast<uint8_t>(c)));
  machine.DeliverInterrupts();
  EXPECT_EQ(KeyBufferRoom(machine), 12);
}

}  // namespace
}  // namespace host
