// How the editor waits for a key: polling DOS without waiting, giving the time slice
// back under DESQview, and keeping a page's status line current meanwhile.
#pragma once

#include "console/key_code.h"
#include "editor/editor.h"

namespace editor {

KeyCode WaitForKey(Editor& editor);

}  // namespace editor
