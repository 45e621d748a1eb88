// The environment lookup of the resident chooser: its own program's environment, or,
// during a pop-up, the interrupted program's.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/text.h"

namespace chooser {

// Bit 1 of `envLookupMode`: read the interrupted program's environment.
inline constexpr uint16_t kInterruptedProgramsEnvironment = 0x0002;

// Stores a new lookup mode and gives the old one.
uint16_t SetEnvLookupMode(uint16_t mode);

// The value of `name` (case matters) in the chosen environment; empty when it is not
// there, or when the environment cannot be found or does not belong to its process.
using EnvironmentValue = Text<127>;
EnvironmentValue ReadEnvironmentVariable(std::string_view name);

}  // namespace chooser
