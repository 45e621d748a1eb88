// The date from DOS and the time of day from the BIOS tick count, as texts.
#include "console/clock.h"

#include <gtest/gtest.h>

#include <string_view>

#include "pc/sim/machine/machine.h"

namespace {

TEST(Clock, DateAndTimeTexts) {
  struct Case {
    sim::MachineOptions clock;
    std::string_view date, time;
  };
  const Case kCases[] = {
      {{.year = 1994, .month = 6, .day = 15, .hour = 10, .minute = 0, .second = 0}, "06-15-1994", "10:00:00"},
      {{.year = 1980, .month = 1, .day = 1, .hour = 0, .minute = 0, .second = 0}, "01-01-1980", "00:00:00"},
      {{.year = 2024, .month = 2, .day = 29, .hour = 12, .minute = 34, .second = 56}, "02-29-2024", "12:34:56"},
      {{.year = 1999, .month = 12, .day = 31, .hour = 23, .minute = 59, .second = 59}, "12-31-1999", "23:59:59"},
      {{.year = 2000, .month = 10, .day = 9, .hour = 8, .minute = 7, .second = 6}, "10-09-2000", "08:07:06"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.date);
    sim::Machine machine(c.clock);
    EXPECT_EQ(console::DateText(console::Today()).view(), c.date);
    EXPECT_EQ(console::TimeText(console::ClockSeconds()).view(), c.time);
  }
}

TEST(Clock, EverySecondOfTheDayReadsBackAsSet) {
  sim::Machine machine;
  for (uint32_t second = 0; second < 86400; ++second) {
    machine.SetClock(1994, 6, 15, static_cast<uint8_t>(second / 3600), static_cast<uint8_t>(second / 60 % 60),
                     static_cast<uint8_t>(second % 60));
    ASSERT_EQ(console::ClockSeconds(), second);
  }
}

TEST(Clock, SecondsAreHundredthsOfTicksAsDosReckonsThem) {
  sim::Machine machine;
  for (uint32_t ticks : {0u, 18u, 19u, 0xFFFFu, 0x10000u, 59659u, 1000000u, 1573039u}) {
    SCOPED_TRACE(ticks);
    machine.memory().SetDword({0x40, 0x6C}, ticks);
    EXPECT_EQ(console::ClockSeconds(), uint64_t{ticks} * 327680 / 59659 / 100);
  }
}

TEST(Clock, DayNumbersCountFromTheFirstOf1980) {
  struct Case {
    console::Date date;
    uint16_t day;
  };
  constexpr Case kCases[] = {
      {{1980, 1, 1}, 1},    {{1980, 2, 29}, 60},  {{1980, 3, 1}, 61},      {{1980, 12, 31}, 366},
      {{1981, 1, 1}, 367},  {{2000, 1, 1}, 7306},
      {{2000, 3, 1}, 7366}, {{1994, 6, 15}, 5280}, {{2100, 3, 1}, 43890},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.date.year << "-" << int{c.date.month} << "-" << int{c.date.day});
    EXPECT_EQ(console::DayNumber(c.date), c.day);
  }
}

}  // namespace
