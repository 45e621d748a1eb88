#include "config/config_path.h"

PathText TemporaryPath(std::string_view configPath, int16_t n, std::string_view extension) {
  // The directory is everything up to the last separator or drive colon.
  size_t nameAt = configPath.find_last_of("\\/:");
  PathText path(configPath.substr(0, nameAt == std::string_view::npos ? 0 : nameAt + 1));
  path.Append("PVSAVE");
  path.Append(static_cast<char>('0' + n / 10 % 10));
  path.Append(static_cast<char>('0' + n % 10));
  path.Append(extension);
  return path;
}
