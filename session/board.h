// BOARD, a stand-in for the board host on the sysop's console. It reads its keys through
// the BIOS, waiting, as a host does; shows each line it receives (such as the command
// word and ENTER that the chat-key chooser types) and F10 as the sysop's chat request;
// and can be made busy, so that one can watch when a resident program may pop up: a
// long file read from a slow disk (DOS busy), and a printer that does not answer (the
// BIOS waiting for its time-out). Esc ends it.
#pragma once

namespace session {

void RunBoard();

}  // namespace session
