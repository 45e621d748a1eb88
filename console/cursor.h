// The BIOS cursor: its place (rows and columns from 1), its start and stop scan lines,
// and whether it shows.
#pragma once

#include <cstdint>

namespace console {

struct CursorState {
  int16_t row = 1, column = 1;
  uint8_t startLine = 0, stopLine = 0;
  bool hidden = false;
};

void PlaceCursor(int16_t row, int16_t column);
// Placed, shown, with these scan lines.
void PlaceCursor(int16_t row, int16_t column, uint8_t startLine, uint8_t stopLine);
// Hidden; the shape is kept for when it shows again.
void HideCursor();
CursorState ReadCursor();

}  // namespace console
