// WAITKEY: the foreground program of the DOS harness, standing in for the board host.
// It waits for keys through the BIOS (interrupt 16h, function 00h) as a host does, or
// with /D first through DOS (interrupt 21h, function 08h) as other hosts do, shows
// each one and writes them all to KEYS.TXT when it ends, at ENTER or Q. "WAITKEY
// keys..." first asks the harness to press those keys on the PC's keyboard (XKEY.TXT),
// at the moment it begins to wait.
#include <algorithm>
#include <array>
#include <string_view>

#include "console/screen.h"
#include "pc/bios.h"
#include "pc/dos.h"
#include "tests/dos/wait_key.h"

namespace {

std::array<uint8_t, 512> received;
uint16_t length = 0;

void Note(std::string_view text) {
  for (char c : text) {
    if (length < received.size()) received[length++] = static_cast<uint8_t>(c);
  }
}

void WriteNewFile(std::string_view name, std::span<const uint8_t> bytes) {
  dos::Result created = dos::CreateFile(name, 0);
  if (!created.Ok()) return;
  dos::WriteFile(static_cast<uint16_t>(created.value), bytes);
  dos::CloseFile(static_cast<uint16_t>(created.value));
}

void NoteKey(bios::Key key) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  if (key.character >= ' ' && key.character < 0x7F) {
    const char text[1] = {static_cast<char>(key.character)};
    Note({text, 1});
  } else {
    const char text[6] = {'<', kHex[key.scanCode >> 4], kHex[key.scanCode & 15], kHex[key.character >> 4],
                          kHex[key.character & 15], '>'};
    Note({text, 6});
  }
}

// A key through DOS: a character, or 0 and then the scan code of a key without one.
bios::Key ReadKeyThroughDos() {
  pc::Regs regs;
  regs.ax = 0x0800;
  pc::intr(0x21, regs);
  if (regs.al() != 0) return {regs.al(), 0};
  regs.ax = 0x0800;
  pc::intr(0x21, regs);
  return {0, regs.al()};
}

}  // namespace

void harness::WaitKey() {
  console::Begin();
  console::ClearScreen();
  std::array<uint8_t, 127> tail;
  std::string_view line(reinterpret_cast<const char*>(tail.data()), dos::CommandTail(tail));
  while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
  bool throughDos = line.starts_with("/D") || line.starts_with("/d");
  if (throughDos) line.remove_prefix(std::min<size_t>(line.size(), 3));
  console::WriteText(throughDos ? "WAITKEY is waiting for a key through DOS" : "WAITKEY is waiting for a key through the BIOS",
                     2, 3, 0x1F);
  if (!line.empty()) WriteNewFile("XKEY.TXT", {reinterpret_cast<const uint8_t*>(line.data()), line.size()});
  for (;;) {
    bios::Key key = throughDos ? ReadKeyThroughDos() : bios::ReadKey();
    NoteKey(key);
    console::WriteText({reinterpret_cast<const char*>(received.data()), length}, 4, 3, 0x07);
    if (key.character == '\r' || key.character == 'Q') break;
  }
  console::FillRectangle(2, 1, 2, 80, 0x07);
  console::WriteText("WAITKEY has ended", 2, 3, 0x1F);
  WriteNewFile("KEYS.TXT", std::span(received).first(length));
}
