// Page 1: the seventeen chat parameters.
#pragma once

#include "editor/editor.h"
#include "editor/page_frame.h"

namespace editor {

// Draws the page and edits its fields until Esc or PgDn.
PageExit EditChatParameters(Editor& editor);

}  // namespace editor
