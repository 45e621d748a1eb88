// The interpreter's small built-in commands: CD, CLS, ECHO, EXIT, LH, TYPE and VER.
#include <array>

#include "pc/bios.h"
#include "pc/dos.h"
#include "pc/sim/shell/shell.h"

namespace sim::command {

void ChangeDirectory(Shell&, const std::string& arguments) {
  if (arguments.empty() || (arguments.size() == 2 && arguments[1] == ':')) return Print(CurrentDirectory() + "\r\n");
  if (!dos::ChangeDirectory(arguments).Ok()) PrintError("Invalid directory\r\n");
}

void ClearScreen(Shell&, const std::string&) {
  bios::ScrollUp(0, 0x07, 0, 0, 24, 79);
  bios::SetCursorPosition(0, 0);
}

// The separator after ECHO is not part of its text; "ECHO." writes an empty line.
void Echo(Shell& shell, const std::string& arguments) {
  bool dot = arguments.starts_with('.');
  std::string text = arguments.empty() ? arguments : arguments.substr(1);
  std::string word = Capitals(Trim(text));
  if (!dot && (word == "ON" || word == "OFF")) {
    shell.echo = word == "ON";
  } else if (!dot && word.empty()) {
    Print(shell.echo ? "ECHO is on\r\n" : "ECHO is off\r\n");
  } else {
    Print(text + "\r\n");
  }
}

void Exit(Shell& shell, const std::string&) { shell.exiting = true; }

void Ver(Shell&, const std::string&) { Print("\r\n" + VersionText() + "\r\n"); }

// LH and LOADHIGH run a command with upper memory linked and tried first, and put the
// link and the strategy back afterwards; without upper memory the command runs as it is.
void LoadHigh(Shell& shell, const std::string& command) {
  constexpr uint16_t kUpperMemoryFirst = 0x80;
  dos::Result linked = dos::UpperMemoryLink();
  uint16_t strategy = dos::AllocationStrategy();
  if (linked.Ok()) {
    dos::LinkUpperMemory(true);
    dos::SetAllocationStrategy(kUpperMemoryFirst);
  }
  RunCommand(shell, command, false);
  if (linked.Ok()) {
    dos::SetAllocationStrategy(strategy);
    dos::LinkUpperMemory(linked.value != 0);
  }
}

// The file's text as it stands, up to the end-of-file mark (Ctrl+Z) of a text file.
void Type(Shell&, const std::string& arguments) {
  if (arguments.empty()) return PrintError("Required parameter missing\r\n");
  OpenedFile file(arguments);
  if (!file.opened()) return PrintError("File not found - " + Capitals(arguments) + "\r\n");
  std::array<uint8_t, 512> chunk;
  for (bool end = false; !end;) {
    dos::Result got = dos::ReadFile(file.handle(), chunk);
    if (!got.Ok() || got.value == 0) break;
    std::span<const uint8_t> text(chunk.data(), got.value);
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == 0x1A) {
        text = text.first(i);
        end = true;
        break;
      }
    }
    dos::WriteFile(dos::kStdout, text);
  }
}

}  // namespace sim::command
