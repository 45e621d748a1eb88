// The key strings that the terminal's terminfo entry gives: the standard ones (kcuu1,
// kf1...) and ncurses' extended names for the keys with modifiers (kUP5 is Ctrl+Up).
#pragma once

#include "terminal/key_table.h"

namespace host {

// Adds them to the table, over any common form with the same bytes.
void AddTerminfoKeys(KeyTable& table);

}  // namespace host
