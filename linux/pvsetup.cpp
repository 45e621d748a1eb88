// pvsetup on the host: the configuration editor on a simulated PC set to the host's
// clock, shown on the terminal, editing the host's file through a drive of its own.
#include <cstdlib>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "editor/run_editor.h"
#include "host/config_on_drive.h"
#include "host/host_pc.h"
#include "host/installed_help_file.h"
#include "linux/pvsetup_help_version.h"
#include "linux/pvsetup_start.h"
#include "terminal/run_on_terminal.h"
#include "pc/sim/dos/dos.h"

int main(int argc, char** argv) {
  if (std::optional<int> answered = host::AnswerHelpOrVersion(argc, argv)) return *answered;
  std::variant<host::EditedFile, int> toEdit = host::FileToEdit(argc, argv);
  if (const int* exitCode = std::get_if<int>(&toEdit)) return *exitCode;
  const host::EditedFile& file = std::get<host::EditedFile>(toEdit);

  sim::Machine machine(host::OptionsAtLocalTime());
  host::ProvideInstalledHelpFile(machine);
  // The editor starts the command interpreter that COMSPEC names (for a paging sound):
  // the PC's own, unless the user names another.
  std::vector<std::string>& environment = machine.dos().environment();
  host::UseHostVariable(environment, "COMSPEC", std::getenv("COMSPEC"));
  host::UseHostVariable(environment, "PATH", std::getenv("PATH"));
  int exitCode = host::RunOnTerminal("pvsetup", machine, editor::RunEditor, host::HandToDos(machine, file));
  return host::SaveBack(machine, file, exitCode);
}
