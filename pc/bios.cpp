#include "pc/bios.h"

namespace bios {
namespace {

pc::Regs Video(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
  pc::Regs regs;
  regs.ax = ax;
  regs.bx = bx;
  regs.cx = cx;
  regs.dx = dx;
  pc::intr(0x10, regs);
  return regs;
}

}  // namespace

void SetCursorShape(uint8_t startLine, uint8_t stopLine) {
  Video(0x0100, 0, static_cast<uint16_t>(startLine << 8 | stopLine));
}

void SetCursorPosition(uint8_t row, uint8_t column) { Video(0x0200, 0, 0, static_cast<uint16_t>(row << 8 | column)); }

Cursor ReadCursor() {
  pc::Regs regs = Video(0x0300);
  return {regs.dh(), regs.dl(), regs.ch(), regs.cl()};
}

void ScrollUp(uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left, uint8_t bottom, uint8_t right) {
  Video(static_cast<uint16_t>(0x0600 | lines), static_cast<uint16_t>(attribute << 8),
        static_cast<uint16_t>(top << 8 | left), static_cast<uint16_t>(bottom << 8 | right));
}

void Teletype(uint8_t character) { Video(static_cast<uint16_t>(0x0E00 | character), 0x0007); }

uint8_t VideoMode() { return Video(0x0F00).al(); }

int16_t DisplayCombination() {
  pc::Regs regs = Video(0x1A00);
  if (regs.al() != 0x1A) return -1;
  return regs.bl();
}

EgaInfo GetEgaInfo() {
  pc::Regs regs = Video(0x1200, 0x0010);
  if (regs.bl() == 0x10) return {};
  return {true, regs.bh() != 0, regs.cl()};
}

uint16_t ShadowBuffer(uint16_t segment) {
  pc::Regs regs;
  regs.ax = 0xFE00;
  regs.es = segment;
  regs.di = 0;
  pc::intr(0x10, regs);
  return regs.es;
}

void DesqviewPause() {
  pc::Regs regs;
  regs.ax = 0x1000;
  pc::intr(0x15, regs);
}

uint8_t ShiftFlags() {
  pc::Regs regs;
  regs.ax = 0x0200;
  pc::intr(0x16, regs);
  return regs.al();
}

uint8_t PrintCharacter(uint8_t port, uint8_t character) {
  pc::Regs regs;
  regs.ax = character;
  regs.dx = port;
  pc::intr(0x17, regs);
  return regs.ah();
}

uint8_t PrinterStatus(uint8_t port) {
  pc::Regs regs;
  regs.ax = 0x0200;
  regs.dx = port;
  pc::intr(0x17, regs);
  return regs.ah();
}

uint32_t TickCount() {
  pc::Regs regs;
  regs.ax = 0x0000;
  pc::intr(0x1A, regs);
  return static_cast<uint32_t>(regs.cx) << 16 | regs.dx;
}

}  // namespace bios
