// pvsetup's command line and the checks made before the simulated PC starts.
#pragma once

#include <variant>

#include "host/edited_file.h"

namespace host {

// The configuration file to edit, or the exit code to end with at once: a usage
// message when the command line does not name exactly one file, or has an argument
// before "--" that begins with "-" and is no option; a refusal when the name leads to
// something other than a regular file or to a file that cannot be read; and when the
// file cannot be saved, or has lines that end in LF alone, a word on the terminal and
// a key to go on, or Ctrl-C to stop.
std::variant<EditedFile, int> FileToEdit(int argc, char** argv);

}  // namespace host
