#include <array>
#include <cstdint>
#include <span>

#include "config/config_file.h"
#include "pc/dos.h"

namespace {

constexpr uint8_t kCarriageReturn = 13;
constexpr uint8_t kEndOfText = 26;  // Ctrl-Z, the end mark that old editors leave behind

}  // namespace

ConfigText ReadConfigLine(uint16_t handle) {
  std::array<uint8_t, ConfigText::kCapacity> bytes{};
  // A failed read counts as the end of the file: a damaged file still loads.
  dos::Result got = dos::ReadFile(handle, bytes);
  auto count = static_cast<int16_t>(got.Ok() ? got.value : 0);
  int16_t length = count;
  for (int16_t i = 0; i < count; ++i) {
    if (bytes[static_cast<size_t>(i)] == kCarriageReturn) {
      length = i;
      // Past the CR and the byte after it, whatever that is: the LF of a CR LF pair.
      dos::SeekFile(handle, length + 2 - count, dos::SeekFrom::kCurrent);
      break;
    }
  }
  if (length > 0 && bytes[static_cast<size_t>(length - 1)] == kEndOfText) --length;
  return ConfigText({reinterpret_cast<const char*>(bytes.data()), static_cast<size_t>(length)});
}

bool WriteConfigLine(uint16_t handle, std::string_view text) {
  Text<ConfigText::kCapacity + 2> line(text);
  line.Append("\r\n");
  // A short count is a full disk: DOS reports no error for it.
  dos::Result put = dos::WriteFile(handle, {reinterpret_cast<const uint8_t*>(line.data()), line.size()});
  return put.Ok() && put.value == line.size();
}
