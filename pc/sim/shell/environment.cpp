#include "pc/sim/shell/environment.h"

#include <algorithm>

#include "pc/pc.h"
#include "pc/sim/dos/names.h"
#include "pc/sim/shell/shell.h"

namespace sim::command {

std::vector<std::string> Variables() {
  std::vector<std::string> variables;
  uint16_t environment = EnvironmentSegment();
  if (environment == 0) return variables;
  size_t room = pc::PeekWord({static_cast<uint16_t>(environment - 1), 3}) * 16u;
  for (uint16_t at = 0; at < room && pc::PeekByte({environment, at}) != 0; ++at) {
    std::string variable;
    for (uint8_t c; at < room && (c = pc::PeekByte({environment, at})) != 0; ++at) variable.push_back(static_cast<char>(c));
    variables.push_back(variable);
  }
  return variables;
}

std::optional<std::string> Variable(std::string_view name) {
  std::string prefix = Capitals(std::string(name)) + "=";
  for (const std::string& variable : Variables())
    if (variable.starts_with(prefix)) return variable.substr(prefix.size());
  return std::nullopt;
}

bool SetVariable(std::string_view name, std::string_view value) {
  uint16_t environment = EnvironmentSegment();
  if (environment == 0) return false;
  std::string prefix = Capitals(std::string(name)) + "=";
  std::vector<std::string> variables = Variables();
  std::erase_if(variables, [&prefix](const std::string& v) { return v.starts_with(prefix); });
  if (!value.empty()) variables.push_back(prefix + std::string(value));
  std::string block;
  for (const std::string& variable : variables) block += variable + '\0';
  block += '\0';
  size_t room = pc::PeekWord({static_cast<uint16_t>(environment - 1), 3}) * 16u;
  if (block.size() > room) return false;
  pc::WriteFar({environment, 0}, {reinterpret_cast<const uint8_t*>(block.data()), block.size()});
  return true;
}

}  // namespace sim::command
