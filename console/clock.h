// The date from DOS and the time of day from the BIOS tick count.
#pragma once

#include <cstdint>

#include "console/text.h"

namespace console {

struct Date {
  uint16_t year = 1980;
  uint8_t month = 1, day = 1;
};

Date Today();
// Days counted from 1 January 1980 = 1.
uint16_t DayNumber(Date date);
// "MM-DD-YYYY".
Text<10> DateText(Date date);

// Seconds since midnight from the tick count at 0040:006C.
uint32_t ClockSeconds();
// "HH:MM:SS", 24-hour.
Text<8> TimeText(uint32_t seconds);

}  // namespace console
