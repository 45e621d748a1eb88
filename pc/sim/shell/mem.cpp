// MEM: the memory control blocks from the first to the last, each with its size, the
// program that owns it and what it holds for that program (its program block, its
// environment, or other data it asked DOS for), then the memory free.
#include <algorithm>
#include <cstdio>

#include "pc/dos.h"
#include "pc/sim/shell/shell.h"

namespace sim::command {
namespace {

constexpr uint16_t kDosOwner = 0x0008;

// The name of the program whose prefix is at `psp`: from the path that DOS puts after
// its environment's variables, as tools that map memory read it. A primary shell is
// COMMAND; an environment that is not the program's own tells nothing.
std::string ProgramName(uint16_t psp) {
  if (pc::PeekWord({psp, 0x16}) == psp) return "COMMAND";
  uint16_t environment = pc::PeekWord({psp, 0x2C});
  if (environment == 0 || pc::PeekWord({static_cast<uint16_t>(environment - 1), 1}) != psp) return "";
  uint16_t bytes = static_cast<uint16_t>(pc::PeekWord({static_cast<uint16_t>(environment - 1), 3}) * 16);
  uint16_t at = 0;
  while (at < bytes && pc::PeekByte({environment, at}) != 0) {  // a variable, ended by a zero
    while (at < bytes && pc::PeekByte({environment, at}) != 0) ++at;
    ++at;
  }
  at = static_cast<uint16_t>(at + 3);  // the empty string that ends them, and the count of strings that follow
  std::string path;
  for (uint8_t c; at < bytes && (c = pc::PeekByte({environment, at})) != 0; ++at) path.push_back(static_cast<char>(c));
  path = path.substr(path.find_last_of("\\:") == std::string::npos ? 0 : path.find_last_of("\\:") + 1);
  return path.substr(0, path.find('.'));
}

std::string OwnerName(uint16_t owner) {
  if (owner == 0) return "(free)";
  if (owner == kDosOwner) return "DOS";
  std::string name = ProgramName(owner);
  if (!name.empty()) return name;
  char segment[8];
  std::snprintf(segment, sizeof segment, "%04X", owner);
  return segment;
}

std::string Holds(uint16_t block, uint16_t owner) {
  if (owner == 0 || owner == kDosOwner) return "";
  if (block == owner) return "program";
  if (block == pc::PeekWord({owner, 0x2C})) return "environment";
  return "data";
}

}  // namespace

void Mem(Shell&, const std::string&) {
  Print("\r\n Block    Bytes  Owner     Holds\r\n -----  -------  --------  -----------\r\n");
  uint32_t free = 0, largest = 0;
  for (uint16_t control = dos::FirstMemoryBlock();;) {
    uint8_t kind = pc::PeekByte({control, 0});
    uint16_t owner = pc::PeekWord({control, 1});
    uint16_t paragraphs = pc::PeekWord({control, 3});
    auto block = static_cast<uint16_t>(control + 1);
    if ((kind != 'M' && kind != 'Z') || uint32_t{block} + paragraphs > 0xFFFF) return PrintError("Memory control blocks damaged\r\n");
    uint32_t bytes = uint32_t{paragraphs} * 16;
    if (owner == 0) {
      free += bytes;
      largest = std::max(largest, bytes);
    }
    char line[80];
    std::snprintf(line, sizeof line, "  %04X  %7lu  %-8s  %s", block, static_cast<unsigned long>(bytes),
                  OwnerName(owner).c_str(), Holds(block, owner).c_str());
    std::string text = line;
    Print(text.erase(text.find_last_not_of(' ') + 1) + "\r\n");
    if (kind == 'Z') break;
    control = static_cast<uint16_t>(block + paragraphs);
  }
  pc::Regs size;
  pc::intr(0x12, size);
  char totals[160];
  std::snprintf(totals, sizeof totals,
                "\r\n%9lu bytes total conventional memory\r\n%9lu bytes free\r\n%9lu largest executable program size\r\n",
                static_cast<unsigned long>(size.ax) * 1024, static_cast<unsigned long>(free),
                static_cast<unsigned long>(largest));
  Print(totals);
}

}  // namespace sim::command
