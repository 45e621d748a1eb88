// The paging sound sample: the alert that the chat program gives the sysop when a
// caller pages, played once from the chat parameters page so that the sysop can try
// the chosen sound.
#pragma once

#include "editor/editor.h"

namespace editor {

// Plays the alert of config.pageSound once and returns by itself, reading no key;
// keys pressed meanwhile stay waiting. The alerts that use the screen (7, the flashing
// message, and 8, the batch file) put the page back as it was.
void PlayPagingSound(const Editor& editor);

}  // namespace editor
