// pvsetup on the host: the configuration editor on a simulated PC set to the host's
// clock, shown on the terminal.
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "editor/run_editor.h"
#include "host/host_pc.h"
#include "host/pvsetup_linux.h"
#include "host/run_on_terminal.h"
#include "pc/sim/dos.h"

int main(int argc, char** argv) {
  if (std::optional<int> answered = host::AnswerHelpOrVersion(argc, argv)) return *answered;
  sim::Machine machine(host::OptionsAtLocalTime());
  host::ProvideInstalledHelpFile(machine);
  // The editor starts the command interpreter that COMSPEC names (for a paging sound):
  // the PC's own, unless the user names another.
  std::vector<std::string>& environment = machine.dos().environment();
  host::UseHostVariable(environment, "COMSPEC", std::getenv("COMSPEC"));
  host::UseHostVariable(environment, "PATH", std::getenv("PATH"));
  return host::RunOnTerminal("pvsetup", machine, editor::RunEditor, host::CommandTail(argc, argv));
}
