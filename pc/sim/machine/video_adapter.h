// The display adapters the simulated PC can have, each with the answers its BIOS gives
// to the identification calls: the controller port at 0040:0063, the text mode, the
// VGA/MCGA display combination, the EGA information, and the Hercules status port.
#pragma once

#include <cstdint>

namespace sim {

struct VideoAdapter {
  int kind = 0;  // 1 MDA ... 11 VGA mono display on the colour port, as the console numbers them
  const char* name = "";
  uint16_t crtcPort = 0;
  uint8_t mode = 0;                  // 7 monochrome text or 3 colour text
  int16_t displayCombination = -1;   // the 1A00h answer in BL; -1 when the BIOS lacks it
  bool ega = false;
  bool egaMonochrome = false;
  uint8_t egaSwitches = 0;
  bool hercules = false;  // bit 7 of port 3BAh toggles with the vertical sync

  uint16_t TextSegment() const { return mode == 7 ? 0xB000 : 0xB800; }
};

// Kinds 1 to 11; any other number gives the VGA colour adapter.
const VideoAdapter& AdapterOfKind(int kind);

}  // namespace sim
