#include "console/sound.h"

#include "pc/bios.h"
#include "pc/pc.h"

namespace console {
namespace {

constexpr int32_t kTimerClock = 1190000;

uint16_t Magnitude(int16_t value) { return static_cast<uint16_t>(value < 0 ? -static_cast<int32_t>(value) : value); }

}  // namespace

void WaitTicks(int16_t ticks) {
  uint16_t left = Magnitude(ticks);
  uint16_t seen = pc::PeekWord({0x40, 0x6C});
  while (left > 0) {
    pc::idle();
    uint16_t now = pc::PeekWord({0x40, 0x6C});
    if (now != seen) {
      seen = now;
      --left;
    }
  }
}

void Tone(int16_t frequency, int16_t ticks) {
  if (frequency < 37) return;
  auto divisor = static_cast<uint16_t>(kTimerClock / frequency);
  pc::OutPort(0x43, 0xB6);  // channel 2, low byte then high byte, square wave
  pc::OutPort(0x42, static_cast<uint8_t>(divisor));
  pc::OutPort(0x42, static_cast<uint8_t>(divisor >> 8));
  pc::OutPort(0x61, pc::InPort(0x61) | 3);
  WaitTicks(ticks);
  if (ticks >= 0) pc::OutPort(0x61, pc::InPort(0x61) & 0xFC);
}

void Bell() { bios::Teletype(7); }

}  // namespace console
