// What DOS takes in names: letters, digits and a few symbols, and no case. It compares
// names, commands and switches in capitals.
#pragma once

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

namespace sim {

inline char Capital(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

inline std::string Capitals(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), Capital);
  return text;
}

// A character that a DOS file name may hold.
inline bool AllowedInName(char c) {
  constexpr std::string_view kSymbols = "!#$%&'()-@^_`{}~";
  auto byte = static_cast<unsigned char>(c);
  return byte < 0x80 && (std::isalnum(byte) || kSymbols.find(c) != std::string_view::npos);
}

}  // namespace sim
