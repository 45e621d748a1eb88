#include "session/session_programs.h"

#include <string_view>

#include "editor/run_editor.h"
#include "pc/dos.h"
#include "session/board.h"
#include "session/chat_request_report.h"

namespace session {
namespace {

// Stands in for the chat-key chooser's command-line run until it is built.
void TalkKeyStandIn() {
  constexpr std::string_view kMessage = "TALKKEY is not in this build yet\r\n";
  dos::WriteFile(dos::kStdout, {reinterpret_cast<const uint8_t*>(kMessage.data()), kMessage.size()});
}

}  // namespace

void InstallSessionPrograms(sim::Machine& machine) {
  machine.InstallProgram("C:\\TALKKEY.COM", TalkKeyStandIn);
  machine.InstallProgram("C:\\PVSETUP.COM", editor::RunEditor);
  machine.InstallProgram("C:\\BOARD.COM", RunBoard);
  machine.InstallProgram("C:\\CHATREQ.COM", RunChatRequestReport);
}

}  // namespace session
