// MEMDUMP.COM: "MEMDUMP n FILE" writes the 64 KiB of the segment that interrupt
// vector n (hexadecimal) points into, so that a benchmark can see how much of a
// resident program's stacks its handlers used.
#include <array>
#include <string_view>

#include "pc/dos.h"

extern "C" void pc_dos_program() {
  std::array<uint8_t, 127> tail;
  std::string_view line(reinterpret_cast<const char*>(tail.data()), dos::CommandTail(tail));
  while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
  uint8_t vector = 0;
  for (; !line.empty() && line.front() != ' '; line.remove_prefix(1)) {
    char c = line.front();
    vector = static_cast<uint8_t>(vector * 16 + (c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10));
  }
  if (!line.empty()) line.remove_prefix(1);
  dos::Result created = dos::CreateFile(line, 0);
  if (!created.Ok()) dos::Exit(1);
  auto file = static_cast<uint16_t>(created.value);
  uint16_t segment = dos::GetVector(vector).segment;
  std::array<uint8_t, 1024> piece;
  for (uint32_t at = 0; at < 0x10000; at += piece.size()) {
    pc::ReadFar({segment, static_cast<uint16_t>(at)}, piece);
    dos::WriteFile(file, piece);
  }
  dos::CloseFile(file);
}
