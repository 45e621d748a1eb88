#include "editor/run_editor.h"

#include "console/screen.h"
#include "editor/choice.h"
#include "editor/main_menu.h"
#include "editor/start_up.h"
#include "pc/pc.h"

namespace editor {

void RunEditor() {
  pc::StartUp();
  // The state lives as long as the program: in its data, not on its small stack.
  static Editor editor;
  editor = Editor{};
  console::Begin();
  StartUp(editor);
  while (true) HandleChoice(editor, ShowMainMenu(editor));
}

}  // namespace editor
