// The help window over a page: the topic of the field that has the cursor (page 1) or
// the paging hours page's topic, read from the help file; Esc closes it and the page
// comes back exactly as it was.
#pragma once

#include "editor/editor.h"

namespace editor {

inline constexpr int16_t kPagingHoursTopic = 18;

void ShowHelp(Editor& editor);

}  // namespace editor
