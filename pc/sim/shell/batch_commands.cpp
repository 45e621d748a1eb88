// The commands that steer a batch file: CALL, GOTO, SHIFT and PAUSE.
#include "pc/sim/shell/command_line.h"
#include "pc/sim/shell/shell.h"

namespace sim::command {

// CALL runs a command as typed, but a batch file it starts nests: the one that called
// it goes on after it.
void Call(Shell& shell, const std::string& arguments) { RunLine(shell, arguments, true); }

// GOTO LABEL goes on after the line ":LABEL" of the batch file; where there is none,
// the batch file ends. At the prompt it does nothing.
void GoTo(Shell& shell, const std::string& arguments) {
  if (shell.batches.empty()) return;
  ++shell.jumps;
  if (shell.batches.back().GoTo(FirstWord(arguments))) return;
  PrintError("Label not found\r\n");
  EndBatch(shell);
}

// SHIFT moves the parameters down by one: %1 becomes %0, and %9 the one after it.
void Shift(Shell& shell, const std::string&) {
  if (!shell.batches.empty()) shell.batches.back().Shift();
}

void Pause(Shell&, const std::string&) {
  Print("Press any key to continue . . .");
  ReadKey();
  Print("\r\n");
}

}  // namespace sim::command
