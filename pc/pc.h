// The seam: everything a real-mode program sees of its PC.
//
// The programs above this header touch their machine only through it, the way a
// real-mode program does: software interrupts with a register block, far memory,
// I/O ports, interrupt vectors and the interrupt flag. The host build implements it
// on the simulated PC (pc/sim/); the DOS build implements it on the real one.
#pragma once

#include <cstdint>
#include <span>

namespace pc {

inline constexpr uint16_t kCarryFlag = 0x0001;
inline constexpr uint16_t kZeroFlag = 0x0040;
inline constexpr uint16_t kInterruptFlag = 0x0200;

struct Regs {
  uint16_t ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0, bp = 0, ds = 0, es = 0, flags = 0;

  constexpr uint8_t ah() const { return static_cast<uint8_t>(ax >> 8); }
  constexpr uint8_t al() const { return static_cast<uint8_t>(ax); }
  constexpr uint8_t bh() const { return static_cast<uint8_t>(bx >> 8); }
  constexpr uint8_t bl() const { return static_cast<uint8_t>(bx); }
  constexpr uint8_t ch() const { return static_cast<uint8_t>(cx >> 8); }
  constexpr uint8_t cl() const { return static_cast<uint8_t>(cx); }
  constexpr uint8_t dh() const { return static_cast<uint8_t>(dx >> 8); }
  constexpr uint8_t dl() const { return static_cast<uint8_t>(dx); }
  constexpr void SetAh(uint8_t v) { ax = static_cast<uint16_t>((ax & 0x00FF) | (v << 8)); }
  constexpr void SetAl(uint8_t v) { ax = static_cast<uint16_t>((ax & 0xFF00) | v); }
  constexpr void SetBh(uint8_t v) { bx = static_cast<uint16_t>((bx & 0x00FF) | (v << 8)); }
  constexpr void SetBl(uint8_t v) { bx = static_cast<uint16_t>((bx & 0xFF00) | v); }
  constexpr void SetCh(uint8_t v) { cx = static_cast<uint16_t>((cx & 0x00FF) | (v << 8)); }
  constexpr void SetCl(uint8_t v) { cx = static_cast<uint16_t>((cx & 0xFF00) | v); }
  constexpr void SetDh(uint8_t v) { dx = static_cast<uint16_t>((dx & 0x00FF) | (v << 8)); }
  constexpr void SetDl(uint8_t v) { dx = static_cast<uint16_t>((dx & 0xFF00) | v); }

  constexpr bool Carry() const { return (flags & kCarryFlag) != 0; }
  constexpr bool Zero() const { return (flags & kZeroFlag) != 0; }
  constexpr void SetCarry(bool on) { flags = static_cast<uint16_t>(on ? flags | kCarryFlag : flags & ~kCarryFlag); }
  constexpr void SetZero(bool on) { flags = static_cast<uint16_t>(on ? flags | kZeroFlag : flags & ~kZeroFlag); }
};

struct FarPtr {
  uint16_t segment = 0;
  uint16_t offset = 0;

  constexpr FarPtr Plus(uint16_t bytes) const { return {segment, static_cast<uint16_t>(offset + bytes)}; }
  friend constexpr bool operator==(FarPtr, FarPtr) = default;
};

// Software interrupt n with the register block: the BIOS and DOS are called this way.
void intr(uint8_t n, Regs& regs);

uint8_t PeekByte(FarPtr at);
uint16_t PeekWord(FarPtr at);
void PokeByte(FarPtr at, uint8_t value);
void PokeWord(FarPtr at, uint16_t value);
// Block copies between far memory and the program's own data, and from one far place
// to another (a string move).
void ReadFar(FarPtr from, std::span<uint8_t> to);
void WriteFar(FarPtr to, std::span<const uint8_t> from);
void CopyFar(FarPtr from, FarPtr to, uint16_t bytes);

uint8_t InPort(uint16_t port);
void OutPort(uint16_t port, uint8_t value);

void DisableInterrupts();
void EnableInterrupts();

// A handler of ours. It receives the registers of the interrupted code or of the caller
// of the software interrupt, with the flags it had (the interrupt flag among them), and
// may change them, as an assembly handler would. It ends in one of three ways, which
// HandlerEnd holds in the size of a far address, so that it comes back in a register:
// the target of a far jump on, or, for the other two, 0000:0000 or 0000:0001, the first
// vector's own bytes, where no code can lie.
struct HandlerEnd {
  enum Kind : uint8_t { kIret, kRetf, kPassOn };
  FarPtr to{};

  constexpr Kind kind() const { return to.segment == 0 && to.offset <= kRetf ? static_cast<Kind>(to.offset) : kPassOn; }
};
// IRET: the interrupted code goes on with the registers and flags as the handler left
// them in `regs` (so a handler that sets the interrupt flag there returns with
// interrupts enabled).
inline constexpr HandlerEnd kReturnFromInterrupt{{0, HandlerEnd::kIret}};
// RETF: the same registers and flags, but the caller's own flags word stays on its
// stack, as DOS's absolute disk services (25h, 26h) return.
inline constexpr HandlerEnd kReturnLeavingFlags{{0, HandlerEnd::kRetf}};
// A far jump to another handler with interrupts disabled, `regs` as the handler left
// them: that handler returns straight to the interrupted code.
constexpr HandlerEnd PassOn(FarPtr handler) { return {handler}; }

using Handler = HandlerEnd (*)(Regs& regs);
// The far address at which the handler can be called: the value to put in a vector. It
// lies in the running copy of the program, at the same offset in every copy.
FarPtr HandlerAddress(Handler handler);
// Calls the handler at a far address as an interrupt (pushf, call far) and comes back
// with its registers and flags; the interrupt flag stays as it is for the call. The
// stack is as before afterwards, also after a handler that leaves a flags word on it.
void CallHandler(FarPtr handler, Regs& regs);

// A routine of ours called near, on the stack in use and as code of the running copy:
// no register block and no interrupt frame. Its address is an offset, the same in every
// copy, that a resident program keeps in its own data for a handler of its to call.
using Routine = void (*)();
uint16_t RoutineAddress(Routine routine);
void CallRoutine(uint16_t routine);

// A handler of ours runs on a stack of the program's own. Entered on one of those it
// stays on it; entered on a foreign stack it moves to the first free of the program's
// handler stacks (the first for what it does at length, smaller ones for entries that
// nest below it, as a key's while a pop-up waits in DOS) and leaves it as it returns.
// When every one is in use the handler does not run: the interrupt returns at once, as
// it came (IRET).
//
// Handlers of the seam's own, for the interrupts a resident program hooks around
// services it does not serve itself: a few instructions each, which run on the stack of
// the code they interrupt. DOS or a program may leave them halfway (a Ctrl-C that ends
// the program that called DOS, a jump out of an interrupt 28h handler): they leave
// nothing of the program's behind on any stack. Where something is to be decided they
// run a handler of ours, `act`, and only after the service they surround has returned,
// so no service below a handler of ours can leave it behind. Each works with places in
// the program's own data (offsets in ProgramData()): `previous`, the far address of the
// handler it calls or passes on to; `mark`, the byte it counts in, flags with or tests,
// or the far address of the word it watches.
struct Primitive {
  enum Kind : uint8_t {
    // Returns at once (IRET): an interrupt ignored, as Ctrl-C's (23h) or Ctrl+Break's (1Bh).
    kIgnore,
    // Answers a critical error (24h) with "fail": AL = 3, IRET.
    kFail,
    // A busy bracket: the count `mark` up by one, the previous handler called as an
    // interrupt, the count down again, and back to the caller with the flags the service
    // gave and interrupts enabled (IRET).
    kBracket,
    // The same, returning by RETF with the caller's flags word left on its stack, as
    // DOS's absolute disk services (25h, 26h) return.
    kBracketLeavingFlags,
    // The BIOS keyboard services (16h). A read that waits for a key (00h, 10h) first
    // loops, with interrupts enabled, until a key is there: `act` is asked whether the
    // idle interrupt may be raised (it clears the zero flag for yes), 28h is raised if
    // so, and the previous handler is asked for the key's status (01h, 11h) in a
    // bracket. Then every call is made in a bracket, as kBracket.
    kKeyboardServices,
    // DOS's services (21h). Its console functions (01h to 0Ch) run with the flag `mark`
    // at FFh, cleared again when DOS returns, which returns DOS's results; every other
    // function clears the flag and is passed on, and 00h, the old end of a program, is
    // passed on as 4Ch.
    kDosServices,
    // The previous handler called as an interrupt, then `act` (as this interrupt's
    // handler) when the byte `mark` is not 0; else back to the interrupted code (IRET).
    kThenWhenSet,
    // The same, when the previous handler's call changed the word whose far address
    // `mark` holds.
    kThenWhenChanged,
  };
  Kind kind = kIgnore;
  uint16_t previous = 0;
  uint16_t mark = 0;
  Handler act = nullptr;
};
// The far address of a primitive: the value to put in a vector. The program numbers its
// primitives (`place`, below kPrimitivePlaces) alike in every copy, so that a primitive
// lies at the same offset in each, as a handler does. The DOS build gives each program
// as many places as it names (PRIMITIVE_PLACES), where they cost memory it keeps.
#ifdef PRIMITIVE_PLACES
inline constexpr uint8_t kPrimitivePlaces = PRIMITIVE_PLACES;
#else
inline constexpr uint8_t kPrimitivePlaces = 16;
#endif
FarPtr PrimitiveAddress(uint8_t place, const Primitive& primitive);

// The stack, SS:SP, is machine state. A handler must return on the stack it was
// entered on: on a PC anything else crashes.
FarPtr StackPointer();
// Runs `body` on the stack whose top is `top`, with interrupts disabled across the
// switch. The stack in use until then is kept, as a far address, at `keep`. `body`
// never returns: it ends with ReturnToStack, which makes this call return.
void RunOnStack(FarPtr top, FarPtr keep, void (*body)());
// Switches back to a stack kept by RunOnStack, with interrupts disabled, and returns
// from that RunOnStack with interrupts still disabled.
[[noreturn]] void ReturnToStack(FarPtr stack);

// The program's own data that its handlers and other copies of it must find: a block
// in its own memory at the same offset in every copy. Its layout is the program's. In
// a handler it is the data of the copy that placed the handler.
//
// It lies in the program's prefix, in the bytes from 5Ch on that DOS fills with the
// command line's file control blocks and tail, which a program has no more use for
// once it has read its command line: so a resident program keeps its state in memory
// that it keeps anyway. A program reads its command line before it writes its data,
// and writes each byte before it reads it: the block starts as DOS left the prefix.
inline constexpr uint16_t kProgramDataOffset = 0x5C, kProgramDataSize = 160;
static_assert(kProgramDataOffset + kProgramDataSize <= 0x100, "the prefix ends at 0100h");
FarPtr ProgramData();
// The program's own data read and written at an offset in it, as its handlers keep
// their state: the same as Peek and Poke at ProgramData().Plus(offset), but on a real
// PC a DS-relative byte or word at a fixed offset.
uint8_t PeekDataByte(uint16_t offset);
uint16_t PeekDataWord(uint16_t offset);
void PokeDataByte(uint16_t offset, uint8_t value);
void PokeDataWord(uint16_t offset, uint16_t value);
// The paragraphs of the program's image, from its prefix to the end of its stack: what
// it keeps when it stays resident.
uint16_t ImageParagraphs();
// The paragraphs the program occupies while it runs: its image and, after its stack,
// the code and data that only a resident program's installing run needs and leaves
// behind when it stays resident. What it keeps at its start, before it asks DOS for
// memory of its own; the same as ImageParagraphs for any other program.
uint16_t LoadedParagraphs();

// The program's start-up, before anything else it does. Its code needs a 386 and DOS
// 3.0 or later, and its whole image in the block DOS started it in: on a PC without
// them it says so in one line on standard output and ends ("Needs a 386 and DOS 3.0 or
// later", as every DOS lets a program end, exit code 0; "Not enough memory", exit code
// 8). In the DOS build the start-up's first instructions do it (start.S), before any
// instruction of a 386, and this is nothing; on the simulated PC each program's entry
// calls it first.
void StartUp();

// Where a polling loop waits. It does nothing on a real PC; on the simulated one, time
// passes and hardware interrupts arrive here.
void idle();

// A buffer in the program's own memory, addressable as segment:offset, through which
// the typed wrappers hand texts and data to DOS (DS:DX) and get them back.
inline constexpr uint16_t kTransferAreaSize = 1024;
FarPtr TransferArea();

}  // namespace pc

#ifdef PV_DOS_BUILD
// On a real PC far memory, the program's own data, the ports, the interrupt flag, a
// routine's near call and the idle wait are an instruction or two each, or none:
// inline, since a resident program uses them everywhere.
#include "pc/dos/seam_inline.h"
#endif
