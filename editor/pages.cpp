#include "editor/pages.h"

namespace editor {

void EditPages(Editor& editor, int16_t) { editor.pageMode = 0; }

}  // namespace editor
