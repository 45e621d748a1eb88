// The seam on the simulated PC: every pc:: operation acts on the current machine, as
// the code whose segment is the machine's code segment.
#include "pc/pc.h"
#include "pc/sim/dos/dos.h"
#include "pc/sim/handler_entry.h"
#include "pc/sim/primitives.h"
#include "pc/sim/machine/machine.h"

namespace sim {
namespace {

// Thrown by ReturnToStack to the RunOnStack whose stack it goes back to.
struct StackReturned {};

// How many RunOnStack calls wait for their ReturnToStack.
int stacksKept = 0;

}  // namespace
}  // namespace sim

namespace pc {

using sim::Dos;
using sim::Machine;

void intr(uint8_t n, Regs& regs) {
  // Like any call of an interrupt from a high-level language, the stack is as before
  // afterwards, also when the service leaves the caller's flags on it.
  Machine& machine = Machine::Current();
  machine.Running();
  FarPtr before = machine.StackPointer();
  machine.Interrupt(n, regs);
  machine.SetStackPointer(before);
}

uint8_t PeekByte(FarPtr at) { return Machine::Current().memory().Byte(at); }
uint16_t PeekWord(FarPtr at) { return Machine::Current().memory().Word(at); }
void PokeByte(FarPtr at, uint8_t value) { Machine::Current().memory().SetByte(at, value); }
void PokeWord(FarPtr at, uint16_t value) { Machine::Current().memory().SetWord(at, value); }

void ReadFar(FarPtr from, std::span<uint8_t> to) {
  sim::Memory& memory = Machine::Current().memory();
  for (size_t i = 0; i < to.size(); ++i) to[i] = memory.Byte(from.Plus(static_cast<uint16_t>(i)));
}

void WriteFar(FarPtr to, std::span<const uint8_t> from) {
  sim::Memory& memory = Machine::Current().memory();
  for (size_t i = 0; i < from.size(); ++i) memory.SetByte(to.Plus(static_cast<uint16_t>(i)), from[i]);
}

void CopyFar(FarPtr from, FarPtr to, uint16_t bytes) {
  sim::Memory& memory = Machine::Current().memory();
  for (uint16_t i = 0; i < bytes; ++i) memory.SetByte(to.Plus(i), memory.Byte(from.Plus(i)));
}

uint8_t InPort(uint16_t port) { return Machine::Current().In(port); }
void OutPort(uint16_t port, uint8_t value) { Machine::Current().Out(port, value); }

void DisableInterrupts() { Machine::Current().DisableInterrupts(); }
void EnableInterrupts() { Machine::Current().EnableInterrupts(); }

FarPtr HandlerAddress(Handler handler) {
  Machine& machine = Machine::Current();
  FarPtr at = machine.dos().CodePlace(handler);
  machine.PlaceProgramCode(at, sim::EnterHandler(handler), at.segment);
  return at;
}

uint16_t RoutineAddress(Routine routine) {
  Machine& machine = Machine::Current();
  FarPtr at = machine.dos().CodePlace(routine);
  // Its end is a near return, whatever the end says.
  machine.PlaceProgramCode(at, [routine](Regs&) {
    routine();
    return kReturnFromInterrupt;
  }, at.segment);
  return at.offset;
}

void CallRoutine(uint16_t routine) { Machine::Current().CallNear(routine); }

FarPtr PrimitiveAddress(uint8_t place, const Primitive& primitive) {
  Machine& machine = Machine::Current();
  FarPtr act = primitive.act ? HandlerAddress(primitive.act) : FarPtr{};
  FarPtr at{machine.CodeSegment(), static_cast<uint16_t>(Dos::Image::kPrimitives + 16 * place)};
  machine.PlaceProgramCode(at, sim::PrimitiveCode(primitive, ProgramData(), act), at.segment);
  return at;
}

void CallHandler(FarPtr handler, Regs& regs) { Machine::Current().CallAsInterrupt(handler, regs); }

FarPtr StackPointer() { return Machine::Current().StackPointer(); }

void RunOnStack(FarPtr top, FarPtr keep, void (*body)()) {
  Machine& machine = Machine::Current();
  machine.DisableInterrupts();
  FarPtr left = machine.StackPointer();
  PokeWord(keep, left.offset);
  PokeWord(keep.Plus(2), left.segment);
  uint16_t codeSegment = machine.CodeSegment();
  machine.SetStackPointer(top);
  struct Kept {
    Kept() { ++sim::stacksKept; }
    ~Kept() { --sim::stacksKept; }
  } kept;
  try {
    body();
  } catch (const sim::StackReturned&) {
    machine.SetCodeSegment(codeSegment);
    return;
  }
  throw sim::StackFault("a routine run on a stack of its own returned on it instead of switching back");
}

void ReturnToStack(FarPtr stack) {
  Machine& machine = Machine::Current();
  if (sim::stacksKept == 0) throw sim::StackFault("a switch back to a stack that nothing kept");
  machine.DisableInterrupts();
  machine.SetStackPointer(stack);
  throw sim::StackReturned{};
}

FarPtr ProgramData() { return {Machine::Current().CodeSegment(), kProgramDataOffset}; }
uint8_t PeekDataByte(uint16_t offset) { return PeekByte(ProgramData().Plus(offset)); }
uint16_t PeekDataWord(uint16_t offset) { return PeekWord(ProgramData().Plus(offset)); }
void PokeDataByte(uint16_t offset, uint8_t value) { PokeByte(ProgramData().Plus(offset), value); }
void PokeDataWord(uint16_t offset, uint16_t value) { PokeWord(ProgramData().Plus(offset), value); }

uint16_t ImageParagraphs() { return Dos::Image::kParagraphs; }

uint16_t LoadedParagraphs() { return Dos::Image::kParagraphs; }

void StartUp() {
  using Image = Dos::Image;
  Machine& machine = Machine::Current();
  uint16_t psp = machine.CodeSegment();
  // Written a character at a time: nothing past the program's file is touched yet.
  auto sayAndEnd = [](std::string_view text, uint8_t interrupt, uint16_t ax) {
    for (char c : text) {
      Regs say;
      say.ax = 0x0200;
      say.dx = static_cast<uint8_t>(c);
      intr(0x21, say);
    }
    Regs end;
    end.ax = ax;
    intr(interrupt, end);
  };
  Regs version;
  version.ax = 0x3000;
  intr(0x21, version);
  if (machine.processor() < sim::Processor::k80386 || version.al() < 3) {
    sayAndEnd("Needs a 386 and DOS 3.0 or later\r\n", 0x20, 0);
  }
  if (static_cast<uint16_t>(PeekWord({psp, 2}) - psp) < Image::kParagraphs) {
    sayAndEnd("Not enough memory\r\n", 0x21, 0x4C08);
  }
  // The zero-filled data and the stacks.
  for (uint16_t at = Image::kInterruptStack; at < Image::kStackTop; ++at) PokeByte({psp, at}, 0);
}

void idle() { Machine::Current().Idle(); }

FarPtr TransferArea() { return {Machine::Current().CodeSegment(), Dos::Image::kTransferArea}; }

}  // namespace pc
