// The editor's start-up: the command line, the screen, the help file, the
// configuration file and the colour scheme.
#pragma once

#include "editor/editor.h"

namespace editor {

// Fills the editor-wide state. Without a path on the command line it prints the
// usage text and ends the program.
void StartUp(Editor& editor);

}  // namespace editor
