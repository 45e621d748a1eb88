// Timing in BIOS clock ticks (about 18.2 a second), the speaker, and the bell.
#pragma once

#include <cstdint>

namespace console {

// Waits for n changes of the BIOS tick count; the sign is ignored.
void WaitTicks(int16_t ticks);
// The speaker at 1190000 / frequency for the ticks (sign ignored), then off. Under
// 37 Hz nothing sounds and nothing waits; negative ticks leave the speaker on.
void Tone(int16_t frequency, int16_t ticks);
// Code 7 through the BIOS teletype.
void Bell();

}  // namespace console
