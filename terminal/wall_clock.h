// The simulated PC's time tied to the wall clock: its timer counts 1193182 a second
// from the moment the terminal took over.
#pragma once

#include <chrono>
#include <cstdint>

#include "pc/sim/machine/speaker.h"

namespace host {

class WallClock {
 public:
  using Clock = std::chrono::steady_clock;

  explicit WallClock(uint64_t countsNow) : start_(Clock::now()), startCounts_(countsNow) {}

  // Where the machine's time should be now.
  uint64_t Counts() const {
    auto elapsed = static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start_).count());
    // Whole seconds and the rest apart, so that no product overflows.
    return startCounts_ + elapsed / kNanoseconds * sim::kTimerClockHz + elapsed % kNanoseconds * sim::kTimerClockHz / kNanoseconds;
  }

  // When the machine's time reaches `counts` (rounded up to the next nanosecond).
  Clock::time_point When(uint64_t counts) const {
    if (counts <= startCounts_) return start_;
    uint64_t elapsed = counts - startCounts_;
    uint64_t nanoseconds = elapsed / sim::kTimerClockHz * kNanoseconds +
                           (elapsed % sim::kTimerClockHz * kNanoseconds + sim::kTimerClockHz - 1) / sim::kTimerClockHz;
    return start_ + std::chrono::nanoseconds(nanoseconds);
  }

 private:
  static constexpr uint64_t kNanoseconds = 1'000'000'000;

  Clock::time_point start_;
  uint64_t startCounts_;
};

}  // namespace host
