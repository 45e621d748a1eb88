// Reading keys without waiting, and the lock keys' state.
#pragma once

#include <cstdint>

#include "console/key_code.h"

namespace console {

// Through DOS (direct console input), as the editor reads.
KeyCode ReadKeyThroughDos();
// Through the BIOS, as the chooser reads: it must not enter DOS.
KeyCode ReadKeyThroughBios();

// -1 when the lock is on, 0 when off, from the BIOS flags at 0040:0017.
int16_t CapsLockState();
int16_t NumLockState();

}  // namespace console
