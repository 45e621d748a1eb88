#include "session/chat_request_report.h"

#include <string>

#include "console/clock.h"
#include "pc/dos.h"
#include "pc/pc.h"

namespace session {
namespace {

constexpr pc::FarPtr kChatDay{0x40, 0xF2}, kChatTime{0x40, 0xF4}, kChatFlag{0x40, 0xF8};
constexpr uint16_t kRequested = 89;  // 'Y'
constexpr uint32_t kSecondsPerDay = 86400;

constexpr bool IsLeapYear(uint32_t year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

// The date of a day number, 1 being 1 January 1980; none for 0.
bool DateOfDay(uint16_t dayNumber, console::Date& date) {
  if (dayNumber == 0) return false;
  uint32_t days = dayNumber - 1u;
  uint16_t year = 1980;
  while (days >= (IsLeapYear(year) ? 366u : 365u)) days -= IsLeapYear(year++) ? 366 : 365;
  static constexpr uint8_t kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  uint8_t month = 1;
  for (; month < 12; ++month) {
    uint32_t length = kMonthDays[month - 1] + (month == 2 && IsLeapYear(year) ? 1u : 0u);
    if (days < length) break;
    days -= length;
  }
  date = {year, month, static_cast<uint8_t>(days + 1)};
  return true;
}

}  // namespace

void RunChatRequestReport() {
  uint16_t flag = pc::PeekWord(kChatFlag);
  if (flag != kRequested) {
    dos::WriteStdout("No chat request (chatFlag at 0040:00F8 is " + std::to_string(flag) + ")\r\n");
    return;
  }
  uint16_t day = pc::PeekWord(kChatDay);
  uint32_t seconds = pc::PeekWord(kChatTime) | uint32_t{pc::PeekWord(kChatTime.Plus(2))} << 16;
  console::Date date;
  std::string dateText = DateOfDay(day, date) ? std::string(console::DateText(date).view()) : "not a date";
  std::string timeText = seconds < kSecondsPerDay ? std::string(console::TimeText(seconds).view()) : "not a time of day";
  dos::WriteStdout("Chat request: Y (chatFlag at 0040:00F8 is 89)\r\n");
  dos::WriteStdout("Day:  " + dateText + " (chatDay at 0040:00F2 is " + std::to_string(day) + ")\r\n");
  dos::WriteStdout("Time: " + timeText + " (chatTime at 0040:00F4 is " + std::to_string(seconds) + ")\r\n");
}

}  // namespace session
