#include "encodings/utf8.h"

#include <langinfo.h>

namespace host {

bool LocaleIsUtf8() { return std::string_view(nl_langinfo(CODESET)) == "UTF-8"; }

void AppendUtf8(std::string& text, char32_t character) {
  auto put = [&text](char32_t bits) { text.push_back(static_cast<char>(bits)); };
  if (character < 0x80) {
    put(character);
  } else if (character < 0x800) {
    put(0xC0 | character >> 6);
    put(0x80 | (character & 0x3F));
  } else if (character < 0x10000) {
    put(0xE0 | character >> 12);
    put(0x80 | (character >> 6 & 0x3F));
    put(0x80 | (character & 0x3F));
  } else {
    put(0xF0 | character >> 18);
    put(0x80 | (character >> 12 & 0x3F));
    put(0x80 | (character >> 6 & 0x3F));
    put(0x80 | (character & 0x3F));
  }
}

Utf8Character DecodeUtf8(std::string_view bytes) {
  constexpr Utf8Character kInvalid{U'\uFFFD', 1};
  if (bytes.empty()) return {0, 0};
  auto lead = static_cast<unsigned char>(bytes[0]);
  size_t length;
  char32_t character;
  if (lead < 0x80) return {lead, 1};
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    character = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    character = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    character = lead & 0x07;
  } else {
    return kInvalid;
  }
  for (size_t i = 1; i < length; ++i) {
    if (i == bytes.size()) return {0, 0};
    auto next = static_cast<unsigned char>(bytes[i]);
    if ((next & 0xC0) != 0x80) return kInvalid;
    character = character << 6 | (next & 0x3F);
  }
  // Overlong forms, surrogates and code points past Unicode's end.
  static constexpr char32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (character < kLeast[length] || (character >= 0xD800 && character <= 0xDFFF) || character > 0x10FFFF)
    return kInvalid;
  return {character, length};
}

}  // namespace host
