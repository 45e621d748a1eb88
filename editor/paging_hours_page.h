// Page 2: the weekly paging schedule, seven days of three periods, each with a start
// and a stop time: 42 cells.
#pragma once

#include "console/text.h"
#include "editor/editor.h"
#include "editor/page_frame.h"

namespace editor {

// Draws the page and edits its cells until Esc or PgUp.
PageExit EditPagingHours(Editor& editor);

// A stored time with blanks in front up to five characters; a longer one unchanged.
Text<80> RightAlign5(std::string_view time);

}  // namespace editor
