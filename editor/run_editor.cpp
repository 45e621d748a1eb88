#include "editor/run_editor.h"

#include "pc/dos.h"

namespace editor {

// Stand-in until the editor's start-up lands.
void RunEditor() { dos::Exit(0); }

}  // namespace editor
