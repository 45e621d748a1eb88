// SEAMCHK.COM: the seam's calls, handlers and stacks checked on a real PC. Prints one
// line a check, "ok" or "FAILED", and "seam checked" at the end.
#include <array>
#include <string_view>

#include "pc/dos.h"
#include "pc/pc.h"

namespace {

constexpr uint8_t kFreeVector = 0x66;  // one of the vectors left to user programs

void Check(bool ok, std::string_view what) {
  dos::WriteStdout(ok ? "ok " : "FAILED ");
  dos::WriteStdout(what);
  dos::WriteStdout("\r\n");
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

// Entries from foreign stacks that nest, one more than the handler stacks have slices:
// each interrupt comes from a stack in a segment of its own, as from a foreign handler
// that switched stacks and chained into us while we ran, and the last finds no slice
// left, so its handler does not run. The code on those stacks keeps to registers: in
// the tiny model C++ reaches its locals through DS.
constexpr uint16_t kNestedEntries = 3;  // the slices
constexpr uint16_t kForeignStackBytes = 128;
constexpr uint16_t kKeptStacks = 8;  // in the program data, after RunsOnItsOwnStack's
alignas(16) std::array<uint8_t, (kNestedEntries + 1) * kForeignStackBytes> foreignStacks;
uint16_t entries = 0;
std::array<pc::FarPtr, kNestedEntries + 1> entryStacks;

uint16_t ForeignSegment() {
  return static_cast<uint16_t>(pc::ProgramData().segment + reinterpret_cast<uintptr_t>(foreignStacks.data()) / 16);
}

pc::FarPtr KeptStack(uint16_t depth) { return pc::ProgramData().Plus(static_cast<uint16_t>(kKeptStacks + 4 * depth)); }

void InterruptFromForeignStack() {
  uint16_t depth = entries;
  pc::EnableInterrupts();
  asm volatile("int %0" : : "i"(kFreeVector) : "memory");
  pc::FarPtr kept = KeptStack(depth);
  pc::ReturnToStack({pc::PeekWord(kept.Plus(2)), pc::PeekWord(kept)});
}

void EnterFromForeignStack() {
  pc::RunOnStack({ForeignSegment(), static_cast<uint16_t>(kForeignStackBytes * (entries + 1))}, KeptStack(entries),
                 InterruptFromForeignStack);
}

pc::HandlerEnd NestedEntry(pc::Regs&) {
  entryStacks[entries++] = pc::StackPointer();
  if (entries <= kNestedEntries) EnterFromForeignStack();
  return pc::kReturnFromInterrupt;
}

extern "C" char pc_dos_interrupt_stack[];

// Each entry on the handler stacks, each below the one it interrupted, and none more.
bool EachEntryOnASliceOfItsOwn() {
  auto bottom = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(pc_dos_interrupt_stack));
  for (uint16_t i = 0; i < kNestedEntries; ++i) {
    if (entryStacks[i].segment != pc::ProgramData().segment || entryStacks[i].offset < bottom) return false;
    if (i > 0 && entryStacks[i].offset >= entryStacks[i - 1].offset) return false;
  }
  return entries == kNestedEntries;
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
  bool kept = a == 0x12340002 && b == 0x56780002 && c == 0x9ABC0003 && d == 0xDEF00004;
  Check(kept && si == 0x13570005 && di == 0x24680006, "an interrupt keeps the upper halves of the 32-bit registers");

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

  dos::SetVector(kFreeVector, pc::HandlerAddress(NestedEntry));
  EnterFromForeignStack();
  Check(EachEntryOnASliceOfItsOwn(),
        "entries from foreign stacks that nest each move to a stack of our own, and one more does not run");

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

// The primitives, each on the free vector before a handler of ours that stands for the
// service; their places in the program data (the previous handler, the byte counted
// or flagged, the word watched and its far address) after the kept stacks.
constexpr uint16_t kPrevious = 32, kMark = 36, kWatched = 38, kWatchedAt = 40;
uint8_t markSeen = 0;
int acts = 0, statusAsked = 0, idleRaised = 0;

pc::HandlerEnd Service(pc::Regs& regs) {
  markSeen = pc::PeekDataByte(kMark);
  regs.ax = static_cast<uint16_t>(regs.ax + 1);
  regs.SetCarry(true);
  return pc::kReturnFromInterrupt;
}

pc::HandlerEnd ServiceLeavingFlags(pc::Regs& regs) {
  Service(regs);
  return pc::kReturnLeavingFlags;
}

pc::HandlerEnd ChangeTheWord(pc::Regs&) {
  pc::PokeDataWord(kWatched, static_cast<uint16_t>(pc::PeekDataWord(kWatched) + 1));
  return pc::kReturnFromInterrupt;
}

pc::HandlerEnd Act(pc::Regs&) {
  ++acts;
  return pc::kReturnFromInterrupt;
}

// A keyboard with no key for the first two questions; a read gets ENTER.
pc::HandlerEnd Keyboard(pc::Regs& regs) {
  markSeen = pc::PeekDataByte(kMark);
  if (regs.ah() == 0x01) {
    regs.SetZero(++statusAsked < 3);
  } else {
    regs.ax = 0x1C0D;
  }
  return pc::kReturnFromInterrupt;
}

pc::HandlerEnd AllowIdle(pc::Regs& regs) {
  regs.SetZero(false);
  return pc::kReturnFromInterrupt;
}

pc::HandlerEnd CountIdle(pc::Regs&) {
  ++idleRaised;
  return pc::kReturnFromInterrupt;
}

// Puts the primitive on the free vector with `service` as the handler before it.
void Install(uint8_t place, const pc::Primitive& primitive, pc::Handler service) {
  pc::FarPtr previous = pc::HandlerAddress(service);
  pc::PokeDataWord(kPrevious, previous.offset);
  pc::PokeDataWord(kPrevious + 2, previous.segment);
  dos::SetVector(kFreeVector, pc::PrimitiveAddress(place, primitive));
}

pc::Regs Call(uint16_t ax) {
  pc::Regs regs;
  regs.ax = ax;
  pc::intr(kFreeVector, regs);
  return regs;
}

[[gnu::noinline]] void CheckPrimitives() {
  using Kind = pc::Primitive::Kind;
  pc::FarPtr old = dos::GetVector(kFreeVector);
  // The program data starts as DOS left the prefix: the count starts at 0 here.
  pc::PokeDataByte(kMark, 0);
  auto counted = [](const pc::Regs& regs) {
    return markSeen == 1 && pc::PeekDataByte(kMark) == 0 && regs.ax == 6 && regs.Carry() &&
           (regs.flags & pc::kInterruptFlag);
  };
  Install(0, {Kind::kBracket, kPrevious, kMark}, Service);
  Check(counted(Call(5)), "a bracket counts while the service runs, then gives its results, interrupts enabled");
  Install(1, {Kind::kBracketLeavingFlags, kPrevious, kMark}, ServiceLeavingFlags);
  Check(counted(Call(5)), "so does a bracket around a service that leaves the caller's flags word");

  Install(2, {Kind::kDosServices, kPrevious, kMark}, Service);
  bool console = Call(0x0200).ax == 0x0201 && markSeen == 0xFF && pc::PeekDataByte(kMark) == 0;
  pc::PokeDataByte(kMark, 0xFF);
  bool other = Call(0x3000).ax == 0x3001 && markSeen == 0;
  Check(console && other && Call(0x0000).ax == 0x4C01,
        "DOS's services: a console function runs flagged, another clears the flag, 00h goes on as 4Ch");

  acts = 0;
  Install(3, {Kind::kThenWhenSet, kPrevious, kMark, Act}, Service);
  pc::PokeDataByte(kMark, 0);
  bool unset = Call(1).ax == 2 && acts == 0;
  pc::PokeDataByte(kMark, 1);
  Check(unset && Call(1).ax == 2 && acts == 1, "after the service, the act when the byte is set");

  acts = 0;
  pc::FarPtr watched = pc::ProgramData().Plus(kWatched);
  pc::PokeDataWord(kWatchedAt, watched.offset);
  pc::PokeDataWord(kWatchedAt + 2, watched.segment);
  Install(4, {Kind::kThenWhenChanged, kPrevious, kWatchedAt, Act}, ChangeTheWord);
  Call(0);
  Install(4, {Kind::kThenWhenChanged, kPrevious, kWatchedAt, Act}, Service);
  Call(0);
  Check(acts == 1, "after the service, the act when the service changed the word watched");

  pc::PokeDataByte(kMark, 0);
  pc::FarPtr idle = dos::GetVector(0x28);
  dos::SetVector(0x28, pc::HandlerAddress(CountIdle));
  Install(5, {Kind::kKeyboardServices, kPrevious, kMark, AllowIdle}, Keyboard);
  pc::Regs read = Call(0x0000);
  dos::SetVector(0x28, idle);
  Check(read.ax == 0x1C0D && statusAsked == 3 && idleRaised == 3 && markSeen == 1 && pc::PeekDataByte(kMark) == 0,
        "a waiting read raises the idle interrupt where allowed and asks for the key's status until one is there");

  dos::SetVector(kFreeVector, pc::PrimitiveAddress(6, {Kind::kFail}));
  Check(Call(0).al() == 3, "a critical error is failed");
  dos::SetVector(kFreeVector, old);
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
  Check(StackKeptBy(CheckPrimitives), "the stack is as before after every primitive");
  dos::WriteStdout("seam checked\r\n");
}
