// Handlers of ours, calls of interrupt handlers, and the switch between stacks on a
// real PC. The assembly in handler_entry.S and far_call.S does what C++ cannot: it
// saves and loads registers, and leaves or calls by IRET, RETF and far jumps.
#include <cstdint>

#include "pc/pc.h"
#include "pc/dos/own_segment.h"

// The assembly takes its arguments in registers (regparm 3), far addresses as the
// processor keeps them in memory, the offset in the low word.
extern "C" {
void pc_dos_handler_entry();
[[gnu::regparm(3)]] void pc_dos_call(uint32_t target, pc::Regs* regs, uint32_t asInterrupt);
[[gnu::regparm(3)]] void pc_dos_run_on_stack(uint32_t top, uint32_t keep, void (*body)());
[[gnu::regparm(3), noreturn]] void pc_dos_return_to_stack(uint32_t stack);

// Where a handler's far jump on goes: offset first, as the jump reads it.
struct FarJump {
  uint16_t offset, segment;
};
FarJump pc_dos_pass_on_target;

// What pc_dos_handler_entry hands pc_dos_dispatch, on the handler's own stack: a copy
// of the words on the stack the handler was entered on (two of which it writes back),
// and the handler's register block.
struct HandlerFrame {
  uint16_t entryFlags, function, returnOffset, returnSegment, interruptedFlags;
  pc::Regs regs;
};
static_assert(sizeof(pc::Regs) == 20, "the register block as the entry pushes it");

[[gnu::regparm(3)]] uint8_t pc_dos_dispatch(HandlerFrame* frame);

// The primitives' routines and records (primitives.S).
void pc_dos_primitive_ignore();
void pc_dos_primitive_fail();
void pc_dos_primitive_bracket();
void pc_dos_primitive_bracket_leaving_flags();
void pc_dos_primitive_keyboard_services();
void pc_dos_primitive_dos_services();
void pc_dos_primitive_then_when_set();
void pc_dos_primitive_then_when_changed();
struct [[gnu::packed]] PrimitiveRecord {
  uint8_t call;
  uint16_t to;  // from the end of the call
  uint16_t previous, mark, act;
};
static_assert(sizeof(PrimitiveRecord) == 9, "a record as primitives.S reads it");
extern PrimitiveRecord pc_dos_primitives[pc::kPrimitivePlaces];
}

namespace pc {
namespace {

constexpr uint16_t kTrapFlag = 0x0100;
constexpr uint8_t kCallNear = 0xE8;
constexpr uint16_t kCallBytes = 3;

// A far address as the processor keeps one: the offset in the low word.
uint32_t Packed(FarPtr at) { return uint32_t{at.segment} << 16 | at.offset; }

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

FarPtr PrimitiveAddress(uint8_t place, const Primitive& primitive) {
  constexpr Routine kRoutines[] = {
      pc_dos_primitive_ignore,           pc_dos_primitive_fail,         pc_dos_primitive_bracket,
      pc_dos_primitive_bracket_leaving_flags, pc_dos_primitive_keyboard_services, pc_dos_primitive_dos_services,
      pc_dos_primitive_then_when_set,    pc_dos_primitive_then_when_changed};
  auto routine = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(kRoutines[primitive.kind]));
  // Those that work with no place of the program's are their routines alone.
  if (primitive.kind == Primitive::kIgnore || primitive.kind == Primitive::kFail) return {OwnSegment(), routine};
  PrimitiveRecord& record = pc_dos_primitives[place];
  auto at = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(&record));
  uint16_t data = ProgramData().offset;
  record = {kCallNear,
            static_cast<uint16_t>(routine - (at + kCallBytes)),
            static_cast<uint16_t>(data + primitive.previous),
            static_cast<uint16_t>(data + primitive.mark),
            primitive.act ? HandlerAddress(primitive.act).offset : uint16_t{0}};
  return {OwnSegment(), at};
}

void intr(uint8_t n, Regs& regs) {
  // INT n is pushf, clearing the interrupt flag, and a far call through the vector.
  FarPtr vector{PeekWord({0, static_cast<uint16_t>(n * 4 + 2)}), PeekWord({0, static_cast<uint16_t>(n * 4)})};
  pc_dos_call(Packed(vector), &regs, 1);
}

void CallHandler(FarPtr handler, Regs& regs) { pc_dos_call(Packed(handler), &regs, 0); }

void RunOnStack(FarPtr top, FarPtr keep, void (*body)()) { pc_dos_run_on_stack(Packed(top), Packed(keep), body); }

void ReturnToStack(FarPtr stack) { pc_dos_return_to_stack(Packed(stack)); }

}  // namespace pc

extern "C" [[gnu::regparm(3)]] uint8_t pc_dos_dispatch(HandlerFrame* frame) {
  using namespace pc;
  // The handler runs with the interrupt flag as it was entered: clear after an
  // interrupt, as it was for a call.
  if (frame->entryFlags & kInterruptFlag) EnableInterrupts();
  HandlerEnd end = reinterpret_cast<Handler>(uintptr_t{frame->function})(frame->regs);
  DisableInterrupts();
  uint16_t flags = frame->regs.flags;
  // IRET gives the interrupted code the handler's flags, and so does the next handler
  // after a jump on, which is itself entered with interrupts disabled. RETF loads them
  // and leaves the frame's flags word as it is.
  if (end.kind() == HandlerEnd::kRetf) {
    frame->function = flags;
  } else {
    frame->interruptedFlags = flags;
    frame->function = static_cast<uint16_t>(flags & ~(kInterruptFlag | kTrapFlag));
  }
  if (end.kind() == HandlerEnd::kPassOn) pc_dos_pass_on_target = {end.to.offset, end.to.segment};
  return end.kind();
}
