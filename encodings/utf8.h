// UTF-8, the encoding of the terminal's text where the locale says so.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace host {

// Whether the locale's characters (LC_CTYPE) are UTF-8.
bool LocaleIsUtf8();

void AppendUtf8(std::string& text, char32_t character);

struct Utf8Character {
  char32_t character = 0;
  // Bytes taken; 0 when the bytes so far begin a character but do not finish it.
  size_t length = 0;
};

// The character at the start of `bytes`. A byte that cannot begin or continue a
// character comes out alone as U+FFFD.
Utf8Character DecodeUtf8(std::string_view bytes);

}  // namespace host
