#include "console/clock.h"

#include "pc/dos.h"
#include "pc/pc.h"

namespace console {
namespace {

constexpr bool IsLeapYear(uint16_t year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

void PutDigits(char* at, uint32_t value, int count) {
  for (int i = count - 1; i >= 0; --i) {
    at[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
}

}  // namespace

Date Today() {
  dos::Date date = dos::GetDate();
  return {date.year, date.month, date.day};
}

uint16_t DayNumber(Date date) {
  static constexpr uint16_t kDaysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  uint32_t days = 0;
  for (uint16_t year = 1980; year < date.year; ++year) days += IsLeapYear(year) ? 366 : 365;
  if (date.month >= 1 && date.month <= 12) days += kDaysBefore[date.month - 1];
  if (date.month > 2 && IsLeapYear(date.year)) ++days;
  return static_cast<uint16_t>(days + date.day);
}

Text<10> DateText(Date date) {
  char text[10] = {0, 0, '-', 0, 0, '-'};
  PutDigits(text, date.month, 2);
  PutDigits(text + 3, date.day, 2);
  PutDigits(text + 6, date.year, 4);
  return Text<10>(std::string_view(text, sizeof text));
}

uint32_t ClockSeconds() {
  // The two words of the count are read again if the high one changed in between: a
  // tick that carries into it would otherwise give a reading an hour off.
  uint16_t high, low;
  do {
    high = pc::PeekWord({0x40, 0x6E});
    low = pc::PeekWord({0x40, 0x6C});
  } while (pc::PeekWord({0x40, 0x6E}) != high);
  uint32_t ticks = static_cast<uint32_t>(high) << 16 | low;
  // Hundredths are ticks × 327680 / 59659 (5 × 65536 / 59659), worked out in 32 bits:
  // whole 59659s of ticks first, then the rest in two steps that cannot overflow.
  constexpr uint32_t kTicks = 59659;
  uint32_t rest = ticks % kTicks * 5;
  uint32_t hundredths = ticks / kTicks * 327680 + rest / kTicks * 65536 + (rest % kTicks) * 65536 / kTicks;
  return hundredths / 100;
}

Text<8> TimeText(uint32_t seconds) {
  char text[8] = {0, 0, ':', 0, 0, ':'};
  PutDigits(text, seconds / 3600 % 100, 2);
  PutDigits(text + 3, seconds / 60 % 60, 2);
  PutDigits(text + 6, seconds % 60, 2);
  return Text<8>(std::string_view(text, sizeof text));
}

}  // namespace console
