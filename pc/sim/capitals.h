// DOS knows no case in names, commands and switches: it compares them in capitals.
#pragma once

#include <algorithm>
#include <cctype>
#include <string>

namespace sim {

inline char Capital(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

inline std::string Capitals(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), Capital);
  return text;
}

}  // namespace sim
