// SET and PATH: the interpreter's environment as a person sees and changes it.
#include "pc/sim/shell/command_line.h"
#include "pc/sim/shell/environment.h"
#include "pc/sim/shell/shell.h"

namespace sim::command {

// SET lists the variables; SET NAME=value sets one (the value as typed, to the end of
// the line), SET NAME= removes it.
void Set(Shell&, const std::string& arguments) {
  std::string_view assignment = SkipSeparators(arguments);
  if (Trim(assignment).empty()) {
    for (const std::string& variable : Variables()) Print(variable + "\r\n");
    return;
  }
  size_t equals = assignment.find('=');
  if (equals == std::string_view::npos) return PrintError(kSyntaxError);
  if (!SetVariable(Trim(assignment.substr(0, equals)), assignment.substr(equals + 1))) PrintError(kOutOfEnvironmentSpace);
}

// PATH shows the search path; PATH ; removes it; PATH DIRECTORIES sets it, in capitals.
void Path(Shell&, const std::string& arguments) {
  std::string text = Trim(arguments);
  if (text.starts_with('=')) text = Trim(text.substr(1));
  if (text.empty()) {
    std::optional<std::string> path = Variable("PATH");
    return Print(path ? "PATH=" + *path + "\r\n" : "No Path\r\n");
  }
  std::string value = text == ";" ? std::string() : Capitals(text);
  if (!SetVariable("PATH", value)) PrintError(kOutOfEnvironmentSpace);
}

}  // namespace sim::command
