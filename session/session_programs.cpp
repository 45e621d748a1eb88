#include "session/session_programs.h"

#include "chooser/run_talkkey.h"
#include "editor/run_editor.h"
#include "session/board.h"
#include "session/chat_request_report.h"

namespace session {

void InstallSessionPrograms(sim::Machine& machine) {
  machine.InstallProgram("C:\\TALKKEY.COM", chooser::RunTalkKey);
  machine.InstallProgram("C:\\PVSETUP.COM", editor::RunEditor);
  machine.InstallProgram("C:\\BOARD.COM", RunBoard);
  machine.InstallProgram("C:\\CHATREQ.COM", RunChatRequestReport);
}

}  // namespace session
