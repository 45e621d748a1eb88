#include "pc/sim/machine/speaker.h"

#include "pc/sim/machine/kept_log.h"

namespace sim {
namespace {

constexpr size_t kKeptTones = 4096;

}  // namespace

void Speaker::WriteControl(uint8_t value) {
  // Only channel 2 with low byte then high byte is the speaker's; a new control word
  // starts the byte pair again.
  if ((value & 0xC0) == 0x80) expectHigh_ = false;
}

void Speaker::WriteCounter(uint8_t value, uint64_t now) {
  if (!expectHigh_) {
    pendingLow_ = value;
    expectHigh_ = true;
    return;
  }
  expectHigh_ = false;
  divisor_ = static_cast<uint16_t>(pendingLow_ | value << 8);
  Update(now);
}

void Speaker::WritePortB(uint8_t value, uint64_t now) {
  portB_ = value;
  Update(now);
}

uint8_t Speaker::ReadPortB() {
  refreshToggle_ = !refreshToggle_;  // bit 4 follows memory refresh; timing loops watch it
  return static_cast<uint8_t>((portB_ & 0x0F) | (refreshToggle_ ? 0x10 : 0));
}

void Speaker::Update(uint64_t now) {
  bool wasSounding = !tones_.empty() && tones_.back().end == Tone::kStillSounding;
  if (wasSounding && (!Sounding() || tones_.back().divisor != divisor_)) {
    tones_.back().end = now;
    wasSounding = false;
    if (!Sounding() && listener_) listener_(0);
  }
  if (Sounding() && !wasSounding) {
    tones_.push_back({divisor_, now, Tone::kStillSounding});
    KeepNewest(tones_, kKeptTones);
    if (listener_) listener_(tones_.back().FrequencyHz());
  }
}

}  // namespace sim
