// The page under a sample that takes the whole screen (the flashing page message, the
// sound batch file, the colour sample): put away whole while the sample shows, and put
// back exactly as it was, so that the page under it is never redrawn.
#pragma once

#include <array>
#include <cstdint>

#include "console/screen.h"
#include "editor/editor.h"

namespace editor {

class SampleScreen {
 public:
  // Saves the text page and clears the screen in light grey on black.
  explicit SampleScreen(const Editor& editor);
  // Clears the screen in the editor's default colour, which stays the current colour,
  // and puts the saved page back.
  ~SampleScreen();

  SampleScreen(const SampleScreen&) = delete;
  SampleScreen& operator=(const SampleScreen&) = delete;

 private:
  const Editor& editor_;
  std::array<uint8_t, console::kPageBytes> page_;
};

}  // namespace editor
