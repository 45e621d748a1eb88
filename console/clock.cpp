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
  // 1573040 ticks make a day of 86400 seconds: 19663 ticks are 1080 seconds.
  uint32_t ticks = static_cast<uint32_t>(pc::PeekWord({0x40, 0x6E})) << 16 | pc::PeekWord({0x40, 0x6C});
  return ticks * 1080 / 19663;
}

Text<8> TimeText(uint32_t seconds) {
  char text[8] = {0, 0, ':', 0, 0, ':'};
  PutDigits(text, seconds / 3600 % 100, 2);
  PutDigits(text + 3, seconds / 60 % 60, 2);
  PutDigits(text + 6, seconds % 60, 2);
  return Text<8>(std::string_view(text, sizeof text));
}

}  // namespace console
