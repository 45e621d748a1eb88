// A command that is no built-in one: the program or batch file it names, looked for as
// DOS's interpreter looks: a name with a drive or directory only there, any other in
// the current directory and then in each directory of PATH, and in each directory the
// first of NAME.COM, NAME.EXE and NAME.BAT (a name with one of those extensions only as
// that). A program runs with the command tail as typed; a batch file started by CALL
// nests, one started without it takes the place of the batch file running.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "pc/sim/shell/shell.h"

namespace sim::command {

// The file a command names, as a path DOS can open ("C:\PCDOS\TALKKEY.COM",
// "SUB\RUN.BAT"); none when there is none.
std::optional<std::string> FindCommand(std::string_view name);

void RunExternal(Shell& shell, const std::string& name, std::string_view tail, bool call);

}  // namespace sim::command
