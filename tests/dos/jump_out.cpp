// JUMPOUT.COM: waits for a key through the BIOS and leaves the wait by a jump out of
// its interrupt 28h handler once a key has come, as a program whose idle handler
// longjmps back into it does: whatever raised interrupt 28h is left behind, as DOS
// leaves it behind when it ends a program on Ctrl-C. Then it reads the key and ends.
#include <array>

#include "pc/bios.h"
#include "pc/dos.h"
#include "pc/pc.h"

namespace {

// In the program's data: the stack the wait left (offset, segment), and the idle
// handler before this one's.
constexpr uint16_t kKeptStack = 0, kPreviousIdle = 4;

std::array<uint8_t, 1024> waitStack;

pc::FarPtr Kept(uint16_t at) { return {pc::PeekDataWord(at + 2), pc::PeekDataWord(at)}; }

pc::HandlerEnd Idle(pc::Regs&) {
  if (bios::KeyWaiting()) pc::ReturnToStack(Kept(kKeptStack));
  return pc::PassOn(Kept(kPreviousIdle));
}

void Wait() {
  pc::EnableInterrupts();
  bios::ReadKey();
  // The key came without the idle interrupt: there is nothing to leave behind.
  pc::DisableInterrupts();
  pc::ReturnToStack(Kept(kKeptStack));
}

}  // namespace

extern "C" void pc_dos_program() {
  dos::WriteStdout("JUMPOUT is waiting for a key\r\n");
  pc::FarPtr idle = dos::GetVector(0x28);
  pc::PokeDataWord(kPreviousIdle, idle.offset);
  pc::PokeDataWord(kPreviousIdle + 2, idle.segment);
  dos::SetVector(0x28, pc::HandlerAddress(Idle));
  auto top = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(waitStack.data() + waitStack.size()));
  pc::RunOnStack({pc::ProgramData().segment, top}, pc::ProgramData().Plus(kKeptStack), Wait);
  pc::EnableInterrupts();
  dos::SetVector(0x28, idle);
  if (bios::KeyWaiting()) bios::ReadKey();
}
