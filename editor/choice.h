// Carrying out the menu's choice: a page, or the save question and the end.
#pragma once

#include <cstdint>

#include "editor/editor.h"

namespace editor {

// Choices 1 and 2 edit a page and return to the menu; 3 (also Esc in the menu) asks
// whether to save, and either ends the program or, on Esc, returns to the menu.
void HandleChoice(Editor& editor, int16_t choice);

// Puts the screen back as it was before the start, closes the help file and ends the
// program with exit code 0.
[[noreturn]] void EndEditor(Editor& editor);

}  // namespace editor
