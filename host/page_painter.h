// Draws the PC's text page on the terminal: the cells that changed since the last
// frame, the cursor, and one refresh. A terminal smaller than 80 × 25 gets a plain
// message instead, and the page again once it is large enough.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "host/colour_pairs.h"
#include "host/cursor_look.h"
#include "host/curses_screen.h"

namespace host {

using TextPage = std::array<uint8_t, 4000>;

class PagePainter {
 public:
  explicit PagePainter(CursesScreen& screen) : screen_(screen), pairs_(screen.colourPairs()) {}

  void Paint(const TextPage& page, const CursorLook& cursor);
  // The terminal's contents are not known any more (a resize, a stop): the next frame
  // draws everything.
  void Invalidate() {
    shown_.reset();
    tooSmallShown_ = false;
  }

 private:
  // False when the colour pairs ran out on the way.
  bool DrawCells(const TextPage& page, bool whole);
  bool DrawCell(int row, int column, uint8_t character, uint8_t attribute);
  void ShowTooSmall();

  CursesScreen& screen_;
  ColourPairs pairs_;
  std::optional<TextPage> shown_;
  std::optional<CursorLook> cursorShown_;
  bool tooSmallShown_ = false;
};

}  // namespace host
