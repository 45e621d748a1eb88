#include "pc/sim/dos/file_control_blocks.h"

#include <cctype>

namespace sim {
namespace {

constexpr std::string_view kLeadingSeparators = ":.;,=+ \t";
constexpr std::string_view kTerminators = ":.;,=+<>|/\"[] \t";

bool Ends(std::string_view text, size_t at) {
  return at >= text.size() || static_cast<uint8_t>(text[at]) < 0x20 || kTerminators.find(text[at]) != kTerminators.npos;
}

// A field of the name or the extension, blank-padded; an asterisk fills the rest of it
// with question marks. Returns where the parse stopped.
size_t ParseField(std::string_view text, size_t at, Memory& memory, pc::FarPtr field, uint16_t width) {
  for (uint16_t i = 0; i < width; ++i) memory.SetByte(field.Plus(i), ' ');
  for (uint16_t i = 0; !Ends(text, at); ++at) {
    char c = text[at];
    if (c == '*') {
      for (; i < width; ++i) memory.SetByte(field.Plus(i), '?');
    } else if (i < width) {
      memory.SetByte(field.Plus(i++), static_cast<uint8_t>(std::toupper(static_cast<unsigned char>(c))));
    }
  }
  return at;
}

// Parses one name at `at` into the block: drive (0 for the current one), name and
// extension. Returns where the parse stopped.
size_t ParseName(std::string_view text, size_t at, Memory& memory, pc::FarPtr block) {
  while (at < text.size() && kLeadingSeparators.find(text[at]) != kLeadingSeparators.npos) ++at;
  uint8_t drive = 0;
  if (at + 1 < text.size() && std::isalpha(static_cast<unsigned char>(text[at])) && text[at + 1] == ':') {
    drive = static_cast<uint8_t>(std::toupper(static_cast<unsigned char>(text[at])) - 'A' + 1);
    at += 2;
  }
  memory.SetByte(block, drive);
  at = ParseField(text, at, memory, block.Plus(1), 8);
  if (at < text.size() && text[at] == '.') return ParseField(text, at + 1, memory, block.Plus(9), 3);
  ParseField({}, 0, memory, block.Plus(9), 3);
  return at;
}

}  // namespace

void WriteFileControlBlocks(Memory& memory, uint16_t psp, std::string_view tail) {
  size_t end = ParseName(tail, 0, memory, {psp, 0x5C});
  // The second block takes the next word, after the blanks that end the first.
  size_t next = tail.find_first_of(" \t", end);
  ParseName(next == tail.npos ? std::string_view{} : tail.substr(next), 0, memory, {psp, 0x6C});
}

}  // namespace sim
