#include "host/installed_help_file.h"

#include <string>

#include "host/installed_program.h"
#include "pc/sim/dos/dos.h"

namespace host {

void ProvideInstalledHelpFile(sim::Machine& machine) {
  if (std::optional<std::filesystem::path> installed = DataFile(kEditorHelpFile))
    machine.dos().files().SetStandIn(std::string(kEditorHelpFile), installed->string());
}

}  // namespace host
