#include "pc/dos.h"

#include <algorithm>

#include "pc/dos_call.h"

namespace dos {
namespace {

using pc::FarPtr;
using pc::Regs;

constexpr uint16_t kSecondText = 512;  // where a second text goes in the transfer area

// Puts a text into the transfer area at `at` with a terminating zero; false when it does
// not fit, which the callers report as the path not being found.
bool PutText(uint16_t at, std::string_view text) {
  if (text.size() + 1 > static_cast<size_t>(pc::kTransferAreaSize - at)) return false;
  FarPtr area = pc::TransferArea();
  pc::WriteFar(area.Plus(at), {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
  pc::PokeByte(area.Plus(static_cast<uint16_t>(at + text.size())), 0);
  return true;
}

Result CallWithText(uint16_t ax, uint16_t cx, std::string_view text) {
  if (!PutText(0, text)) return {0, kPathNotFound};
  FarPtr area = pc::TransferArea();
  Regs regs;
  regs.ax = ax;
  regs.cx = cx;
  regs.ds = area.segment;
  regs.dx = area.offset;
  return Call(regs);
}

}  // namespace

Result CreateFile(std::string_view path, uint16_t attributes) { return CallWithText(0x3C00, attributes, path); }

Result CreateNewFile(std::string_view path, uint16_t attributes) { return CallWithText(0x5B00, attributes, path); }

Result OpenFile(std::string_view path, Access access, Sharing sharing) {
  return CallWithText(static_cast<uint16_t>(0x3D00 | static_cast<uint8_t>(access) | static_cast<uint8_t>(sharing)), 0,
                      path);
}

Result DeleteFile(std::string_view path) { return CallWithText(0x4100, 0, path); }

Result ChangeDirectory(std::string_view path) { return CallWithText(0x3B00, 0, path); }

Result FindFirst(std::string_view pattern, uint16_t attributes) { return CallWithText(0x4E00, attributes, pattern); }

Result FindNext() {
  Regs regs;
  regs.ax = 0x4F00;
  return Call(regs);
}

Result RenameFile(std::string_view from, std::string_view to) {
  if (!PutText(kSecondText, to)) return {0, kPathNotFound};
  FarPtr area = pc::TransferArea();
  Regs regs;
  regs.es = area.segment;
  regs.di = static_cast<uint16_t>(area.offset + kSecondText);
  if (!PutText(0, from)) return {0, kPathNotFound};
  regs.ax = 0x5600;
  regs.ds = area.segment;
  regs.dx = area.offset;
  return Call(regs);
}

Result ReadFile(uint16_t handle, std::span<uint8_t> into) {
  FarPtr area = pc::TransferArea();
  uint32_t total = 0;
  // Even a read of nothing is asked of DOS, which answers for the handle.
  do {
    auto chunk = static_cast<uint16_t>(std::min<size_t>(into.size() - total, pc::kTransferAreaSize));
    Regs regs;
    regs.ax = 0x3F00;
    regs.bx = handle;
    regs.cx = chunk;
    regs.ds = area.segment;
    regs.dx = area.offset;
    Result got = Call(regs);
    if (!got.Ok()) return total > 0 ? Result{total, 0} : got;
    // No more than was asked for reaches the buffer, whatever a hook of interrupt 21h
    // answers.
    auto count = static_cast<uint16_t>(std::min<uint32_t>(got.value, chunk));
    pc::ReadFar(area, into.subspan(total, count));
    total += count;
    if (count < chunk) break;
  } while (total < into.size());
  return {total, 0};
}

Result WriteStdout(std::string_view text) {
  return WriteFile(kStdout, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

Result WriteFile(uint16_t handle, std::span<const uint8_t> from) {
  FarPtr area = pc::TransferArea();
  uint32_t total = 0;
  // A zero-length write is a DOS request of its own (it sets the file's size), so it
  // goes through as one call.
  do {
    auto chunk = static_cast<uint16_t>(std::min<size_t>(from.size() - total, pc::kTransferAreaSize));
    pc::WriteFar(area, from.subspan(total, chunk));
    Regs regs;
    regs.ax = 0x4000;
    regs.bx = handle;
    regs.cx = chunk;
    regs.ds = area.segment;
    regs.dx = area.offset;
    Result put = Call(regs);
    if (!put.Ok()) return total > 0 ? Result{total, 0} : put;
    total += put.value;
    if (put.value < chunk) break;
  } while (total < from.size());
  return {total, 0};
}

Result SeekFile(uint16_t handle, int32_t offset, SeekFrom from) {
  Regs regs;
  regs.ax = static_cast<uint16_t>(0x4200 | static_cast<uint8_t>(from));
  regs.bx = handle;
  auto raw = static_cast<uint32_t>(offset);
  regs.cx = static_cast<uint16_t>(raw >> 16);
  regs.dx = static_cast<uint16_t>(raw);
  Result moved = Call(regs);
  if (moved.Ok()) moved.value = (static_cast<uint32_t>(regs.dx) << 16) | regs.ax;
  return moved;
}

Result CloseFile(uint16_t handle) {
  Regs regs;
  regs.ax = 0x3E00;
  regs.bx = handle;
  return Call(regs);
}

int16_t ReadConsoleCharacter() {
  Regs regs;
  regs.ax = 0x0600;
  regs.dx = 0x00FF;
  pc::intr(0x21, regs);
  if (regs.Zero()) return -1;
  return regs.al();
}

Version GetVersion() {
  Regs regs;
  regs.ax = 0x3000;
  pc::intr(0x21, regs);
  return {regs.al(), regs.ah()};
}

pc::FarPtr GetVector(uint8_t n) {
  Regs regs;
  regs.ax = static_cast<uint16_t>(0x3500 | n);
  pc::intr(0x21, regs);
  return {regs.es, regs.bx};
}

void SetVector(uint8_t n, pc::FarPtr handler) {
  Regs regs;
  regs.ax = static_cast<uint16_t>(0x2500 | n);
  regs.ds = handler.segment;
  regs.dx = handler.offset;
  pc::intr(0x21, regs);
}

uint16_t CurrentPsp() {
  Regs regs;
  regs.ax = 0x6200;
  pc::intr(0x21, regs);
  return regs.bx;
}

Result Exec(std::string_view program, std::string_view tail) {
  constexpr uint16_t kTailAt = 256, kBlockAt = 400;
  if (tail.size() > 126 || !PutText(0, program)) return {0, kPathNotFound};
  FarPtr area = pc::TransferArea();
  pc::PokeByte(area.Plus(kTailAt), static_cast<uint8_t>(tail.size()));
  pc::WriteFar(area.Plus(kTailAt + 1), {reinterpret_cast<const uint8_t*>(tail.data()), tail.size()});
  pc::PokeByte(area.Plus(static_cast<uint16_t>(kTailAt + 1 + tail.size())), 0x0D);
  // Parameter block: environment (0 = ours), command tail, two file control blocks
  // that nothing here uses (they point at the tail's CR, an empty name).
  FarPtr block = area.Plus(kBlockAt);
  pc::PokeWord(block, 0);
  pc::PokeWord(block.Plus(2), static_cast<uint16_t>(area.offset + kTailAt));
  pc::PokeWord(block.Plus(4), area.segment);
  for (uint16_t fcb = 6; fcb <= 10; fcb += 4) {
    pc::PokeWord(block.Plus(fcb), static_cast<uint16_t>(area.offset + kTailAt + 1 + tail.size()));
    pc::PokeWord(block.Plus(fcb + 2), area.segment);
  }
  Regs regs;
  regs.ax = 0x4B00;
  regs.ds = area.segment;
  regs.dx = area.offset;
  regs.es = area.segment;
  regs.bx = block.offset;
  Result ran = Call(regs);
  if (!ran.Ok()) return ran;
  Regs code;
  code.ax = 0x4D00;
  pc::intr(0x21, code);
  return {code.ax, 0};
}

uint16_t DesqviewVersion() {
  Regs regs;
  regs.ax = 0x2B01;
  regs.cx = 0x4445;  // "DE"
  regs.dx = 0x5351;  // "SQ"
  pc::intr(0x21, regs);
  if (regs.al() == 0xFF) return 0;
  return regs.bx;
}

void Exit(uint8_t code) {
  Regs regs;
  regs.ax = static_cast<uint16_t>(0x4C00 | code);
  pc::intr(0x21, regs);
  for (;;) {
  }
}

int32_t FindInEnvironment(uint16_t environment, std::string_view name) {
  // NAME=value entries, each ending in a zero, closed by an empty entry; the block never
  // exceeds 32 KiB.
  constexpr uint16_t kLargest = 0x8000;
  uint16_t at = 0;
  while (at < kLargest && pc::PeekByte({environment, at}) != 0) {
    uint16_t i = 0;
    while (i < name.size() && pc::PeekByte({environment, static_cast<uint16_t>(at + i)}) == static_cast<uint8_t>(name[i])) ++i;
    if (i == name.size() && pc::PeekByte({environment, static_cast<uint16_t>(at + i)}) == '=') return at + i + 1;
    while (at < kLargest && pc::PeekByte({environment, at}) != 0) ++at;
    ++at;
  }
  return -1;
}

int16_t GetEnvironment(std::string_view name, std::span<uint8_t> into) {
  uint16_t environment = pc::PeekWord({CurrentPsp(), 0x2C});
  if (environment == 0) return -1;
  int32_t found = FindInEnvironment(environment, name);
  if (found < 0) return -1;
  auto from = static_cast<uint16_t>(found);
  int16_t length = 0;
  for (uint8_t c; (c = pc::PeekByte({environment, static_cast<uint16_t>(from + length)})) != 0; ++length) {
    if (static_cast<size_t>(length) < into.size()) into[static_cast<size_t>(length)] = c;
    if (length == 0x7FFE) break;
  }
  return length;
}

uint8_t CommandTail(std::span<uint8_t, 127> into) {
  uint16_t psp = CurrentPsp();
  uint8_t length = std::min<uint8_t>(pc::PeekByte({psp, 0x80}), 127);
  pc::ReadFar({psp, 0x81}, into.first(length));
  return length;
}

}  // namespace dos
