#include "host/host_pc.h"

#include <algorithm>
#include <ctime>

namespace host {

sim::MachineOptions OptionsAtLocalTime() {
  sim::MachineOptions options;
  std::time_t now = std::time(nullptr);
  std::tm local{};
  if (!localtime_r(&now, &local)) return options;
  options.year = static_cast<uint16_t>(local.tm_year + 1900);
  options.month = static_cast<uint16_t>(local.tm_mon + 1);
  options.day = static_cast<uint16_t>(local.tm_mday);
  options.hour = static_cast<uint8_t>(local.tm_hour);
  options.minute = static_cast<uint8_t>(local.tm_min);
  options.second = static_cast<uint8_t>(std::min(local.tm_sec, 59));  // a leap second is not on a PC's clock
  return options;
}

void UseHostVariable(std::vector<std::string>& environment, std::string_view name, const char* value) {
  if (!value) return;
  std::erase_if(environment, [name](const std::string& variable) {
    return variable.size() > name.size() && variable.starts_with(name) && variable[name.size()] == '=';
  });
  environment.push_back(std::string(name) + '=' + value);
}

std::string CommandTail(int argc, char** argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  return tail;
}

}  // namespace host
