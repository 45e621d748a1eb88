// The commands of a line run with their standard input and output where the line leads
// them (standard_handles.h). A pipe's commands run one after the other, each one's
// output going into a file of DOS's making (5Ah) that the next one reads as its input;
// the two files of a pipe are deleted at its end.
#include <array>
#include <utility>

#include "pc/dos.h"
#include "pc/sim/shell/environment.h"
#include "pc/sim/shell/redirections.h"
#include "pc/sim/shell/standard_handles.h"

namespace sim::command {
namespace {

constexpr std::string_view kPipeFailed = "Intermediate file error during pipe\r\n";

// The two files of a pipe, made by DOS in the folder TEMP names, else in the current
// one, and deleted when it is done.
class PipeFiles {
 public:
  PipeFiles() {
    std::string folder = AsFolder(Variable("TEMP").value_or(""));
    for (std::string& name : names_) {
      constexpr uint16_t kNameRoom = 13;
      pc::FarPtr area = pc::TransferArea();
      if (folder.size() + kNameRoom >= pc::kTransferAreaSize) return;
      pc::WriteFar(area, {reinterpret_cast<const uint8_t*>(folder.c_str()), folder.size() + 1});
      pc::Regs make;
      make.ax = 0x5A00;
      make.cx = 0;
      make.ds = area.segment;
      make.dx = area.offset;
      pc::intr(0x21, make);
      if (make.Carry()) return;
      dos::CloseFile(make.ax);
      std::array<uint8_t, pc::kTransferAreaSize> made{};
      pc::ReadFar(area, made);
      made.back() = 0;
      name = reinterpret_cast<const char*>(made.data());
    }
  }
  PipeFiles(const PipeFiles&) = delete;
  PipeFiles& operator=(const PipeFiles&) = delete;
  ~PipeFiles() {
    for (const std::string& name : names_)
      if (!name.empty()) dos::DeleteFile(name);
  }

  bool made() const { return !names_[0].empty() && !names_[1].empty(); }
  // The file that the pipe's command `n` writes and command n + 1 reads.
  const std::string& Between(size_t n) const { return names_[n % 2]; }

 private:
  std::array<std::string, 2> names_;
};

// Echo is off while a pipe runs, and back as it was after it.
struct EchoOff {
  Shell& shell;
  bool was;
  explicit EchoOff(Shell& s) : shell(s), was(std::exchange(s.echo, false)) {}
  ~EchoOff() { shell.echo = was; }
};

void RunPipe(Shell& shell, const RedirectedLine& line, bool call) {
  PipeFiles files;
  if (!files.made()) return PrintError(kPipeFailed);
  EchoOff echoOff(shell);
  size_t last = line.commands.size() - 1;
  for (size_t n = 0; n <= last && !shell.stoppedByControlC && !shell.exiting; ++n) {
    Redirection input, output;
    bool led = n == 0 ? !line.input || LeadInput(input, *line.input) : LeadInput(input, files.Between(n - 1), kPipeFailed);
    led = led && (n == last ? !line.output || LeadOutput(output, *line.output, line.append)
                            : LeadOutput(output, files.Between(n), false, kPipeFailed));
    if (!led) return;
    RunCommand(shell, line.commands[n], call);
  }
}

}  // namespace

void RunRedirected(Shell& shell, const RedirectedLine& line, bool call) {
  if (line.commands.size() > 1) return RunPipe(shell, line, call);
  Redirection input, output;
  if (line.input && !LeadInput(input, *line.input)) return;
  if (line.output && !LeadOutput(output, *line.output, line.append)) return;
  RunCommand(shell, line.commands.front(), call);
}

}  // namespace sim::command
