#include "console/text.h"

Text<6> DecimalText(int16_t value) {
  char digits[6];
  size_t at = sizeof digits;
  // Counted as unsigned so that -32768 has its digits too.
  uint16_t magnitude = value < 0 ? static_cast<uint16_t>(-static_cast<int32_t>(value)) : static_cast<uint16_t>(value);
  do {
    digits[--at] = static_cast<char>('0' + magnitude % 10);
    magnitude = static_cast<uint16_t>(magnitude / 10);
  } while (magnitude != 0);
  if (value < 0) digits[--at] = '-';
  return Text<6>(std::string_view(digits + at, sizeof digits - at));
}
