// The editor's help file where the programs were installed.
#pragma once

#include <string_view>

#include "pc/sim/machine/machine.h"

namespace host {

inline constexpr std::string_view kEditorHelpFile = "PVSETUP.HLP";

// The editor opens PVSETUP.HLP in the current directory, as on DOS; where that has
// none, the installed one takes its place.
void ProvideInstalledHelpFile(sim::Machine& machine);

}  // namespace host
