// What a Linux user expects of pvsetup beside the editor itself: --help and --version,
// and the help file found where pvsetup was installed.
#pragma once

#include <optional>

#include "pc/sim/machine.h"

namespace host {

// Answers `pvsetup --help` and `pvsetup --version` on standard output; the exit code
// then, none for any other command line.
std::optional<int> AnswerHelpOrVersion(int argc, char** argv);

// The editor opens PVSETUP.HLP in the current directory, as on DOS; where that has
// none, the installed one takes its place.
void ProvideInstalledHelpFile(sim::Machine& machine);

}  // namespace host
