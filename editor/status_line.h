// The live cells of a page's status line on row 25: insert mode, Num Lock, Caps Lock,
// the time and the date, written only when a shown value changed.
#pragma once

#include "editor/editor.h"

namespace editor {

void RefreshStatusLine(Editor& editor);
// "ON " or "OFF" in the insert cell.
void ShowInsertMode(bool on);

}  // namespace editor
