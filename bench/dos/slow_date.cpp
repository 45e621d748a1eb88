// SLOWDATE.COM: "SLOWDATE [ticks]" stays resident and makes DOS's date (function
// 21h/2Ah) last that many timer ticks (one unless told), with interrupts enabled on a
// stack of its own, as a DOS that switches to its own stack lets ticks and keys in. The
// benchmark's way to have them arrive during the chooser's date call, where TALKKEY's
// handlers meet a foreign stack below its pop-up.
#include <array>

#include "pc/dos.h"
#include "pc/pc.h"

namespace {

constexpr uint16_t kPreviousOffset = 0, kPreviousSegment = 2, kTicks = 4;
constexpr pc::FarPtr kTickCount{0x40, 0x6C};

pc::HandlerEnd SlowDate(pc::Regs& regs) {
  if (regs.ah() == 0x2A) {
    pc::EnableInterrupts();
    uint16_t start = pc::PeekWord(kTickCount);
    while (static_cast<uint16_t>(pc::PeekWord(kTickCount) - start) < pc::PeekDataWord(kTicks)) {
    }
  }
  return pc::PassOn({pc::PeekDataWord(kPreviousSegment), pc::PeekDataWord(kPreviousOffset)});
}

}  // namespace

extern "C" void pc_dos_program() {
  std::array<uint8_t, 127> tail;
  uint8_t length = dos::CommandTail(tail);
  uint16_t ticks = 0;
  for (uint8_t i = 0; i < length; ++i) {
    if (tail[i] >= '0' && tail[i] <= '9') ticks = static_cast<uint16_t>(ticks * 10 + tail[i] - '0');
  }
  pc::PokeDataWord(kTicks, ticks ? ticks : 1);
  pc::FarPtr previous = dos::GetVector(0x21);
  pc::PokeDataWord(kPreviousOffset, previous.offset);
  pc::PokeDataWord(kPreviousSegment, previous.segment);
  dos::SetVector(0x21, pc::HandlerAddress(SlowDate));
  dos::KeepResident(0, pc::ImageParagraphs());
}
