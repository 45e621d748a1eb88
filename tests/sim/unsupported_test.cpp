// A service the simulated PC does not provide answers the way the machine does: DOS
// with the carry set and error 1 in AX, the BIOS with the carry set and 86h in AH.
#include <gtest/gtest.h>

#include "pc/pc.h"
#include "pc/sim/machine/machine.h"

namespace {

TEST(Unsupported, DosSetsCarryAndInvalidFunction) {
  sim::Machine machine;
  for (uint16_t function : {0x0F00, 0x6C00, 0x9900, 0xFF00}) {
    SCOPED_TRACE(function);
    pc::Regs regs;
    regs.ax = function;
    pc::intr(0x21, regs);
    EXPECT_TRUE(regs.Carry());
    EXPECT_EQ(regs.ax, 1);
  }
}

TEST(Unsupported, BiosSetsCarryAnd86h) {
  sim::Machine machine;
  struct Case {
    uint8_t interrupt;
    uint16_t ax;
  };
  constexpr Case kCases[] = {
      {0x10, 0x9900}, {0x10, 0x1300},  // video
      {0x13, 0x0200},                  // disk
      {0x14, 0x0300},                  // serial ports
      {0x15, 0xC000}, {0x15, 0x1000},  // system services; 1000h is DESQview's, not here
      {0x16, 0x0300}, {0x16, 0x5500},  // keyboard
      {0x17, 0x0300},                  // printer
      {0x1A, 0x0200}, {0x1A, 0xB101},  // clock
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "interrupt " << std::hex << int{c.interrupt} << " AX " << c.ax);
    pc::Regs regs;
    regs.ax = c.ax;
    pc::intr(c.interrupt, regs);
    EXPECT_TRUE(regs.Carry());
    EXPECT_EQ(regs.ah(), 0x86);
  }
}

TEST(Unsupported, ASupportedCallClearsACarryItWasGiven) {
  sim::Machine machine;
  pc::Regs regs;
  regs.ax = 0x3000;  // DOS version
  regs.SetCarry(true);
  pc::intr(0x21, regs);
  EXPECT_FALSE(regs.Carry());
  EXPECT_EQ(regs.al(), 5);
}

}  // namespace
