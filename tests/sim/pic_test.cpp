// The interrupt controller's rule as a keyboard handler of ours meets it: without its
// end of interrupt the keyboard is held back, with it the keys come through; and the
// keyboard controller's: a handler that reads port 60h before it passes the interrupt
// on to the BIOS takes from the BIOS every code that had to wait for the one before.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "console/keyboard.h"
#include "pc/dos.h"
#include "pc/pc.h"
#include "pc/sim/machine/keyboard.h"
#include "pc/sim/machine/machine.h"

namespace {

using sim::Key;
using sim::Machine;

constexpr Key kA = static_cast<Key>(0x1E);
constexpr Key kB = static_cast<Key>(0x30);

std::vector<uint8_t> codesSeen;
pc::FarPtr previousKeyboard;

pc::HandlerEnd Forgetful(pc::Regs&) {
  codesSeen.push_back(pc::InPort(0x60));
  return pc::kReturnFromInterrupt;
}

pc::HandlerEnd Polite(pc::Regs&) {
  codesSeen.push_back(pc::InPort(0x60));
  pc::OutPort(0x20, 0x20);
  return pc::kReturnFromInterrupt;
}

// Looks at the code waiting in port 60h, then passes the interrupt on to the BIOS,
// which reads the port again.
pc::HandlerEnd Watcher(pc::Regs&) {
  codesSeen.push_back(pc::InPort(0x60));
  return pc::PassOn(previousKeyboard);
}

struct PicTest : testing::Test {
  Machine machine;
  PicTest() {
    codesSeen.clear();
    previousKeyboard = dos::GetVector(0x09);
  }
  uint32_t TickCount() { return pc::PeekWord({0x40, 0x6C}); }
};

TEST_F(PicTest, AHandlerWithoutItsEndOfInterruptHoldsBackTheKeyboard) {
  dos::SetVector(0x09, pc::HandlerAddress(Forgetful));
  uint32_t before = TickCount();
  machine.keyboard().Tap(kA);
  machine.keyboard().Tap(kB);
  machine.PassTicks(3);
  EXPECT_EQ(codesSeen, std::vector<uint8_t>{0x1E}) << "only the first code came through";
  EXPECT_EQ(machine.pic().inService() & 0x02, 0x02);
  EXPECT_EQ(TickCount() - before, 3u) << "the timer, of higher priority, still ticks";

  // Someone sends the end of interrupt at last: the next code comes in.
  pc::OutPort(0x20, 0x20);
  EXPECT_EQ(codesSeen, (std::vector<uint8_t>{0x1E, 0x9E}));
}

TEST_F(PicTest, AHandlerThatEndsItsInterruptGetsEveryCode) {
  dos::SetVector(0x09, pc::HandlerAddress(Polite));
  machine.keyboard().Tap(kA);
  machine.keyboard().Tap(kB);
  machine.DeliverInterrupts();
  EXPECT_EQ(codesSeen, (std::vector<uint8_t>{0x1E, 0x9E, 0x30, 0xB0}));
  EXPECT_EQ(machine.pic().inService(), 0);
  // None of them reached the BIOS.
  EXPECT_EQ(console::ReadKeyThroughBios(), key::kNone);
}

TEST_F(PicTest, AHandlerThatLooksAtPort60hBeforeTheBiosWorksOnlyWhileNoCodeWaits) {
  dos::SetVector(0x09, pc::HandlerAddress(Watcher));
  // One code at a time, each after the last one's interrupt: the BIOS reads the code
  // the handler looked at.
  for (auto [key, press] : {std::pair{Key::kLeftShift, true}, {kA, true}, {kA, false}, {Key::kLeftShift, false}}) {
    press ? machine.keyboard().Press(key) : machine.keyboard().Release(key);
    machine.DeliverInterrupts();
  }
  EXPECT_EQ(codesSeen, (std::vector<uint8_t>{0x2A, 0x1E, 0x9E, 0xAA}));
  EXPECT_EQ(console::ReadKeyThroughBios(), 'A');

  // The PC answers late and the codes wait in the controller: reading the port takes
  // in the next one at once, and the BIOS gets that one.
  codesSeen.clear();
  machine.keyboard().Tap(kA);
  machine.keyboard().Tap(kB);
  machine.DeliverInterrupts();
  ASSERT_GE(codesSeen.size(), 2u);
  EXPECT_EQ(codesSeen[0], 0x1E);
  EXPECT_EQ(codesSeen[1], 0x30);
  EXPECT_EQ(console::ReadKeyThroughBios(), key::kNone) << "the BIOS saw only the releases";
  EXPECT_EQ(machine.pic().inService(), 0);
  EXPECT_TRUE(machine.InterruptsEnabled());
}

TEST_F(PicTest, NoHardwareInterruptWhileInterruptsAreDisabled) {
  dos::SetVector(0x09, pc::HandlerAddress(Polite));
  pc::DisableInterrupts();
  machine.keyboard().Tap(kA);
  machine.DeliverInterrupts();
  EXPECT_TRUE(codesSeen.empty());
  pc::EnableInterrupts();
  EXPECT_EQ(codesSeen, (std::vector<uint8_t>{0x1E, 0x9E}));
}

TEST_F(PicTest, AMaskedKeyboardWaitsForItsMaskToClear) {
  dos::SetVector(0x09, pc::HandlerAddress(Polite));
  pc::OutPort(0x21, 0x02);
  machine.keyboard().Tap(kA);
  machine.PassTicks(2);
  EXPECT_TRUE(codesSeen.empty());
  pc::OutPort(0x21, 0x00);
  EXPECT_EQ(codesSeen, (std::vector<uint8_t>{0x1E, 0x9E}));
}

// The BIOS keyboard handler, as an AT BIOS's, enables interrupts while it handles a
// code, before its end of interrupt: Ctrl+Break's interrupt 1Bh, which it raises meanwhile,
// comes from code with interrupts enabled and the keyboard's interrupt in service.
bool enabledInBreak = false;
uint8_t inServiceInBreak = 0;
pc::HandlerEnd NoteBreak(pc::Regs& regs) {
  enabledInBreak = regs.flags & pc::kInterruptFlag;
  pc::OutPort(0x20, 0x0B);
  inServiceInBreak = pc::InPort(0x20);
  pc::OutPort(0x20, 0x0A);
  return pc::kReturnFromInterrupt;
}

TEST_F(PicTest, TheBiosKeyboardHandlerEnablesInterruptsBeforeItsEndOfInterrupt) {
  dos::SetVector(0x1B, pc::HandlerAddress(NoteBreak));
  machine.keyboard().Press(Key::kCtrl);
  machine.keyboard().Tap(Key::kBreak);
  machine.keyboard().Release(Key::kCtrl);
  machine.DeliverInterrupts();
  EXPECT_TRUE(enabledInBreak);
  EXPECT_EQ(inServiceInBreak, 0x02);
  EXPECT_EQ(machine.pic().inService(), 0);
}

// A host's handler of its serial line (IRQ 4, vector 0Ch): reads the byte and ends the
// interrupt.
std::vector<uint8_t> bytesReceived;
pc::HandlerEnd SerialLine(pc::Regs&) {
  bytesReceived.push_back(pc::InPort(0x3F8));
  pc::OutPort(0x20, 0x20);
  return pc::kReturnFromInterrupt;
}

TEST_F(PicTest, ASerialPortRaisesIrq4ForEachByteOnceItsInterruptIsOpen) {
  bytesReceived.clear();
  dos::SetVector(0x0C, pc::HandlerAddress(SerialLine));
  for (uint8_t byte : {'A', 'T'}) machine.serialPort().Receive(byte);
  machine.PassTicks(1);
  EXPECT_TRUE(bytesReceived.empty()) << "the port's interrupt is not enabled";
  EXPECT_EQ(pc::InPort(0x3FD) & 0x01, 0x01) << "but a byte is ready";
  pc::OutPort(0x3F9, 0x01);  // an interrupt for each byte received
  pc::OutPort(0x3FC, 0x08);  // OUT2: the card's interrupt line open
  machine.PassTicks(1);
  EXPECT_EQ(bytesReceived, (std::vector<uint8_t>{'A', 'T'}));
  pc::OutPort(0x3F8, 'K');
  EXPECT_EQ(machine.serialPort().sent(), std::vector<uint8_t>{'K'});
}

}  // namespace
