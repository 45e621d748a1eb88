#include "editor/time_check.h"

#include <cstdint>

#include "console/text.h"

namespace editor {

bool TimeReadable(std::string_view text) {
  if (text.empty()) return true;  // it reads as "00:00"
  if (text.find(':') == std::string_view::npos) return false;
  Text<84> candidate(text);
  candidate.Append(":00");
  if (candidate.size() < 8) return false;
  // Three groups of two characters, hours, minutes and seconds; before each character
  // one colon standing at that place is skipped. An entry whose groups use up the
  // colons and run past the end (such as 1:2:3) is refused.
  uint32_t seconds = 0;
  size_t at = 0;
  for (uint32_t unit : {3600u, 60u, 1u}) {
    int value = 0;
    for (int digit = 0; digit < 2; ++digit) {
      if (at < candidate.size() && candidate[at] == ':') ++at;
      if (at >= candidate.size()) return false;
      value = value * 10 + (candidate.Byte(at++) - '0');
    }
    seconds += unit * static_cast<uint32_t>(value & 0xFF);
  }
  return seconds <= 86400;
}

}  // namespace editor
