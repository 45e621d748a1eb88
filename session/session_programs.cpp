#include "session/session_programs.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "chooser/run_talkkey.h"
#include "editor/run_editor.h"
#include "pc/program_mark.h"
#include "pc/sim/dos/dos.h"
#include "session/board.h"
#include "session/chat_request_report.h"

namespace session {
namespace {

// The file of the program's DOS build, wherever a sysop copied it, runs as the program.
template <size_t N>
void RunTheDosBuildAs(sim::Machine& machine, const char (&name)[N], sim::Program program) {
  auto mark = pc::ProgramMark(name);
  machine.dos().files().programs().Recognise(std::string_view(mark.data(), mark.size()), std::move(program));
}

}  // namespace

void InstallSessionPrograms(sim::Machine& machine) {
  machine.InstallProgram("C:\\PCDOS\\TALKKEY.COM", chooser::RunTalkKey);
  machine.InstallProgram("C:\\PCDOS\\PVSETUP.COM", editor::RunEditor);
  machine.InstallProgram("C:\\PCDOS\\BOARD.COM", RunBoard);
  machine.InstallProgram("C:\\PCDOS\\CHATREQ.COM", RunChatRequestReport);
  RunTheDosBuildAs(machine, "TALKKEY", chooser::RunTalkKey);
  RunTheDosBuildAs(machine, "PVSETUP", editor::RunEditor);
  std::vector<std::string>& environment = machine.dos().environment();
  std::erase_if(environment, [](const std::string& variable) { return variable.starts_with("PATH="); });
  environment.push_back("PATH=C:\\PCDOS");
}

}  // namespace session
