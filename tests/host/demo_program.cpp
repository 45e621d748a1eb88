// A program for the end-to-end tests of the terminal: it draws a known screen (boxes,
// control glyphs, every colour, a blinking cell), echoes the keys typed with their
// BIOS codes, and ends on Esc with exit code 7 and a line on standard output. With the
// command tail "usage" it only writes to standard output and ends, as a program that
// prints its usage does.
#include <string>

#include "console/cursor.h"
#include "console/screen.h"
#include "console/sound.h"
#include "host/host_pc.h"
#include "terminal/run_on_terminal.h"
#include "pc/dos.h"
#include "pc/pc.h"
#include "pc/sim/dos/dos.h"

namespace {

void Write(std::string_view text, int16_t row, int16_t column, TextAttr attr) {
  console::WriteText(text, row, column, attr);
}

void DrawScreen() {
  console::Begin();
  console::SetColour(7, 1);
  console::ClearScreen();
  Write("\xC9" + std::string(20, '\xCD') + "\xBB", 1, 1, 0x1F);
  Write("\xBA Box and colours    \xBA", 2, 1, 0x1F);
  Write("\xC8" + std::string(20, '\xCD') + "\xBC", 3, 1, 0x1F);
  Write("\xDA\xC4\xC2\xC4\xBF \xB0\xB1\xB2\xDB \x01\x02\x03 \x7F \x82t\x82", 4, 1, 0x17);
  for (int colour = 0; colour < 16; ++colour) {
    Write(std::string(1, "0123456789ABCDEF"[colour]), 5, static_cast<int16_t>(1 + colour), static_cast<TextAttr>(colour));
    Write(std::string(1, "01234567"[colour % 8]), 6, static_cast<int16_t>(1 + colour),
          static_cast<TextAttr>(0x0F | (colour % 8) << 4));
  }
  Write("BLINK", 7, 1, 0x8E);
  Write("Key:", 10, 1, 0x1F);
  Write("Typed:", 11, 1, 0x1F);
}

struct BiosKey {
  uint8_t character, scanCode;
};

BiosKey ReadKey() {
  while (true) {
    pc::Regs regs;
    regs.ax = 0x1100;  // the enhanced services: F11, F12 and the grey keys as they are
    pc::intr(0x16, regs);
    if (!regs.Zero()) break;
    pc::idle();
  }
  pc::Regs regs;
  regs.ax = 0x1000;
  pc::intr(0x16, regs);
  return {regs.al(), regs.ah()};
}

std::string Hex(uint8_t value) {
  const char* digits = "0123456789ABCDEF";
  return {digits[value >> 4], digits[value & 15]};
}

void Demo() {
  uint8_t tail[128];
  pc::ReadFar({dos::CurrentPsp(), 0x80}, tail);
  if (std::string_view(reinterpret_cast<const char*>(tail + 1), tail[0]) == "usage") {
    dos::WriteStdout("Usage: demo \x01");
    dos::Exit(0);
  }
  DrawScreen();
  std::string typed;
  bool block = false, hidden = false;
  console::PlaceCursor(11, 8, 6, 7);
  while (true) {
    BiosKey key = ReadKey();
    if (key.character == 0x1B) break;
    Write("ch=" + Hex(key.character) + " sc=" + Hex(key.scanCode), 10, 6, 0x1F);
    if (key.scanCode == 0x52 && key.character != '0') block = !block;   // Ins: the cursor's shape
    if (key.scanCode == 0x3D) hidden = !hidden;                          // F3: the cursor shows or not
    if (key.scanCode == 0x3C) console::Bell();                           // F2: the speaker
    if (key.character >= 0x20 && key.character != 0xE0) typed += static_cast<char>(key.character);
    Write(typed, 11, 8, 0x1E);
    auto column = static_cast<int16_t>(8 + typed.size());
    if (hidden) {
      console::PlaceCursor(11, column, 6, 7);
      console::HideCursor();
    } else {
      console::PlaceCursor(11, column, block ? 0 : 6, 7);
    }
  }
  dos::WriteStdout("Goodbye \x01\r\n");
  dos::Exit(7);
}

}  // namespace

int main(int argc, char** argv) {
  sim::Machine machine(host::OptionsAtLocalTime());
  return host::RunOnTerminal("host_demo", machine, Demo, host::CommandTail(argc, argv));
}
