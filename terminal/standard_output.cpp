#include "terminal/standard_output.h"

#include "encodings/cp437.h"
#include "encodings/utf8.h"

namespace host {

std::string StandardOutputForHost(std::string_view bytes, bool unicode) {
  std::string text;
  for (size_t i = 0; i < bytes.size(); ++i) {
    auto byte = static_cast<uint8_t>(bytes[i]);
    if (byte == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    bool control = byte == 0x07 || byte == 0x08 || byte == '\t' || byte == '\n' || byte == '\r';
    if (control) {
      text.push_back(static_cast<char>(byte));
    } else if (unicode) {
      AppendUtf8(text, UnicodeOf(byte));
    } else {
      text.push_back(NearAsciiOf(byte));
    }
  }
  return text;
}

}  // namespace host
