// PVSETUP.COM: the configuration editor as a DOS program.
#include "editor/run_editor.h"

extern "C" void pc_dos_program() { editor::RunEditor(); }
