// Finding a copy of the program that stays resident, and taking it out of memory.
#pragma once

#include <cstdint>

namespace chooser {

// The data segment of a resident copy, found by its marked banner text: below this one
// in memory, or else a program anywhere in DOS's memory chain, upper memory included
// (a copy loaded high); 0 when there is none.
uint16_t FindResidentCopy();

// Puts back the vectors the resident copy hooked, frees its memory blocks and takes
// its mark off; false when another program has hooked one of the vectors since (the
// ones put back before it stay put back) or DOS refuses to free a block.
bool RemoveResidentCopy(uint16_t resident);

}  // namespace chooser
