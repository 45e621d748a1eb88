#include "config/repair_config.h"

namespace {

constexpr ChatConfig kDefaults{};

// The newer fields came in four groups, each added after the one before. A file that
// lacks a group lacks every later one too, so filling group g fills g and all after it.
void FillGroup(ChatConfig& config, DefaultsFilled group) {
  switch (group) {
    case 1:
      config.textColor = kDefaults.textColor;
      config.lineColor = kDefaults.lineColor;
      config.nameColor = kDefaults.nameColor;
      // Periods 2 and 3 of the schedule; period 1 keeps what the file held.
      for (int16_t slot = 8; slot <= kPagingSlots; ++slot) config.paging[static_cast<size_t>(slot - 1)] = PagingPeriod{};
      break;
    case 2:
      config.arrowColor = kDefaults.arrowColor;
      config.noWindowClear = kDefaults.noWindowClear;
      config.noCommentPrompt = kDefaults.noCommentPrompt;
      break;
    case 3:
      config.pageSeconds = kDefaults.pageSeconds;
      config.noF4Toggle = kDefaults.noF4Toggle;
      config.logAtStart = kDefaults.logAtStart;
      break;
    default: config.arrowChar = kDefaults.arrowChar; break;
  }
}

// Whether the file lacked a group, told by the field of it that an older file leaves
// empty or zero.
bool Lacks(const ChatConfig& config, DefaultsFilled group) {
  switch (group) {
    case 1: return config.pagingStart(8).empty() || config.pagingStop(12).empty();
    case 2: return config.arrowColor < 1;
    case 3: return config.pageSeconds < 1;
    default: return config.arrowChar.empty();
  }
}

constexpr DefaultsFilled kGroups = 4;

}  // namespace

DefaultsFilled RepairConfig(ChatConfig& config) {
  DefaultsFilled filled = 0;
  for (DefaultsFilled group = 1; group <= kGroups; ++group) {
    if (filled == 0 && Lacks(config, group)) filled = group;
    if (filled != 0) FillGroup(config, group);
  }
  // A file's screen type 4 is taken as type 2.
  if (config.screenType == 4) config.screenType = 2;
  return filled;
}
