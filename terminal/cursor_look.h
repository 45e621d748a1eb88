// The BIOS cursor as the terminal shows it: its place from 0040:0050, and from its
// shape at 0040:0060 whether it shows (bit 5 of the start line hides it) and whether it
// is a block (start line 4 or more above the stop line: the editors' insert mode).
#pragma once

#include <cstdint>

#include "pc/sim/machine/machine.h"

namespace host {

struct CursorLook {
  bool visible = true;
  int row = 0, column = 0;  // from 0
  bool block = false;
  friend bool operator==(const CursorLook&, const CursorLook&) = default;
};

CursorLook CursorLookOf(uint16_t position, uint16_t shape);
CursorLook CursorLookOf(sim::Machine& machine);

}  // namespace host
