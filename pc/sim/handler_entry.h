// The way into a handler of ours on the simulated PC, as the DOS build's entry
// (pc/dos/handler_entry.S) goes: a handler entered on a foreign stack moves to the next
// slice of its program's handler stacks and gives the slice back only when it returns.
// A handler that DOS leaves behind (a Ctrl-C that ends the program it was called from)
// never gives its slice back, as on a PC. With every slice in use the handler does not
// run: the interrupt returns as it came.
#pragma once

#include "pc/pc.h"
#include "pc/sim/machine/machine.h"

namespace sim {

Code EnterHandler(pc::Handler handler);

}  // namespace sim
