// The BIOS tick count and the DOS date on virtual time, across midnight.
#include <gtest/gtest.h>

#include "console/clock.h"
#include "console/sound.h"
#include "pc/bios.h"
#include "pc/dos.h"
#include "pc/pc.h"
#include "pc/sim/machine/machine.h"

namespace {

constexpr uint32_t kTicksPerDay = 0x1800B0;

uint32_t TickCount() { return static_cast<uint32_t>(pc::PeekWord({0x40, 0x6E})) << 16 | pc::PeekWord({0x40, 0x6C}); }

TEST(Midnight, TheTickCountStartsAgainAndTheDateMovesOn) {
  struct Case {
    sim::MachineOptions evening;
    uint16_t year;
    uint8_t month, day;
  };
  const Case kCases[] = {
      {{.year = 1994, .month = 6, .day = 15, .hour = 23, .minute = 59, .second = 59}, 1994, 6, 16},
      {{.year = 1994, .month = 6, .day = 30, .hour = 23, .minute = 59, .second = 59}, 1994, 7, 1},
      {{.year = 1994, .month = 12, .day = 31, .hour = 23, .minute = 59, .second = 59}, 1995, 1, 1},
      {{.year = 1996, .month = 2, .day = 28, .hour = 23, .minute = 59, .second = 59}, 1996, 2, 29},
      {{.year = 1997, .month = 2, .day = 28, .hour = 23, .minute = 59, .second = 59}, 1997, 3, 1},
      {{.year = 2000, .month = 2, .day = 28, .hour = 23, .minute = 59, .second = 59}, 2000, 2, 29},
      {{.year = 2100, .month = 2, .day = 28, .hour = 23, .minute = 59, .second = 59}, 2100, 3, 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.year << "-" << int{c.month} << "-" << int{c.day});
    sim::Machine machine(c.evening);
    EXPECT_GT(TickCount(), kTicksPerDay - 19);
    console::WaitTicks(40);
    EXPECT_LT(TickCount(), 40u);
    EXPECT_EQ(console::TimeText(console::ClockSeconds()).view(), "00:00:01");
    dos::Date date = dos::GetDate();
    EXPECT_EQ(date.year, c.year);
    EXPECT_EQ(date.month, c.month);
    EXPECT_EQ(date.day, c.day);
    // Only one midnight passed: asking again changes nothing.
    EXPECT_EQ(dos::GetDate().day, c.day);
  }
}

TEST(Midnight, TheLastTickOfTheDayIsFollowedByZero) {
  sim::Machine machine;
  pc::Regs set;
  set.ax = 0x0100;
  set.cx = static_cast<uint16_t>((kTicksPerDay - 1) >> 16);
  set.dx = static_cast<uint16_t>(kTicksPerDay - 1);
  pc::intr(0x1A, set);
  EXPECT_EQ(TickCount(), kTicksPerDay - 1);
  machine.PassToNextTick();
  EXPECT_EQ(TickCount(), 0u);
  EXPECT_EQ(pc::PeekByte({0x40, 0x70}), 1) << "the midnight flag";

  pc::Regs read;
  pc::intr(0x1A, read);
  EXPECT_EQ(read.al(), 1);
  EXPECT_EQ(read.cx, 0);
  EXPECT_EQ(read.dx, 0);
  read = {};
  pc::intr(0x1A, read);
  EXPECT_EQ(read.al(), 0) << "reading the count takes the flag";
}

TEST(Midnight, DosTimeAfterMidnight) {
  sim::Machine machine(sim::MachineOptions{.hour = 23, .minute = 59, .second = 59});
  machine.PassTicks(37);  // two seconds
  pc::Regs time;
  time.ax = 0x2C00;
  pc::intr(0x21, time);
  EXPECT_EQ(time.ch(), 0);
  EXPECT_EQ(time.cl(), 0);
  EXPECT_EQ(time.dh(), 1);
  EXPECT_EQ(dos::GetDate().day, 16);
}

TEST(DosDate, DayOfTheWeek) {
  struct Case {
    sim::MachineOptions day;
    uint8_t weekday;  // 0 Sunday
  };
  const Case kCases[] = {
      {{.year = 1980, .month = 1, .day = 1}, 2},
      {{.year = 1994, .month = 6, .day = 15}, 3},
      {{.year = 2000, .month = 1, .day = 1}, 6},
      {{.year = 2024, .month = 3, .day = 3}, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.day.year);
    sim::Machine machine(c.day);
    EXPECT_EQ(dos::GetDate().weekday, c.weekday);
  }
}

TEST(VirtualTime, PassingTicksCountsTickBoundaries) {
  sim::Machine machine;
  machine.Pass(1000);  // inside a tick
  uint32_t before = TickCount();
  machine.PassTicks(0);
  EXPECT_EQ(machine.Now(), 1000u);
  machine.PassTicks(1);
  EXPECT_EQ(machine.Now(), sim::kCountsPerTick);
  machine.PassTicks(3);
  EXPECT_EQ(machine.Now(), 4 * sim::kCountsPerTick);
  EXPECT_EQ(TickCount() - before, 4u);
}

TEST(VirtualTime, EighteenPointTwoTicksASecond) {
  sim::Machine machine(sim::MachineOptions{.hour = 0, .minute = 0, .second = 0});
  uint32_t before = bios::TickCount();
  machine.Pass(sim::kTimerClockHz * 10);  // ten seconds
  EXPECT_EQ(bios::TickCount() - before, 182u);
}

}  // namespace
