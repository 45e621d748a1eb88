// Waiting in clock ticks, tones on the speaker, and the bell, on the simulated PC's
// virtual time: the tone log is what a person hears.
#include "console/sound.h"

#include <gtest/gtest.h>

#include "console/cursor.h"
#include "pc/pc.h"
#include "pc/sim/machine/machine.h"
#include "pc/sim/machine/speaker.h"
#include "tests/support/text_page.h"

namespace {

using sim::Machine;
using sim::Tone;

uint32_t TickCount() { return static_cast<uint32_t>(pc::PeekWord({0x40, 0x6E})) << 16 | pc::PeekWord({0x40, 0x6C}); }

TEST(WaitTicks, CountsChangesOfTheTickCountWhateverTheSign) {
  struct Case {
    int16_t ticks;
    uint32_t changes;
  };
  constexpr Case kCases[] = {{0, 0}, {1, 1}, {5, 5}, {-5, 5}, {18, 18}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "ticks " << c.ticks);
    Machine machine;
    machine.Pass(1000);  // somewhere inside a tick, as a program usually is
    uint32_t before = TickCount();
    uint64_t start = machine.Now();
    console::WaitTicks(c.ticks);
    EXPECT_EQ(TickCount() - before, c.changes);
    // It ends on the tick that made the last change: less than `changes` whole ticks.
    EXPECT_LE(machine.Now() - start, c.changes * sim::kCountsPerTick);
    if (c.changes > 0) {
      EXPECT_GT(machine.Now() - start, (c.changes - 1) * sim::kCountsPerTick);
    }
  }
}

TEST(Tone, FrequencyLengthAndTheSignRules) {
  struct Case {
    const char* what;
    int16_t frequency, ticks;
    bool sounds;
    uint16_t divisor;
    uint64_t ticksWaited;
    bool leftOn;
  };
  constexpr Case kCases[] = {
      {"a plain tone", 440, 3, true, 1190000 / 440, 3, false},
      {"the lowest that sounds", 37, 1, true, 1190000 / 37, 1, false},
      {"a high one", 5000, 2, true, 1190000 / 5000, 2, false},
      {"under 37 Hz: nothing, no wait", 36, 5, false, 0, 0, false},
      {"a negative frequency: nothing", -440, 5, false, 0, 0, false},
      {"negative ticks: waits, then leaves it on", 1000, -4, true, 1190, 4, true},
      {"no ticks: on and straight off", 1000, 0, true, 1190, 0, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Machine machine;
    uint32_t before = TickCount();
    console::Tone(c.frequency, c.ticks);
    EXPECT_EQ(TickCount() - before, c.ticksWaited);
    const auto& tones = machine.speaker().tones();
    if (!c.sounds) {
      EXPECT_TRUE(tones.empty());
      continue;
    }
    ASSERT_EQ(tones.size(), 1u);
    EXPECT_EQ(tones[0].divisor, c.divisor);
    if (c.leftOn) {
      EXPECT_EQ(tones[0].end, Tone::kStillSounding);
    } else {
      EXPECT_EQ(tones[0].LengthTicks(), c.ticksWaited);
    }
  }
}

TEST(Tone, ASecondToneAfterOneLeftOnChangesThePitch) {
  Machine machine;
  console::Tone(1000, -2);
  console::Tone(500, 3);
  const auto& tones = machine.speaker().tones();
  ASSERT_EQ(tones.size(), 2u);
  EXPECT_EQ(tones[0].LengthTicks(), 2u);
  EXPECT_EQ(tones[1].divisor, 1190000 / 500);
  EXPECT_EQ(tones[1].LengthTicks(), 3u);
}

TEST(Bell, IsTheBiosBeepAndWritesNothing) {
  Machine machine;
  console::PlaceCursor(5, 5);
  auto page = machine.TextPage();
  console::Bell();
  const auto& tones = machine.speaker().tones();
  ASSERT_EQ(tones.size(), 1u);
  EXPECT_EQ(tones[0].FrequencyHz(), 896u);
  EXPECT_EQ(tones[0].end - tones[0].start, sim::kTimerClockHz * 31 / 64);  // about half a second
  EXPECT_EQ(machine.TextPage(), page);
  EXPECT_EQ(console::ReadCursor().column, 5);
}

}  // namespace
