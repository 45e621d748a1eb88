// Code page 437, the PC's character set, as the terminal shows it: every byte has a
// glyph, the control codes too (01h is ☺, 7Fh is ⌂), since the PC's screen shows
// whatever byte a cell holds.
#pragma once

#include <cstdint>
#include <optional>

namespace host {

// The Unicode character of a byte; 00h shows as a blank.
char32_t UnicodeOf(uint8_t byte);
// The byte whose glyph is this character, where code page 437 has one.
std::optional<uint8_t> Cp437Of(char32_t character);

// For a terminal whose locale cannot show Unicode: the letter of the terminal's own
// line-drawing set (the VT100 alternate characters that curses' ACS_ names stand for)
// for the box, block and arrow glyphs, 0 for the rest.
char LineDrawingOf(uint8_t byte);
// The nearest plain ASCII character to the glyph.
char NearAsciiOf(uint8_t byte);

}  // namespace host
