#include "console/desqview.h"

#include "console/screen.h"
#include "pc/bios.h"
#include "pc/dos.h"

namespace console {

uint16_t DesqviewVersion() { return dos::DesqviewVersion(); }

uint16_t ShadowBuffer() {
  uint16_t adapter = AdapterSegment();
  uint16_t shadow = bios::ShadowBuffer(adapter);
  return shadow == adapter ? 0 : shadow;
}

void GiveUpTimeSlice() { bios::DesqviewPause(); }

}  // namespace console
