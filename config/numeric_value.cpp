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

// A line's number: its low 16 bits, which the loader keeps, and whether they are all
// of it.
struct Reading {
  uint16_t low = 0;
  bool fits = true;
};

Reading ReadNumber(std::string_view line) {
  constexpr uint32_t kBeyond = 0x10000;  // counting further tells nothing more
  size_t at = 0;
  while (at < line.size() && line[at] == ' ') ++at;
  Reading reading;
  uint32_t whole = 0;
  if (at < line.size() && line[at] == '&') {
    // "&H1F": the letter after the ampersand names the base and is not read.
    for (at += 2; at < line.size() && HexDigit(line[at]) >= 0; ++at) {
      reading.low = static_cast<uint16_t>(reading.low * 16 + HexDigit(line[at]));
      whole = whole * 16 + static_cast<uint32_t>(HexDigit(line[at]));
      if (whole > kBeyond) whole = kBeyond;
    }
    reading.fits = whole < kBeyond;
    return reading;
  }
  bool negative = at < line.size() && line[at] == '-';
  if (negative) ++at;
  for (; at < line.size() && line[at] >= '0' && line[at] <= '9'; ++at) {
    reading.low = static_cast<uint16_t>(reading.low * 10 + (line[at] - '0'));
    whole = whole * 10 + static_cast<uint32_t>(line[at] - '0');
    if (whole > kBeyond) whole = kBeyond;
  }
  if (negative) reading.low = static_cast<uint16_t>(-reading.low);
  reading.fits = whole <= (negative ? 0x8000u : 0x7FFFu);
  return reading;
}

}  // namespace

int16_t NumericValue(std::string_view line) { return static_cast<int16_t>(ReadNumber(line).low); }

bool NumericValueFits(std::string_view line) { return ReadNumber(line).fits; }
