#include "console/command.h"

#include <array>

#include "console/text.h"
#include "pc/dos.h"

namespace console {

bool RunCommand(std::string_view command) {
  std::array<uint8_t, 128> comspec;
  int16_t length = dos::GetEnvironment("COMSPEC", comspec);
  if (length <= 0 || static_cast<size_t>(length) >= comspec.size()) return false;
  Text<126> tail(" /C ");
  tail.Append(command);
  return dos::Exec({reinterpret_cast<const char*>(comspec.data()), static_cast<size_t>(length)}, tail).Ok();
}

}  // namespace console
