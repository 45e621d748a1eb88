#include "pc/sim/handler_entry.h"

#include "pc/sim/dos/dos.h"

namespace sim {

Code EnterHandler(pc::Handler handler) {
  return [handler](pc::Regs& regs) {
    using Image = Dos::Image;
    Machine& machine = Machine::Current();
    uint16_t own = machine.CodeSegment();
    pc::FarPtr entered = machine.StackPointer();
    if (entered.segment == own) return handler(regs);
    Memory& memory = machine.memory();
    pc::FarPtr next{own, Image::kInterruptStackNext};
    uint16_t top = memory.Word(next);
    if (top <= Image::kInterruptStack) return pc::kReturnFromInterrupt;  // every slice in use
    memory.SetWord(next, static_cast<uint16_t>(top - Image::kInterruptStackSlice));
    machine.SetStackPointer({own, top});
    pc::HandlerEnd end = handler(regs);
    if (!(machine.StackPointer() == pc::FarPtr{own, top})) {
      throw StackFault("a handler left its slice of the interrupt stack on another stack");
    }
    machine.SetStackPointer(entered);
    memory.SetWord(next, top);
    return end;
  };
}

}  // namespace sim
