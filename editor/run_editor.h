// The configuration editor as a program: start-up, then the menu and its choices
// until the user ends it.
#pragma once

namespace editor {

// Reads its command tail from DOS; ends the program itself (it does not return).
void RunEditor();

}  // namespace editor
