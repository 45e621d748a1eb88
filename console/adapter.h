// Which display adapter the PC has, found through the BIOS.
#pragma once

#include <cstdint>

namespace console {

enum AdapterKinds : int16_t {
  kMda = 1,
  kHercules = 2,
  kCga = 3,
  kEgaMono = 4,
  kEgaColour = 5,
  kVgaOnMonoPort = 6,
  kVgaColour = 7,
  kMcgaMono = 8,
  kMcgaColour = 9,
  kEgaColourOtherSwitches = 10,
  kVgaMonoOnColourPort = 11,
};

// 1 to 11, as the names above.
int16_t AdapterKind();

}  // namespace console
