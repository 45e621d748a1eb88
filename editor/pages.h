// The two configuration pages in one frame: the chat parameters (page 1) and the
// paging hours (page 2).
#pragma once

#include <cstdint>

#include "editor/editor.h"

namespace editor {

// Opens page 2 when startPage is 2, page 1 otherwise; returns when the user presses
// Esc, with every accepted value in the record and pageMode 0.
void EditPages(Editor& editor, int16_t startPage);

}  // namespace editor
