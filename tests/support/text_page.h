// Reading the simulated PC's screen as a person reads it: the characters of a row or
// a stretch of one, and the attribute of a cell, from the machine or from a page kept
// earlier. Rows and columns count from 1.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "console/screen.h"
#include "pc/sim/machine/machine.h"

namespace test {

using Page = std::array<uint8_t, 4000>;

inline size_t CellOffset(int row, int column) { return static_cast<size_t>((row - 1) * 160 + (column - 1) * 2); }

inline std::string TextAt(const Page& page, int row, int column, int length) {
  std::string text;
  for (int i = 0; i < length; ++i) text.push_back(static_cast<char>(page[CellOffset(row, column + i)]));
  return text;
}
inline std::string RowText(const Page& page, int row) { return TextAt(page, row, 1, 80); }
inline uint8_t AttrAt(const Page& page, int row, int column) { return page[CellOffset(row, column) + 1]; }

inline std::string TextAt(const sim::Machine& machine, int row, int column, int length) {
  return TextAt(machine.TextPage(), row, column, length);
}
inline std::string Row(const sim::Machine& machine, int row) { return RowText(machine.TextPage(), row); }
inline uint8_t AttrAt(const sim::Machine& machine, int row, int column) { return AttrAt(machine.TextPage(), row, column); }

// A text padded with blanks to a whole row.
inline std::string Padded(std::string text) {
  text.resize(80, ' ');
  return text;
}

// Something like a page of the editor, in several colours, for a window to cover.
inline void DrawSomePage() {
  for (int16_t row = 1; row <= 25; ++row) {
    std::string text = "Row " + std::to_string(row) + " of the page under the sample";
    console::WriteText(text, row, row, static_cast<TextAttr>(0x10 + row));
  }
}

// The BIOS cursor: row and column from 1.
struct CursorPlace {
  int row, column;
  friend bool operator==(const CursorPlace&, const CursorPlace&) = default;
};
inline CursorPlace Cursor(sim::Machine& machine) {
  return {machine.memory().Byte({0x40, 0x51}) + 1, machine.memory().Byte({0x40, 0x50}) + 1};
}

}  // namespace test
