// What the two configuration pages share: the frame with the editor's title, the
// status line template on row 25, and the clearing of the page's interior.
#pragma once

#include "editor/editor.h"

namespace editor {

// How a page was left: Esc ends the pages, PgDn on page 1 and PgUp on page 2 switch.
enum class PageExit { kLeave, kOtherPage };

// Whether the title text is still the one the editor was built with.
bool TitleIntact();
void DrawPageFrame(const Editor& editor);
// Rows 2 to 24 blank in textAttr, inside the frame.
void ClearPageInterior(const Editor& editor);

}  // namespace editor
