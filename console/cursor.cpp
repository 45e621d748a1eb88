#include "console/cursor.h"

#include "pc/bios.h"

namespace console {

void PlaceCursor(int16_t row, int16_t column) {
  bios::SetCursorPosition(static_cast<uint8_t>(row - 1), static_cast<uint8_t>(column - 1));
}

void PlaceCursor(int16_t row, int16_t column, uint8_t startLine, uint8_t stopLine) {
  bios::SetCursorShape(startLine & 0x1F, stopLine & 0x1F);
  PlaceCursor(row, column);
}

void HideCursor() {
  bios::Cursor cursor = bios::ReadCursor();
  bios::SetCursorShape(cursor.startLine | bios::kCursorHidden, cursor.stopLine);
}

CursorState ReadCursor() {
  bios::Cursor cursor = bios::ReadCursor();
  return {static_cast<int16_t>(cursor.row + 1), static_cast<int16_t>(cursor.column + 1),
          static_cast<uint8_t>(cursor.startLine & 0x1F), cursor.stopLine,
          (cursor.startLine & bios::kCursorHidden) != 0};
}

}  // namespace console
