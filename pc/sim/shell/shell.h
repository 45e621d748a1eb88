// What the parts of the command interpreter (C:\COMMAND.COM) share: the state of one
// run of it, its output, and its built-in commands. Like any program it works through
// DOS: it reads its keys and files and writes its words through interrupt 21h, and
// asks the BIOS only to place the cursor and clear the screen.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pc/sim/dos/names.h"
#include "pc/sim/shell/batch_file.h"

namespace sim::command {

// One run of the interpreter; a nested one has a state of its own.
struct Shell {
  bool echo = true;      // commands of a batch file and the prompt are shown
  bool exiting = false;  // EXIT was given
  uint8_t errorLevel = 0;  // the exit code of the last program run
  // The batch files running, the innermost (the one read from) last: a CALL nests one,
  // a batch file started without CALL takes the place of the one that started it.
  std::vector<BatchFile> batches;
  // Counts the jumps in the reading of batch files (GOTO, a batch file started or
  // ended), by which a FOR sees that the line it runs has taken it elsewhere.
  uint32_t jumps = 0;
  bool inFor = false;
  bool stoppedByControlC = false;  // the last program run ended by Ctrl-C
};

// The segment of the interpreter's own environment: at 2Ch of its prefix, or where
// this DOS version keeps a primary shell's.
uint16_t EnvironmentSegment();
// Writes to standard output through DOS.
void Print(std::string_view text);
// Writes one of DOS's messages to the standard error device, which stays on the screen
// when the output is redirected ("Bad command or file name" under ">NUL").
void PrintError(std::string_view text);
// What a command naming a drive this PC does not have gets.
inline constexpr std::string_view kNoSuchDrive = "Invalid drive\r\n";
inline constexpr std::string_view kSyntaxError = "Syntax error\r\n";
std::string Trim(std::string_view text);
// The text without the blanks and tabs it begins with.
std::string_view SkipBlanks(std::string_view text);
// The current drive and directory: "C:\", "C:\SUB".
std::string CurrentDirectory();
// The drive and directory a name begins with: "C:\SUB\" of "C:\SUB\*.TXT", "A:" of
// "A:RUN"; empty for a name without them.
std::string_view FolderOf(std::string_view name);
// A folder as a name goes after it: with a "\" at its end unless it ends in one or in a
// drive's ":" ("C:\TEMP\", "A:"); empty for the current directory.
std::string AsFolder(std::string folder);
// DOS's whole form of a name: "C:\SUB\FILE.TXT" for "file.txt" in C:\SUB (60h); empty
// when DOS cannot tell (another drive).
std::string WholePath(std::string_view name);
// A file the interpreter opened for reading through DOS (3Dh), closed when it goes, also
// when a Ctrl-C ends the command that opened it.
class OpenedFile {
 public:
  explicit OpenedFile(std::string_view name);
  ~OpenedFile();
  OpenedFile(const OpenedFile&) = delete;
  OpenedFile& operator=(const OpenedFile&) = delete;

  bool opened() const { return opened_; }
  uint16_t handle() const { return handle_; }

 private:
  uint16_t handle_ = 0;
  bool opened_ = false;
};

// The name of the entry that find first or next (4Eh, 4Fh) left in the disk transfer
// area.
std::string FoundName();
// A key through DOS (08h, waiting): its character, or 0 and then its scan code in the
// high byte for an extended key.
uint16_t ReadKey();
// The prompt as the PROMPT variable's codes make it now (see prompt.cpp).
std::string PromptText();
// Shows a command of a batch file or of FOR after the prompt before it runs, while ECHO
// is on; not an empty one, nor one that begins with "@".
void ShowCommand(const Shell& shell, std::string_view command);
// The version as VER and the prompt's $V tell it: "DOS Version 5.00".
std::string VersionText();

// Runs a command line as typed at the prompt or read from a batch file (after its
// parameters are put in), its redirections and pipes taken out (redirections.h); with
// `call`, a batch file it starts nests (CALL).
void RunLine(Shell& shell, std::string_view line, bool call = false);
// Runs one command of a line, with the handles as they stand.
void RunCommand(Shell& shell, std::string_view command, bool call);
// Starts a batch file: nested under the one running by CALL, else in its place; false
// when DOS has no memory for it.
bool StartBatch(Shell& shell, std::string path, std::vector<std::string> parameters, bool call);
// Ends the innermost batch file, whose echo state comes back.
void EndBatch(Shell& shell);

// The built-in commands, each with the rest of its line (see command_line.h).
void Call(Shell& shell, const std::string& arguments);
void ChangeDirectory(Shell& shell, const std::string& arguments);
void ClearScreen(Shell& shell, const std::string& arguments);
void Dir(Shell& shell, const std::string& arguments);
void Echo(Shell& shell, const std::string& arguments);
void Exit(Shell& shell, const std::string& arguments);
void For(Shell& shell, const std::string& arguments);
void GoTo(Shell& shell, const std::string& arguments);
void If(Shell& shell, const std::string& arguments);
void LoadHigh(Shell& shell, const std::string& arguments);
void Mem(Shell& shell, const std::string& arguments);
void Path(Shell& shell, const std::string& arguments);
void Pause(Shell& shell, const std::string& arguments);
void Prompt(Shell& shell, const std::string& arguments);
void Set(Shell& shell, const std::string& arguments);
void Shift(Shell& shell, const std::string& arguments);
void Type(Shell& shell, const std::string& arguments);
void Ver(Shell& shell, const std::string& arguments);

}  // namespace sim::command
