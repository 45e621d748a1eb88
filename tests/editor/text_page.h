// Reading the simulated PC's text page the way a person reads the screen, and a page
// to cover with a sample and expect back afterwards.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "console/screen.h"

namespace editor_test {

using Page = std::array<uint8_t, 4000>;

inline size_t CellOffset(int row, int column) { return static_cast<size_t>((row - 1) * 160 + (column - 1) * 2); }

// The 80 characters of a row, 1 to 25, as code page 437 bytes.
inline std::string RowText(const Page& page, int row) {
  std::string text;
  for (int column = 1; column <= 80; ++column) text.push_back(static_cast<char>(page[CellOffset(row, column)]));
  return text;
}

inline uint8_t AttrAt(const Page& page, int row, int column) { return page[CellOffset(row, column) + 1]; }

// A text padded with blanks to a whole row.
inline std::string Row(std::string text) {
  text.resize(80, ' ');
  return text;
}

// Something like a page of the editor, in several colours, for a sample to cover.
inline void DrawSomePage() {
  for (int16_t row = 1; row <= 25; ++row) {
    std::string text = "Row " + std::to_string(row) + " of the page under the sample";
    console::WriteText(text, row, static_cast<int16_t>(row), static_cast<TextAttr>(0x10 + row));
  }
}

}  // namespace editor_test
