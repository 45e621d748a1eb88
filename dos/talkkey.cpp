// TALKKEY.COM: the chat-key chooser as a DOS program.
#include "chooser/run_talkkey.h"
#include "pc/program_mark.h"

// By this the simulated PC knows the file as one of its own programs.
[[gnu::section(".program_mark"), gnu::used]] constexpr auto kMark = pc::ProgramMark("TALKKEY");

extern "C" void pc_dos_program() { chooser::RunTalkKey(); }
