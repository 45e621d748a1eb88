#include "chooser/command_line.h"

#include <array>

#include "pc/dos.h"

namespace chooser {

CommandLine CommandLine::Read() {
  std::array<uint8_t, 127> tail;
  uint8_t length = dos::CommandTail(tail);
  return CommandLine(std::string_view(reinterpret_cast<const char*>(tail.data()), length));
}

CommandLine::CommandLine(std::string_view tail) {
  size_t from = 0;
  while (from < tail.size() && (tail[from] == ' ' || tail[from] == '\t')) ++from;
  for (char c : tail.substr(from)) text_.Append(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
}

CommandWord CommandLine::Word() const {
  size_t at = text_.view().find(kCommandWordSwitch);
  if (at == std::string_view::npos) return CommandWord("PAGE");
  return CommandWord(text_.view().substr(at + kCommandWordSwitch.size()));
}

}  // namespace chooser
