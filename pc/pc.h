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
// Block copies between far memory and the program's own data (a string move).
void ReadFar(FarPtr from, std::span<uint8_t> to);
void WriteFar(FarPtr to, std::span<const uint8_t> from);

uint8_t InPort(uint16_t port);
void OutPort(uint16_t port, uint8_t value);

void DisableInterrupts();
void EnableInterrupts();

// A handler of ours. It receives the registers of the interrupted code or of the caller
// of the software interrupt and may change them, as an assembly handler would.
using Handler = void (*)(Regs& regs);
// The far address at which the handler can be called: the value to put in a vector.
FarPtr HandlerAddress(Handler handler);
// Calls the handler at a far address as an interrupt (pushf, call far) and comes back:
// how a handler of ours passes an interrupt on to the one it replaced.
void CallHandler(FarPtr handler, Regs& regs);

// Where a polling loop waits. It does nothing on a real PC; on the simulated one, time
// passes and hardware interrupts arrive here.
void idle();

// A buffer in the program's own memory, addressable as segment:offset, through which
// the typed wrappers hand texts and data to DOS (DS:DX) and get them back.
inline constexpr uint16_t kTransferAreaSize = 1024;
FarPtr TransferArea();

}  // namespace pc
