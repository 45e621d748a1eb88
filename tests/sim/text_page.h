// Reading the simulated PC's screen the way a person reads it: a cell's character and
// attribute, or the characters of a row, with rows and columns counted from 1.
#pragma once

#include <cstdint>
#include <string>

#include "pc/sim/machine.h"

namespace sim_test {

inline size_t CellOffset(int row, int column) { return static_cast<size_t>((row - 1) * 160 + (column - 1) * 2); }

inline uint8_t CharacterAt(sim::Machine& machine, int row, int column) {
  return machine.TextPage()[CellOffset(row, column)];
}

inline uint8_t AttributeAt(sim::Machine& machine, int row, int column) {
  return machine.TextPage()[CellOffset(row, column) + 1];
}

// The characters from `column` to `last` of a row.
inline std::string RowText(sim::Machine& machine, int row, int column = 1, int last = 80) {
  auto page = machine.TextPage();
  std::string text;
  for (int c = column; c <= last; ++c) text.push_back(static_cast<char>(page[CellOffset(row, c)]));
  return text;
}

}  // namespace sim_test
