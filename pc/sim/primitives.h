// The seam's primitives (pc::Primitive) on the simulated PC, as the DOS build's
// (pc/dos/primitives.S) do their work: on the stack of the code they interrupt, with
// nothing of ours left behind when DOS or a program leaves them halfway; `act` is run as
// a handler of ours, through the handler entry.
#pragma once

#include "pc/pc.h"
#include "pc/sim/machine/machine.h"

namespace sim {

// The code of `primitive` for the program whose data is at `data`; `act` is the far
// address of its act, where it has one.
Code PrimitiveCode(const pc::Primitive& primitive, pc::FarPtr data, pc::FarPtr act);

}  // namespace sim
