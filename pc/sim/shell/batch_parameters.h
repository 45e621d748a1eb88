// A batch file's line with its parameters put in, as DOS's interpreter reads it before
// it runs the line: %0 to %9 are the batch file's parameters, %NAME% is the value of the
// environment variable NAME (in any case; nothing when it is not set), %% is a percent
// sign, which is how FOR's %%V reaches FOR as %V; a lone % is left out. Lines typed at
// the prompt are run as typed.
#pragma once

#include <string>
#include <string_view>

#include "pc/sim/shell/batch_file.h"

namespace sim::command {

std::string ExpandParameters(std::string_view line, const BatchFile& batch);

}  // namespace sim::command
