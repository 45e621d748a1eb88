// The programs of the DOS session beside its command interpreter, on its path: TALKKEY,
// PVSETUP, BOARD and CHATREQ. This is the one place that names them.
#pragma once

#include "pc/sim/machine/machine.h"

namespace session {

void InstallSessionPrograms(sim::Machine& machine);

}  // namespace session
