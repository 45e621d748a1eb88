// The PC's text attributes on a terminal's colours. The PC numbers its colours blue,
// green, cyan, red, magenta, brown, grey; ANSI numbers them red, green, yellow, blue,
// magenta, cyan, white: red and blue (and cyan and brown) swap places.
#pragma once

#include <cstdint>

namespace host {

enum class ColourDepth { kNone, kEight, kSixteen };

// Sixteen foreground colours where the terminal has them, eight (bright as bold) where
// it has eight, none on a monochrome terminal.
ColourDepth DepthFor(int colours);

struct CellStyle {
  int16_t foreground = 7;  // ANSI colour: 0-15 at sixteen colours, else 0-7
  int16_t background = 0;  // ANSI colour 0-7
  bool bold = false;
  bool blink = false;
  bool reverse = false;  // without colours: a light background
  // Foreground and background are one colour, so the glyph cannot be seen: the cell
  // is drawn blank.
  bool blank = false;
  friend bool operator==(const CellStyle&, const CellStyle&) = default;
};

CellStyle StyleOf(uint8_t attribute, ColourDepth depth);

}  // namespace host
