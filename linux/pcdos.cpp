// pcdos: a DOS session in the user's terminal. The simulated PC, set to the host's
// clock, at its command interpreter's prompt with the current folder as drive C: and
// TALKKEY, PVSETUP, BOARD and CHATREQ on its path; EXIT ends it.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "host/host_pc.h"
#include "host/installed_help_file.h"
#include "host/installed_program.h"
#include "terminal/function_key_prefix.h"
#include "terminal/run_on_terminal.h"
#include "pc/dos.h"
#include "pc/sim/dos/dos.h"
#include "session/session_programs.h"

namespace {

// The session's first line on the PC's screen, with the keys that stand in for the
// function keys a terminal may keep for itself.
constexpr std::string_view kBanner =
    "pcdos - this folder is drive C:.  F1-F10: also Ctrl+F then 1-9, 0.  EXIT ends.\r\n";
static_assert(kBanner.size() - 2 < 80, "one row of the screen");

constexpr const char* kUsage =
    "Usage: pcdos\n"
    "A DOS session in this terminal, with the current folder as drive C: and TALKKEY,\n"
    "PVSETUP, BOARD and CHATREQ on its path. EXIT ends it. See pcdos(1).\n"
    "\n";

void Session() {
  dos::WriteStdout(kBanner);
  sim::CommandInterpreter();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
      host::PrintVersion("pcdos");
      return 0;
    }
    bool help = argc == 2 && std::strcmp(argv[1], "--help") == 0;
    std::FILE* answer = help ? stdout : stderr;
    std::fputs(kUsage, answer);
    std::fwrite(host::kFunctionKeyPrefixHelp.data(), 1, host::kFunctionKeyPrefixHelp.size(), answer);
    return help ? 0 : 2;
  }
  sim::Machine machine(host::OptionsAtLocalTime());
  host::ProvideInstalledHelpFile(machine);
  machine.dos().driveC() = sim::HostFolderDrive(std::filesystem::current_path().string());
  session::InstallSessionPrograms(machine);
  return host::RunSessionOnTerminal("pcdos", machine, Session);
}
