// The interpreter's small built-in commands: CD, CLS, ECHO, EXIT and TYPE.
#include <array>

#include "pc/bios.h"
#include "pc/dos.h"
#include "pc/sim/shell/shell.h"

namespace sim::command {

void ChangeDirectory(Shell&, const std::string& arguments) {
  if (arguments.empty() || (arguments.size() == 2 && arguments[1] == ':')) {
    std::string prompt = Prompt();
    Print(prompt.substr(0, prompt.size() - 1) + "\r\n");
    return;
  }
  if (!dos::ChangeDirectory(arguments).Ok()) Print("Invalid directory\r\n");
}

void ClearScreen(Shell&, const std::string&) {
  bios::ScrollUp(0, 0x07, 0, 0, 24, 79);
  bios::SetCursorPosition(0, 0);
}

void Echo(Shell& shell, const std::string& arguments) {
  std::string word = Capitals(arguments);
  if (word == "ON" || word == "OFF") {
    shell.echo = word == "ON";
  } else if (arguments.empty()) {
    Print(shell.echo ? "ECHO is on\r\n" : "ECHO is off\r\n");
  } else {
    // "ECHO." writes an empty line.
    Print((arguments[0] == '.' ? arguments.substr(1) : arguments) + "\r\n");
  }
}

void Exit(Shell& shell, const std::string&) { shell.exiting = true; }

// The file's text as it stands, up to the end-of-file mark (Ctrl+Z) of a text file.
void Type(Shell&, const std::string& arguments) {
  if (arguments.empty()) return Print("Required parameter missing\r\n");
  dos::Result opened = dos::OpenFile(arguments, dos::Access::kRead, dos::Sharing::kDenyNone);
  if (!opened.Ok()) return Print("File not found - " + Capitals(arguments) + "\r\n");
  auto handle = static_cast<uint16_t>(opened.value);
  std::array<uint8_t, 512> chunk;
  for (bool end = false; !end;) {
    dos::Result got = dos::ReadFile(handle, chunk);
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
  dos::CloseFile(handle);
}

}  // namespace sim::command
