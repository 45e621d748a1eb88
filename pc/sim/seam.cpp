// The seam on the simulated PC: every pc:: operation acts on the current machine.
#include "pc/pc.h"
#include "pc/sim/dos.h"
#include "pc/sim/machine.h"

namespace pc {

using sim::Machine;

void intr(uint8_t n, Regs& regs) { Machine::Current().Interrupt(n, regs); }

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

uint8_t InPort(uint16_t port) { return Machine::Current().In(port); }
void OutPort(uint16_t port, uint8_t value) { Machine::Current().Out(port, value); }

void DisableInterrupts() { Machine::Current().DisableInterrupts(); }
void EnableInterrupts() { Machine::Current().EnableInterrupts(); }

FarPtr HandlerAddress(Handler handler) { return Machine::Current().dos().HandlerAddress(handler); }

void CallHandler(FarPtr handler, Regs& regs) {
  // pushf and call far: the handler's IRET gives back the flags as they were, so the
  // interrupt flag is the caller's again afterwards.
  Machine& machine = Machine::Current();
  bool wasEnabled = machine.InterruptsEnabled();
  machine.CallInterruptHandler(handler, regs);
  if (wasEnabled) machine.EnableInterrupts();
}

void idle() { Machine::Current().Idle(); }

FarPtr TransferArea() { return Machine::Current().dos().TransferArea(); }

}  // namespace pc
