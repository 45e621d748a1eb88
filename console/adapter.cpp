#include "console/adapter.h"

#include "pc/bios.h"
#include "pc/pc.h"

namespace console {
namespace {

constexpr int16_t kMonoAnalogue = 0x07, kColourAnalogue = 0x08, kMcgaMonoAnalogue = 0x0B, kMcgaColourAnalogue = 0x0C;
constexpr uint8_t kEnhancedDisplaySwitches[] = {0x03, 0x09};

// A Hercules card shows the vertical sync in bit 7 of its status port; an MDA's bit
// stays still.
bool HerculesSync() {
  uint8_t first = pc::InPort(0x3BA) & 0x80;
  for (uint16_t i = 0; i < 0x8000; ++i)
    if ((pc::InPort(0x3BA) & 0x80) != first) return true;
  return false;
}

}  // namespace

int16_t AdapterKind() {
  bool monoPort = pc::PeekByte({0x40, 0x63}) == 0xB4;
  switch (bios::DisplayCombination()) {
    case kMonoAnalogue: return monoPort ? kVgaOnMonoPort : kVgaMonoOnColourPort;
    case kColourAnalogue: return kVgaColour;
    case kMcgaMonoAnalogue: return kMcgaMono;
    case kMcgaColourAnalogue: return kMcgaColour;
    default: break;  // no VGA or MCGA BIOS, or an older display behind it
  }
  bios::EgaInfo ega = bios::GetEgaInfo();
  if (ega.present) {
    if (ega.monochrome) return kEgaMono;
    for (uint8_t switches : kEnhancedDisplaySwitches)
      if ((ega.switches & 0x0F) == switches) return kEgaColour;
    return kEgaColourOtherSwitches;
  }
  if (monoPort) return HerculesSync() ? kHercules : kMda;
  return kCga;
}

}  // namespace console
