// Typed wrappers for the BIOS services the programs use. Like the DOS wrappers they
// only pack registers and call intr, or are an INT instruction where the DOS build has
// them inline.
#pragma once

#include <cstdint>

#include "pc/pc.h"

namespace bios {

// Video, interrupt 10h. Rows and columns are the BIOS's, counted from 0.
struct Cursor {
  uint8_t row = 0, column = 0;
  uint8_t startLine = 0, stopLine = 0;  // startLine carries bit 5 when the cursor is hidden
};
inline constexpr uint8_t kCursorHidden = 0x20;

void SetCursorShape(uint8_t startLine, uint8_t stopLine);  // 01h
void SetCursorPosition(uint8_t row, uint8_t column);       // 02h, page 0
Cursor ReadCursor();                                       // 03h, page 0
void ScrollUp(uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left, uint8_t bottom,
              uint8_t right);  // 06h: 0 lines blanks the window
void Teletype(uint8_t character);  // 0Eh
uint8_t VideoMode();               // 0Fh

// 1A00h: the active display code, or -1 without the function (no VGA or MCGA BIOS).
int16_t DisplayCombination();
struct EgaInfo {
  bool present = false;
  bool monochrome = false;
  uint8_t switches = 0;
};
EgaInfo GetEgaInfo();  // 12h, BL = 10h

// FEh: the DESQview window's shadow buffer for a text page at `segment`:0; a multitasker
// that keeps one gives back another segment, anything else gives `segment` back.
uint16_t ShadowBuffer(uint16_t segment);
void DesqviewPause();  // interrupt 15h, 1000h

// Keyboard, interrupt 16h.
struct Key {
  uint8_t character = 0, scanCode = 0;
};
bool KeyWaiting();   // 01h
Key ReadKey();       // 00h: waits for a key
uint8_t ShiftFlags();  // 02h

// Printer, interrupt 17h; port 0 = LPT1. The value is the status byte.
uint8_t PrintCharacter(uint8_t port, uint8_t character);  // 00h
uint8_t PrinterStatus(uint8_t port);                      // 02h

uint32_t TickCount();  // interrupt 1Ah, 00h

}  // namespace bios

#ifdef PV_DOS_BUILD
// What the handlers of a resident program call, an INT instruction each on a real PC.
#include "pc/dos/resident_services_inline.h"
#endif
