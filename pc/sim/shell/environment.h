// The interpreter's own environment, in its block of DOS memory: the variables that
// SET, PATH and PROMPT change, that a batch file's %NAME% reads, and that the programs
// it starts inherit.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim::command {

// "NAME=value" each, in their order in the block.
std::vector<std::string> Variables();
// A variable's value by its name in any case; none when it is not set.
std::optional<std::string> Variable(std::string_view name);
// Sets a variable (the name in capitals, an empty value removes it), in place, as far
// as the block has room; false, and nothing changed, when it has none.
bool SetVariable(std::string_view name, std::string_view value);

inline constexpr std::string_view kOutOfEnvironmentSpace = "Out of environment space\r\n";

}  // namespace sim::command
