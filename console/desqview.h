// The DESQview multitasker, when the PC runs one.
#pragma once

#include <cstdint>

namespace console {

// Its version (major in the high byte), 0 when it is not there.
uint16_t DesqviewVersion();
// The segment of the window's shadow buffer, 0 when there is none.
uint16_t ShadowBuffer();
// Gives the rest of the time slice back to the multitasker.
void GiveUpTimeSlice();

}  // namespace console
