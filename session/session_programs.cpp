#include "session/session_programs.h"

#include <algorithm>
#include <string>
#include <vector>

#include "chooser/run_talkkey.h"
#include "editor/run_editor.h"
#include "pc/sim/dos/dos.h"
#include "session/board.h"
#include "session/chat_request_report.h"

namespace session {

void InstallSessionPrograms(sim::Machine& machine) {
  machine.InstallProgram("C:\\PCDOS\\TALKKEY.COM", chooser::RunTalkKey);
  machine.InstallProgram("C:\\PCDOS\\PVSETUP.COM", editor::RunEditor);
  machine.InstallProgram("C:\\PCDOS\\BOARD.COM", RunBoard);
  machine.InstallProgram("C:\\PCDOS\\CHATREQ.COM", RunChatRequestReport);
  std::vector<std::string>& environment = machine.dos().environment();
  std::erase_if(environment, [](const std::string& variable) { return variable.starts_with("PATH="); });
  environment.push_back("PATH=C:\\PCDOS");
}

}  // namespace session
