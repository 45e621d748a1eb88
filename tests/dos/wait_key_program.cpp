// WAITKEY.COM
#include "tests/dos/wait_key.h"

extern "C" void pc_dos_program() { harness::WaitKey(); }
