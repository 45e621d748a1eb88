// SLOWDATE.COM: stays resident and makes DOS's date (function 21h/2Ah) last until the
// next timer tick, with interrupts enabled on a stack of its own, as a DOS that
// switches to its own stack lets a tick in. The benchmark's way to have a tick arrive
// during the chooser's date call, the deepest nesting of TALKKEY's interrupt stack.
#include "pc/dos.h"
#include "pc/pc.h"

namespace {

constexpr uint16_t kPreviousOffset = 0, kPreviousSegment = 2;
constexpr pc::FarPtr kTickCount{0x40, 0x6C};

pc::HandlerEnd SlowDate(pc::Regs& regs) {
  if (regs.ah() == 0x2A) {
    pc::EnableInterrupts();
    uint16_t start = pc::PeekWord(kTickCount);
    while (pc::PeekWord(kTickCount) == start) {
    }
  }
  return pc::PassOn({pc::PeekDataWord(kPreviousSegment), pc::PeekDataWord(kPreviousOffset)});
}

}  // namespace

extern "C" void pc_dos_program() {
  pc::FarPtr previous = dos::GetVector(0x21);
  pc::PokeDataWord(kPreviousOffset, previous.offset);
  pc::PokeDataWord(kPreviousSegment, previous.segment);
  dos::SetVector(0x21, pc::HandlerAddress(SlowDate));
  dos::KeepResident(0, pc::ImageParagraphs());
}
