// Reading the simulated PC's screen as a person reads it: the characters of a row or
// a stretch of one, and the attribute of a cell. Rows and columns count from 1.
#pragma once

#include <cstdint>
#include <string>

#include "pc/sim/machine.h"

namespace test {

inline std::string TextAt(const sim::Machine& machine, int row, int column, int length) {
  auto page = machine.TextPage();
  std::string text;
  for (int i = 0; i < length; ++i) text.push_back(static_cast<char>(page[static_cast<size_t>(((row - 1) * 80 + column - 1 + i) * 2)]));
  return text;
}

inline std::string Row(const sim::Machine& machine, int row) { return TextAt(machine, row, 1, 80); }

inline uint8_t AttrAt(const sim::Machine& machine, int row, int column) {
  return machine.TextPage()[static_cast<size_t>(((row - 1) * 80 + column - 1) * 2 + 1)];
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
