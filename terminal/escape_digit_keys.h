// Esc then a digit as a function key, for terminals that keep F10 (or another function
// key) for a menu of their own: Esc 1 to Esc 9 are F1 to F9 and Esc 0 is F10, as in some
// terminal file managers. The digit may follow the Esc by up to kEscapeDigitWait, so a
// lone Esc waits that long before it is the Esc key.
#pragma once

#include <chrono>

#include "terminal/key_table.h"

namespace host {

inline constexpr std::chrono::milliseconds kEscapeDigitWait{500};

void AddEscapeDigitKeys(KeyTable& table);

}  // namespace host
