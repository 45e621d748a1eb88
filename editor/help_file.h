// The help file PVSETUP.HLP in the current directory: checked once at start-up and,
// when usable, kept open until the editor ends.
#pragma once

#include "editor/editor.h"

namespace editor {

inline constexpr uint16_t kHelpVersion = 21;

// Sets helpStatus, helpHeader and helpFile.
void OpenHelpFile(Editor& editor);
// Closes it if it is open; nothing otherwise.
void CloseHelpFile(Editor& editor);

}  // namespace editor
