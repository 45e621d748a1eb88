// The programs of the DOS session beside its command interpreter: TALKKEY, PVSETUP,
// BOARD and CHATREQ, files of the session's own folder C:\PCDOS, which is on the path.
// The DOS builds of TALKKEY and PVSETUP run as they do, wherever their files lie. This
// is the one place that names them.
#pragma once

#include "pc/sim/machine/machine.h"

namespace session {

void InstallSessionPrograms(sim::Machine& machine);

}  // namespace session
