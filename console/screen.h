// The text screen: 25 rows of 80 cells, each a character and a TextAttr, written
// straight into screen memory. Rows and columns count from 1.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

using TextAttr = uint8_t;

namespace console {

inline constexpr uint16_t kPageBytes = 4000;
inline constexpr TextAttr kCharactersOnly = 255;  // a fill that blanks the characters and keeps the colours

// Sets the console back to its start: the screen segment by the adapter's rule, the
// current colour light grey on black. A program calls it first.
void Begin();

// B000h when the BIOS byte at 0040:0063 is B4h (a monochrome controller), else B800h;
// or the segment given to UseScreenSegment (a multitasker's shadow buffer).
uint16_t ScreenSegment();
void UseScreenSegment(uint16_t segment);
// The adapter's own text memory by that rule, whatever UseScreenSegment said.
uint16_t AdapterSegment();

// Cells written at (row - 1) × 160 + (column - 1) × 2; the cursor does not move.
void WriteText(std::string_view text, int16_t row, int16_t column, TextAttr attr);
// The same into the text page at `segment`: a resident program keeps its own.
void WriteText(uint16_t segment, std::string_view text, int16_t row, int16_t column, TextAttr attr);
// The same in the current colour; on a CGA each cell waits for the retrace, which
// keeps the snow off its screen.
void WriteTextInCurrentColour(std::string_view text, int16_t row, int16_t column);

// A colour pair: foreground 0-31 (16 and up blink), background 0-7.
constexpr TextAttr ColourPair(int16_t foreground, int16_t background) {
  return static_cast<TextAttr>((foreground & 15) + (foreground >= 16 ? 128 : 0) + 16 * (background & 7));
}
void SetColour(int16_t foreground, int16_t background);
TextAttr CurrentColour();

// The whole screen blank in the current colour, the cursor at 1, 1.
void ClearScreen();
// Blanks a rectangle in the adapter's own screen memory; kCharactersOnly keeps the
// attributes there.
void FillRectangle(int16_t top, int16_t left, int16_t bottom, int16_t right, TextAttr attr);
// Cells (character, attribute) of a rectangle, row by row; the buffer holds
// 2 × width × height bytes.
void SaveRectangle(int16_t top, int16_t left, int16_t bottom, int16_t right, std::span<uint8_t> buffer);
void RestoreRectangle(int16_t top, int16_t left, int16_t bottom, int16_t right, std::span<const uint8_t> buffer);
// The whole text page, 4000 bytes, to and from the program's memory.
void SaveScreen(std::span<uint8_t, kPageBytes> buffer);
void RestoreScreen(std::span<const uint8_t, kPageBytes> buffer);

}  // namespace console
