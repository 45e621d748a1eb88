#include "pc/sim/machine/video_adapter.h"

#include <array>
#include <cstddef>

namespace sim {
namespace {

// The EGA's switches: 9 is the enhanced colour display in its high-resolution setting,
// 8 the same display set to emulate a CGA, 0Bh the monochrome display.
constexpr std::array<VideoAdapter, 11> kAdapters{{
    {1, "MDA", 0x3B4, 7, -1, false, false, 0, false},
    {2, "Hercules", 0x3B4, 7, -1, false, false, 0, true},
    {3, "CGA", 0x3D4, 3, -1, false, false, 0, false},
    {4, "EGA mono", 0x3B4, 7, -1, true, true, 0x0B, false},
    {5, "EGA colour", 0x3D4, 3, -1, true, false, 0x09, false},
    {6, "VGA on the mono port", 0x3B4, 7, 0x07, false, false, 0, false},
    {7, "VGA colour", 0x3D4, 3, 0x08, false, false, 0, false},
    {8, "MCGA mono", 0x3D4, 3, 0x0B, false, false, 0, false},
    {9, "MCGA colour", 0x3D4, 3, 0x0C, false, false, 0, false},
    {10, "EGA colour (other switch setting)", 0x3D4, 3, -1, true, false, 0x08, false},
    {11, "VGA mono display on the colour port", 0x3D4, 3, 0x07, false, false, 0, false},
}};

}  // namespace

const VideoAdapter& AdapterOfKind(int kind) {
  if (kind < 1 || kind > static_cast<int>(kAdapters.size())) kind = 7;
  return kAdapters[static_cast<size_t>(kind - 1)];
}

}  // namespace sim
