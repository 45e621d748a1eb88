// SEAMCHK.COM: the seam's calls, handlers and stacks checked on a real PC. Prints one
// line a check, "ok" or "FAILED", and "seam checked" at the end.
#include <array>
#include <string_view>

#include "pc/dos.h"
#include "pc/pc.h"

namespace {

constexpr uint8_t kFreeVector = 0x66;  // one of the vectors left to user programs

void Say(std::string_view text) {
  dos::WriteFile(dos::kStdout, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

void Check(bool ok, std::string_view what) {
  Say(ok ? "ok " : "FAILED ");
  Say(what);
  Say("\r\n");
}

uint16_t seenFlags = 0;
bool interruptsInHandler = true;

pc::HandlerEnd AddOne(pc::Regs& regs) {
  seenFlags = regs.flags;
  uint16_t flags;
  asm volatile("pushfw\n\tpopw %0" : "=r"(flags));
  interruptsInHandler = (flags & pc::kInterruptFlag) != 0;
  regs.ax = static_cast<uint16_t>(regs.ax + 1);
  regs.SetCarry(true);
  return pc::kReturnFromInterrupt;
}

pc::HandlerEnd CarryLeavingFlags(pc::Regs& regs) {
  regs.bx = 0x1234;
  regs.SetCarry(true);
  return pc::kReturnLeavingFlags;
}

pc::HandlerEnd Twice(pc::Regs& regs) {
  regs.cx = static_cast<uint16_t>(regs.cx * 2);
  return pc::kReturnFromInterrupt;
}

pc::HandlerEnd DoubleThenPassOn(pc::Regs& regs) {
  regs.dx = 7;
  regs.cx = static_cast<uint16_t>(regs.cx + 1);
  return pc::PassOn(pc::HandlerAddress(Twice));
}

// The routine on a stack of its own: it calls DOS with interrupts enabled, then goes
// back; the kept stack is in the program data.
std::array<uint8_t, 512> bodyStack;
pc::FarPtr bodySaw;
uint16_t bodyVersion = 0;

void Body() {
  bodySaw = pc::StackPointer();
  pc::EnableInterrupts();
  bodyVersion = dos::GetVersion().major;
  pc::ReturnToStack({pc::PeekWord(pc::ProgramData().Plus(2)), pc::PeekWord(pc::ProgramData())});
}

pc::HandlerEnd RunsOnItsOwnStack(pc::Regs& regs) {
  auto top = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(bodyStack.data() + bodyStack.size()));
  pc::RunOnStack({pc::StackPointer().segment, top}, pc::ProgramData(), Body);
  regs.ax = 0x600D;
  return pc::kReturnFromInterrupt;
}

[[gnu::noinline]] pc::FarPtr Probe() { return pc::StackPointer(); }

[[gnu::noinline]] void CheckCalls() {
  int local = 42;

  pc::Regs version;
  version.ax = 0x3000;
  pc::intr(0x21, version);
  Check(version.al() >= 2, "DOS answers through intr");

  pc::Regs missing;
  missing.ax = 0x3D00;
  missing.ds = pc::TransferArea().segment;
  missing.dx = pc::TransferArea().offset;
  pc::PokeByte(pc::TransferArea(), 0);
  pc::intr(0x21, missing);
  Check(missing.Carry() && missing.ax == 2, "a DOS error comes back with the carry flag");

  pc::Regs one;
  one.ax = 41;
  one.flags = pc::kZeroFlag;
  pc::CallHandler(pc::HandlerAddress(AddOne), one);
  Check(one.ax == 42 && one.Carry() && (seenFlags & pc::kZeroFlag), "a called handler gets and returns registers and flags");
  Check(interruptsInHandler, "a called handler keeps the interrupt flag as it was");

  pc::FarPtr old = dos::GetVector(kFreeVector);
  dos::SetVector(kFreeVector, pc::HandlerAddress(AddOne));
  pc::Regs viaVector;
  viaVector.ax = 1;
  pc::intr(kFreeVector, viaVector);
  Check(viaVector.ax == 2 && !interruptsInHandler, "intr runs a handler of ours with interrupts disabled");

  // The handler's register block holds only the lower halves: the upper ones come back
  // as they were, whether the entry saves them or the C++ code keeps them.
  uint32_t a = 0x12340001, b = 0x56780002, c = 0x9ABC0003, d = 0xDEF00004, si = 0x13570005, di = 0x24680006;
  asm volatile("int %6" : "+a"(a), "+b"(b), "+c"(c), "+d"(d), "+S"(si), "+D"(di) : "i"(kFreeVector) : "memory", "cc");
  Check(a == 0x12340002 && b == 0x56780002 && c == 0x9ABC0003 && d == 0xDEF00004 && si == 0x13570005 && di == 0x24680006,
        "an interrupt keeps the upper halves of the 32-bit registers");

  dos::SetVector(kFreeVector, pc::HandlerAddress(CarryLeavingFlags));
  pc::Regs leaving;
  pc::intr(kFreeVector, leaving);
  Check(leaving.bx == 0x1234 && leaving.Carry(), "RETF leaving the flags gives the handler's flags");

  dos::SetVector(kFreeVector, pc::HandlerAddress(DoubleThenPassOn));
  pc::Regs passed;
  passed.cx = 5;
  pc::intr(kFreeVector, passed);
  Check(passed.cx == 12 && passed.dx == 7, "a handler passes on to the next one, which returns to the caller");

  dos::SetVector(kFreeVector, pc::HandlerAddress(RunsOnItsOwnStack));
  pc::Regs own;
  pc::intr(kFreeVector, own);
  auto bodyTop = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(bodyStack.data() + bodyStack.size()));
  Check(own.ax == 0x600D && bodyVersion >= 2 && bodySaw.offset < bodyTop && bodySaw.offset >= bodyTop - 64,
        "a handler runs a routine on a stack of its own and comes back");

  dos::SetVector(kFreeVector, old);
  constexpr std::string_view kCopied = "far to far";
  pc::FarPtr from = pc::TransferArea(), to = from.Plus(64);
  pc::WriteFar(from, {reinterpret_cast<const uint8_t*>(kCopied.data()), kCopied.size()});
  pc::CopyFar(from, to, kCopied.size());
  std::array<uint8_t, kCopied.size()> copied;
  pc::ReadFar(to, copied);
  Check(std::string_view(reinterpret_cast<const char*>(copied.data()), copied.size()) == kCopied,
        "a block is copied from one far place to another");
  Check(local == 42, "the caller's variables are as before");
  Check(pc::HandlerAddress(AddOne) == pc::HandlerAddress(AddOne), "a handler keeps its address");
}

// Whether the calls leave the stack where they found it: probed at one call depth,
// with nothing pushed between the probes but the calls themselves.
[[gnu::noinline]] bool StackKeptBy(void (*calls)()) {
  pc::FarPtr before = Probe();
  calls();
  return Probe() == before;
}

}  // namespace

extern "C" void pc_dos_program() {
  Check(StackKeptBy(CheckCalls), "the stack is as before after every call");
  Say("seam checked\r\n");
}
