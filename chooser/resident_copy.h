// Finding a copy of the program that stays resident, and taking it out of memory.
#pragma once

#include <cstdint>

namespace chooser {

// The data segment of a resident copy below this one in memory, found by its marked
// banner text; 0 when there is none.
uint16_t FindResidentCopy();

// Puts back the vectors the resident copy hooked, frees its memory blocks and takes
// its mark off; false when another program has hooked one of the vectors since (the
// ones put back before it stay put back) or DOS refuses to free a block.
bool RemoveResidentCopy(uint16_t resident);

}  // namespace chooser
