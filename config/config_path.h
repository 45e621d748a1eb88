// The paths the file layer works with: the configuration file's own, and the temporary
// names beside it that saving uses.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/text.h"

// DOS takes paths of up to 64 characters. A longer one, an empty one, or one with a
// zero byte (where DOS would see the path end early) is not used at all, so that
// loading and saving never reach a file other than the one named.
inline constexpr size_t kMaxConfigPath = 64;
constexpr bool UsableConfigPath(std::string_view path) {
  return !path.empty() && path.size() <= kMaxConfigPath && path.find('\0') == std::string_view::npos;
}

// Room for a usable path's directory and a temporary name in it.
using PathText = Text<80>;

// How many temporary names saving tries before it gives up.
inline constexpr int16_t kTemporaryNames = 100;

// The temporary name number `n` (0 to 99) in the configuration file's directory, with
// the extension given: "C:\BBS\PVSAVE07.NEW" for "C:\BBS\PALAVER.CNF".
PathText TemporaryPath(std::string_view configPath, int16_t n, std::string_view extension);
