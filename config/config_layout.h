// The order of the fields in the file: one line each, the paging schedule slot by slot
// with its start before its stop. Loading and saving both walk this order, so the two
// can never disagree about which line holds which field.
#pragma once

#include "config/chat_config.h"

inline constexpr int16_t kConfigLines = 59;

// Calls `visit` with each field in file order: an int16_t for a number line, a
// ConfigText for a text line (const when the record is).
template <typename Config, typename Visit>
constexpr void ForEachConfigLine(Config& config, Visit&& visit) {
  visit(config.screenType);
  visit(config.pageSound);
  visit(config.sysopName);
  visit(config.reasonPrompt);
  visit(config.unavailableText);
  visit(config.hoursText);
  visit(config.wrapSpeed);
  for (auto& period : config.paging) {
    visit(period.start);
    visit(period.stop);
  }
  visit(config.textColor);
  visit(config.lineColor);
  visit(config.nameColor);
  visit(config.arrowColor);
  visit(config.noCommentPrompt);
  visit(config.noWindowClear);
  visit(config.pageSeconds);
  visit(config.noF4Toggle);
  visit(config.logAtStart);
  visit(config.arrowChar);
}
