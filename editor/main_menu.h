// The main menu in its box on the title screen.
#pragma once

#include <cstdint>

#include "editor/editor.h"

namespace editor {

inline constexpr int16_t kEndChoice = 3;

// Enters the menu (pageMode 0; the title screen unless skipTitle is 1), draws it and
// reads keys until a choice: the item chosen, or kEndChoice for Esc (the bar, and so
// menuChoice, stay where they were).
int16_t ShowMainMenu(Editor& editor);

// Moves the selection bar from item `previous` to the item in menuChoice.
void MoveHighlight(const Editor& editor, int16_t previous);

}  // namespace editor
