// The colour and arrow sample: a mock of the chat program's split screen in the chat
// colours and with the position arrow now held in the configuration, shown until a
// key is pressed.
#pragma once

#include "editor/editor.h"

namespace editor {

// Shows the sample over the page and waits for any key, which it uses up (an extended
// key too). Afterwards the page is as it was and the current colour is the editor's
// default.
void ShowColourSample(const Editor& editor);

}  // namespace editor
