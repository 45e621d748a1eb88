#include "terminal/cursor_look.h"

#include "pc/sim/bios/data_area.h"

namespace host {

CursorLook CursorLookOf(uint16_t position, uint16_t shape) {
  CursorLook look;
  look.column = position & 0xFF;
  look.row = position >> 8;
  int start = shape >> 8, stop = shape & 0x1F;
  look.visible = !(start & 0x20) && look.row < 25 && look.column < 80;
  look.block = stop - (start & 0x1F) >= 4;
  return look;
}

CursorLook CursorLookOf(sim::Machine& machine) {
  sim::Memory& memory = machine.memory();
  return CursorLookOf(memory.Word(sim::bda::At(sim::bda::kCursorPosition)),
                      memory.Word(sim::bda::At(sim::bda::kCursorShape)));
}

}  // namespace host
