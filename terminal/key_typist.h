// Types the terminal's keys on the PC's keyboard: each one as the make and break scan
// codes of its key, inside those of Shift, Ctrl and Alt, so that the PC's BIOS makes of
// it what it makes of a person's typing. A character that no key carries is keyed in
// on the keypad with Alt held, as on a PC.
#pragma once

#include "terminal/host_key.h"
#include "pc/sim/machine/machine.h"

namespace host {

void TypeKey(sim::Machine& machine, const HostKey& key);

// How many more keys the BIOS's key buffer at 0040:001E has room for.
int KeyBufferRoom(sim::Machine& machine);

}  // namespace host
