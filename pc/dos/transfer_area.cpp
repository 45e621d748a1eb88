// The transfer area: a buffer in the program's own segment, which DOS reaches as
// DS:offset like any of the program's data. Only code that calls DOS with texts and
// buffers needs it, so a resident program leaves it behind with its installing code.
#include "pc/pc.h"

#include "pc/dos/own_segment.h"

namespace pc {
namespace {

uint8_t transferArea[kTransferAreaSize];

}  // namespace

FarPtr TransferArea() {
  return {OwnSegment(), static_cast<uint16_t>(reinterpret_cast<uintptr_t>(transferArea))};
}

}  // namespace pc
