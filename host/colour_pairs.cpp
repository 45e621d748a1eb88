#include "host/colour_pairs.h"

namespace host {

std::optional<ColourPairs::Pair> ColourPairs::Of(int16_t foreground, int16_t background) {
  auto colours = std::make_pair(foreground, background);
  if (auto known = pairs_.find(colours); known != pairs_.end()) return Pair{known->second, false};
  if (static_cast<int>(pairs_.size()) >= capacity_) return std::nullopt;
  auto number = static_cast<int16_t>(pairs_.size() + 1);
  pairs_.emplace(colours, number);
  return Pair{number, true};
}

}  // namespace host
