// The chat program's settings as the editor holds them: 16-bit integers and texts of
// code page 437, with the defaults a new file starts from.
#pragma once

#include <array>
#include <cstdint>

#include "console/text.h"

// A line of the file holds at most 80 bytes, so no text of the record is longer.
using ConfigText = Text<80>;

// One start/stop pair of the weekly paging schedule, times held as "HH:MM".
struct PagingPeriod {
  ConfigText start{"00:00"};
  ConfigText stop{"00:00"};
};

inline constexpr int16_t kPagingSlots = 21;

// slot = (period - 1) × 7 + day, with day 1 = Monday to 7 = Sunday and period 1 to 3.
constexpr int16_t PagingSlot(int16_t day, int16_t period) { return static_cast<int16_t>((period - 1) * 7 + day); }

struct ChatConfig {
  int16_t screenType = 1;
  int16_t pageSound = 1;
  ConfigText sysopName{"Sysop"};
  ConfigText reasonPrompt{"%WHY.TXT Briefly state the reason for this chat?"};
  ConfigText unavailableText{"%NO.TXT No one is available right now for a chat."};
  ConfigText hoursText{"%HOURS.TXT Paging is not allowed at this hour."};
  int16_t wrapSpeed = 2400;
  std::array<PagingPeriod, kPagingSlots> paging{};  // slot 1 at index 0
  int16_t textColor = 3;
  int16_t lineColor = 6;
  int16_t nameColor = 7;
  int16_t arrowColor = 4;
  int16_t noCommentPrompt = 0;
  int16_t noWindowClear = 0;
  int16_t pageSeconds = 30;
  int16_t noF4Toggle = 0;
  int16_t logAtStart = 0;
  ConfigText arrowChar{">"};

  ConfigText& pagingStart(int16_t slot) { return paging[static_cast<size_t>(slot - 1)].start; }
  ConfigText& pagingStop(int16_t slot) { return paging[static_cast<size_t>(slot - 1)].stop; }
  const ConfigText& pagingStart(int16_t slot) const { return paging[static_cast<size_t>(slot - 1)].start; }
  const ConfigText& pagingStop(int16_t slot) const { return paging[static_cast<size_t>(slot - 1)].stop; }
};
