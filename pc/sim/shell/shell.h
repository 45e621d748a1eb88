// What the parts of the command interpreter (C:\COMMAND.COM) share: the state of one
// run of it, its output, and its built-in commands. Like any program it works through
// DOS: it reads its keys and files and writes its words through interrupt 21h, and
// asks the BIOS only to place the cursor and clear the screen.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "pc/sim/dos/names.h"

namespace sim::command {

// One run of the interpreter; a nested one has a state of its own.
struct Shell {
  bool echo = true;      // commands of a batch file and the prompt are shown
  bool exiting = false;  // EXIT was given
};

// The segment of the interpreter's own environment: at 2Ch of its prefix, or where
// this DOS version keeps a primary shell's.
uint16_t EnvironmentSegment();
// Writes to standard output through DOS.
void Print(std::string_view text);
// What a command naming a drive this PC does not have gets.
inline constexpr std::string_view kNoSuchDrive = "Invalid drive\r\n";
std::string Trim(std::string_view text);
// The current drive and directory and ">": "C:\>", "C:\SUB>".
std::string Prompt();
// DOS's whole form of a name: "C:\SUB\FILE.TXT" for "file.txt" in C:\SUB (60h); empty
// when DOS cannot tell (another drive).
std::string WholePath(std::string_view name);
// A key through DOS (08h, waiting): its character, or 0 and then its scan code in the
// high byte for an extended key.
uint16_t ReadKey();

// The built-in commands, each with the rest of its line, trimmed.
void ChangeDirectory(Shell& shell, const std::string& arguments);
void ClearScreen(Shell& shell, const std::string& arguments);
void Dir(Shell& shell, const std::string& arguments);
void Echo(Shell& shell, const std::string& arguments);
void Exit(Shell& shell, const std::string& arguments);
void Mem(Shell& shell, const std::string& arguments);
void Type(Shell& shell, const std::string& arguments);

}  // namespace sim::command
