// Redirection and pipes as DOS's interpreter takes them out of a command line before it
// runs it: "<" names the file standard input comes from, ">" the file standard output
// goes to (made afresh), ">>" the file it is added to, and "|" leads the output of the
// command before it into the input of the one after it. A file's name begins after the
// blanks behind its sign and ends at a separator, "/", "<", ">" or "|", a colon at its
// end left off ("NUL:"); the sign and the name leave the line, the character that ended
// the name standing in their place, so that "ECHO x >NUL" writes "x " as on DOS. A quoted
// text keeps its signs. The line has one input and one output, the last of each it
// names: the first command's input and the last one's output.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/sim/shell/shell.h"

namespace sim::command {

struct RedirectedLine {
  std::vector<std::string> commands;  // one, or each of a pipe's in turn
  std::optional<std::string> input, output;
  bool append = false;  // the output is added to the file (">>")
};

// None for a line DOS refuses with "Syntax error": a "|" with no command after it, or a
// file's name with a quote in it.
std::optional<RedirectedLine> TakeRedirections(std::string_view line);

// Runs each command of the line (RunCommand; see pipe.cpp) with standard input and
// output led to its files, and in a pipe through files of DOS's making in the folder
// that TEMP names, else in the current one, with ECHO off meanwhile as on DOS. A file
// that cannot be opened stops the line with DOS's message.
void RunRedirected(Shell& shell, const RedirectedLine& line, bool call);

}  // namespace sim::command
