// Handlers of ours, calls of interrupt handlers, and the switch between stacks on a
// real PC. The assembly in handler_entry.S and far_call.S does what C++ cannot: it
// saves and loads registers, and leaves or calls by IRET, RETF and far jumps.
#include <cstdint>

#include "pc/pc.h"
#include "pc/dos/own_segment.h"

// The assembly takes its arguments on the stack (regparm 0), whatever the compiler
// passes in registers between C++ functions.
extern "C" {
void pc_dos_handler_entry();
[[gnu::regparm(0)]] void pc_dos_call(uint32_t offset, uint32_t segment, pc::Regs* regs, uint32_t asInterrupt);
[[gnu::regparm(0)]] void pc_dos_run_on_stack(uint32_t segment, uint32_t offset, uint32_t keepSegment,
                                             uint32_t keepOffset, void (*body)());
[[gnu::regparm(0), noreturn]] void pc_dos_return_to_stack(uint32_t segment, uint32_t offset);

// Where a handler's far jump on goes: offset first, as the jump reads it.
struct FarJump {
  uint16_t offset, segment;
};
FarJump pc_dos_pass_on_target;

// The registers that pc_dos_handler_entry saved, lowest address first.
struct HandlerRegisters {
  uint32_t edi, esi, ebp, esp, ebx, edx, ecx, eax;
  uint16_t gs, fs, es, ds;
  uint16_t entryOffset, entryOffsetHigh, entrySegment;
};

[[gnu::regparm(0)]] uint8_t pc_dos_dispatch(HandlerRegisters* saved);
}

namespace pc {
namespace {

constexpr uint16_t kTrapFlag = 0x0100;
constexpr uint8_t kCallNear = 0xE8;
constexpr uint16_t kCallBytes = 3;

// The words on the stack the handler was entered on, from its top.
// (4 and 6 hold the return address.)
enum EntryWord : uint16_t { kEntryFlags = 0, kFunction = 2, kInterruptedFlags = 8 };

uint16_t Low(uint32_t value) { return static_cast<uint16_t>(value); }
void SetLow(uint32_t& value, uint16_t low) { value = (value & 0xFFFF0000u) | low; }

}  // namespace

FarPtr HandlerAddress(Handler handler) {
  // The compiler leaves three bytes before every function; a call of the common entry
  // there gives the function a vector's address at the same offset in every copy.
  auto function = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(handler));
  auto entry = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(&pc_dos_handler_entry));
  FarPtr stub{OwnSegment(), static_cast<uint16_t>(function - kCallBytes)};
  PokeByte(stub, kCallNear);
  PokeWord(stub.Plus(1), static_cast<uint16_t>(entry - function));
  return stub;
}

void intr(uint8_t n, Regs& regs) {
  // INT n is pushf, clearing the interrupt flag, and a far call through the vector.
  FarPtr vector{PeekWord({0, static_cast<uint16_t>(n * 4 + 2)}), PeekWord({0, static_cast<uint16_t>(n * 4)})};
  pc_dos_call(vector.offset, vector.segment, &regs, 1);
}

void CallHandler(FarPtr handler, Regs& regs) { pc_dos_call(handler.offset, handler.segment, &regs, 0); }

void RunOnStack(FarPtr top, FarPtr keep, void (*body)()) {
  pc_dos_run_on_stack(top.segment, top.offset, keep.segment, keep.offset, body);
}

void ReturnToStack(FarPtr stack) { pc_dos_return_to_stack(stack.segment, stack.offset); }

}  // namespace pc

extern "C" [[gnu::regparm(0)]] uint8_t pc_dos_dispatch(HandlerRegisters* saved) {
  using namespace pc;
  FarPtr entry{saved->entrySegment, saved->entryOffset};
  auto handler = reinterpret_cast<Handler>(uintptr_t{PeekWord(entry.Plus(kFunction))});
  Regs regs;
  regs.ax = Low(saved->eax);
  regs.bx = Low(saved->ebx);
  regs.cx = Low(saved->ecx);
  regs.dx = Low(saved->edx);
  regs.si = Low(saved->esi);
  regs.di = Low(saved->edi);
  regs.bp = Low(saved->ebp);
  regs.ds = saved->ds;
  regs.es = saved->es;
  regs.flags = PeekWord(entry.Plus(kInterruptedFlags));
  // The handler runs with the interrupt flag as it was entered: clear after an
  // interrupt, as it was for a call.
  if (PeekWord(entry.Plus(kEntryFlags)) & kInterruptFlag) EnableInterrupts();

  HandlerEnd end = handler(regs);

  DisableInterrupts();
  SetLow(saved->eax, regs.ax);
  SetLow(saved->ebx, regs.bx);
  SetLow(saved->ecx, regs.cx);
  SetLow(saved->edx, regs.dx);
  SetLow(saved->esi, regs.si);
  SetLow(saved->edi, regs.di);
  SetLow(saved->ebp, regs.bp);
  saved->ds = regs.ds;
  saved->es = regs.es;
  switch (end.kind) {
    case HandlerEnd::kIret:
      PokeWord(entry.Plus(kInterruptedFlags), regs.flags);
      break;
    case HandlerEnd::kRetf:
      PokeWord(entry.Plus(kFunction), regs.flags);
      break;
    case HandlerEnd::kPassOn:
      // The next handler returns to the interrupted code with the flags in its frame.
      PokeWord(entry.Plus(kInterruptedFlags), regs.flags);
      PokeWord(entry.Plus(kFunction), static_cast<uint16_t>(regs.flags & ~(kInterruptFlag | kTrapFlag)));
      pc_dos_pass_on_target = {end.to.offset, end.to.segment};
      break;
  }
  return end.kind;
}
