// What a Linux user expects of pvsetup beside the editor itself: --help and --version.
#pragma once

#include <optional>

namespace host {

// Answers `pvsetup --help` and `pvsetup --version` on standard output; the exit code
// then, none for any other command line.
std::optional<int> AnswerHelpOrVersion(int argc, char** argv);

}  // namespace host
