// PVSETUP.COM: the configuration editor as a DOS program.
#include "editor/run_editor.h"
#include "pc/program_mark.h"

// By this the simulated PC knows the file as one of its own programs.
[[gnu::section(".program_mark"), gnu::used]] constexpr auto kMark = pc::ProgramMark("PVSETUP");

extern "C" void pc_dos_program() { editor::RunEditor(); }
