// The command interpreter that DOS starts as C:\COMMAND.COM. Given "/C" and a command
// line it runs that line, and the batch file it starts, and ends. Otherwise it offers
// its prompt and runs the lines typed there until EXIT; with "/P", as the primary
// shell, it first runs AUTOEXEC.BAT from the root of drive C:. While a batch file runs,
// its lines come before the keyboard's: each one with its parameters put in, shown
// after the prompt while ECHO is on (but for a label, or a line that begins with "@").
//
// Ctrl-C while the interpreter is itself the current process gives up what it was
// doing (DOS calls interrupt 23h, the interpreter's, which leaves behind whatever ran
// above it); a Ctrl-C in a program it started ends that program. Either way a batch
// file that runs asks "Terminate batch job (Y/N)?"; at the prompt the prompt comes back.
#include <array>
#include <string>
#include <utility>

#include "pc/dos.h"
#include "pc/sim/dos/dos.h"
#include "pc/sim/shell/batch_parameters.h"
#include "pc/sim/shell/external_command.h"
#include "pc/sim/shell/line_editor.h"
#include "pc/sim/shell/shell.h"

namespace sim {
namespace {

using command::BatchFile;
using command::Print;
using command::Shell;

struct GiveUp {};

pc::HandlerEnd ControlC(pc::Regs& regs) {
  if (dos::GetProcess() == pc::ProgramData().segment) throw GiveUp{};
  regs.SetCarry(true);
  return pc::kReturnLeavingFlags;
}

// Runs `work`; a Ctrl-C in it ends it there, with the stack as it was before. True
// when it did.
template <typename Work>
bool UntilControlC(Work work) {
  Machine& machine = Machine::Current();
  pc::FarPtr stack = machine.StackPointer();
  uint16_t code = machine.CodeSegment();
  try {
    work();
    return false;
  } catch (const GiveUp&) {
    machine.SetStackPointer(stack);
    machine.SetCodeSegment(code);
    machine.EnableInterrupts();
    return true;
  }
}

// Asks until the answer is Y or N, taking no other key; a Ctrl-C asks again. Y ends
// every batch file.
void AskToEndBatches(Shell& shell) {
  constexpr std::string_view kQuestion = "Terminate batch job (Y/N)? ";
  Print(kQuestion);
  char answer = 0;
  while (answer != 'Y' && answer != 'N') {
    if (UntilControlC([&answer] { answer = Capital(static_cast<char>(command::ReadKey())); })) Print(kQuestion);
  }
  Print(std::string(1, answer) + "\r\n");
  if (answer == 'Y') {
    while (!shell.batches.empty()) command::EndBatch(shell);
  }
}

// Reads and runs the innermost batch file's next line. DOS is asked for the keyboard's
// state first, so that a Ctrl-C typed meanwhile stops a batch file that shows nothing.
void RunBatchLine(Shell& shell) {
  pc::Regs status;
  status.ax = 0x0B00;
  pc::intr(0x21, status);
  BatchFile& batch = shell.batches.back();
  BatchFile::Line line = batch.Next();
  if (line.kind == BatchFile::Line::kMissing) command::PrintError("Batch file missing\r\n");
  if (line.kind != BatchFile::Line::kText) return command::EndBatch(shell);
  std::string expanded = command::ExpandParameters(line.text, batch);
  std::string_view shown = command::SkipBlanks(expanded);
  if (shown.starts_with(':')) return;
  command::ShowCommand(shell, shown);
  command::RunLine(shell, expanded);
}

// Runs `work` (a line typed, a batch file's line); after a Ctrl-C that stopped it or a
// program it ran, a batch file that runs asks whether to go on.
template <typename Work>
void RunStoppable(Shell& shell, Work work) {
  bool stopped = UntilControlC(work);
  stopped = std::exchange(shell.stoppedByControlC, false) || stopped;
  if (stopped && !shell.batches.empty()) AskToEndBatches(shell);
}

void RunBatches(Shell& shell) {
  while (!shell.batches.empty() && !shell.exiting) RunStoppable(shell, [&] { RunBatchLine(shell); });
}

}  // namespace

namespace command {

bool StartBatch(Shell& shell, std::string path, std::vector<std::string> parameters, bool call) {
  if (!call && !shell.batches.empty()) {
    // The new one takes the old one's place and its memory, and gives back at its end
    // the echo state from before the old one.
    bool echoBefore = shell.batches.back().echoBefore();
    shell.batches.pop_back();
    bool started = StartBatch(shell, std::move(path), std::move(parameters), true);
    if (started) shell.batches.back().SetEchoBefore(echoBefore);
    return started;
  }
  std::optional<BatchFile> batch = BatchFile::Start(std::move(path), std::move(parameters), shell.echo);
  if (!batch) return false;
  shell.batches.push_back(std::move(*batch));
  ++shell.jumps;
  return true;
}

void EndBatch(Shell& shell) {
  shell.echo = shell.batches.back().echoBefore();
  shell.batches.pop_back();
  ++shell.jumps;
}

}  // namespace command

void CommandInterpreter() {
  dos::ShrinkToImage();
  dos::SetVector(0x23, pc::HandlerAddress(ControlC));
  std::array<uint8_t, 127> tail;
  std::string line(reinterpret_cast<const char*>(tail.data()), dos::CommandTail(tail));
  line = command::Trim(line);
  std::string option = Capitals(line.substr(0, 2));
  Shell shell;
  if (option == "/C") {
    RunStoppable(shell, [&] { command::RunLine(shell, line.substr(2)); });
    return RunBatches(shell);
  }
  if (option == "/P" && command::FindCommand("C:\\AUTOEXEC.BAT"))
    command::StartBatch(shell, "C:\\AUTOEXEC.BAT", {"C:\\AUTOEXEC.BAT"}, false);
  command::LineEditor editor;
  while (!shell.exiting) {
    if (!shell.batches.empty()) {
      RunBatches(shell);
      continue;
    }
    RunStoppable(shell, [&] {
      if (shell.echo) Print("\r\n" + command::PromptText());
      command::RunLine(shell, editor.Read());
    });
  }
}

}  // namespace sim
