// WAITKEY, the DOS harness's foreground program, on DOS and on the simulated PC.
#pragma once

namespace harness {

void WaitKey();

}  // namespace harness
