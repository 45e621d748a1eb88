// TALKKEY.COM: the chat-key chooser as a DOS program.
#include "chooser/run_talkkey.h"

extern "C" void pc_dos_program() { chooser::RunTalkKey(); }
