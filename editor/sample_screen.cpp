#include "editor/sample_screen.h"

namespace editor {

SampleScreen::SampleScreen(const Editor& editor) : editor_(editor) {
  console::SaveScreen(page_);
  console::SetColour(7, 0);
  console::ClearScreen();
}

SampleScreen::~SampleScreen() {
  // Bright white on the scheme's background: the colour every screen clear of the
  // editor uses.
  console::SetColour(15, editor_.scheme.colorDisplay);
  console::ClearScreen();
  console::RestoreScreen(page_);
}

}  // namespace editor
