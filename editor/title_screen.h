// The editor's title screen: the border (or, on a monochrome screen, a shaded field),
// the framed PALAVER logo and the notice line.
#pragma once

#include "editor/editor.h"

namespace editor {

void DrawTitleScreen(const Editor& editor);

}  // namespace editor
