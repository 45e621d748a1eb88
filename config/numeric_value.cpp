#include <cstdint>

#include "config/config_file.h"

namespace {

// The value of a hexadecimal digit, or -1 for any other character.
int16_t HexDigit(char c) {
  if (c >= '0' && c <= '9') return static_cast<int16_t>(c - '0');
  if (c >= 'A' && c <= 'F') return static_cast<int16_t>(c - 'A' + 10);
  if (c >= 'a' && c <= 'f') return static_cast<int16_t>(c - 'a' + 10);
  return -1;
}

}  // namespace

int16_t NumericValue(std::string_view line) {
  size_t at = 0;
  while (at < line.size() && line[at] == ' ') ++at;
  // Counted in 16 bits: the wrap-around keeps the low 16 bits of any longer number.
  uint16_t value = 0;
  if (at < line.size() && line[at] == '&') {
    // "&H1F": the letter after the ampersand names the base and is not read.
    for (at += 2; at < line.size() && HexDigit(line[at]) >= 0; ++at)
      value = static_cast<uint16_t>(value * 16 + HexDigit(line[at]));
    return static_cast<int16_t>(value);
  }
  bool negative = at < line.size() && line[at] == '-';
  if (negative) ++at;
  for (; at < line.size() && line[at] >= '0' && line[at] <= '9'; ++at)
    value = static_cast<uint16_t>(value * 10 + (line[at] - '0'));
  if (negative) value = static_cast<uint16_t>(-value);
  return static_cast<int16_t>(value);
}
