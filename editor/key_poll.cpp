#include "editor/key_poll.h"

#include "console/desqview.h"
#include "console/keyboard.h"
#include "editor/status_line.h"
#include "pc/pc.h"

namespace editor {

KeyCode WaitForKey(Editor& editor) {
  while (true) {
    KeyCode key = console::ReadKeyThroughDos();
    if (editor.underMultitasker == 1) console::GiveUpTimeSlice();
    // Also on the poll that brings the key.
    if (editor.pageMode == 1) RefreshStatusLine(editor);
    if (key != key::kNone) return key;
    pc::idle();
  }
}

}  // namespace editor
