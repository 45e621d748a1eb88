// The two file control blocks of a program's prefix (5Ch and 6Ch): the first two
// words of its command tail parsed as file names, as the command interpreter parses
// them (21h/29h, leading separators skipped) and DOS copies them into a new prefix.
// Programs that read their names from the tail leave them alone, but the bytes are
// there: a program cannot take the prefix from 5Ch on for zeros.
#pragma once

#include <string_view>

#include "pc/sim/machine/memory.h"

namespace sim {

void WriteFileControlBlocks(Memory& memory, uint16_t psp, std::string_view tail);

}  // namespace sim
