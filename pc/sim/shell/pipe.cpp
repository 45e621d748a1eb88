// The commands of a line run with their standard input and output where the line leads
// them. The interpreter opens each file through DOS and moves it onto handle 0 or 1
// (46h), keeping a duplicate of what the handle led to before (45h), which it puts back
// once the command is done, also when a Ctrl-C ends it; a program it starts inherits the
// handles as they stand. A pipe's commands run one after the other, each one's output
// going into a file of DOS's making (5Ah) that the next one reads as its input; the two
// files of a pipe are deleted at its end.
#include <array>
#include <utility>

#include "pc/dos.h"
#include "pc/sim/shell/environment.h"
#include "pc/sim/shell/redirections.h"

namespace sim::command {
namespace {

constexpr uint16_t kStandardInput = 0, kStandardOutput = 1;
constexpr std::string_view kPipeFailed = "Intermediate file error during pipe\r\n";

// DOS's message for a file that could not be opened, by its error.
std::string_view OpenMessage(uint16_t error) {
  switch (error) {
    case dos::kPathNotFound: return "Path not found\r\n";
    case dos::kTooManyOpenFiles: return "Too many open files\r\n";
    case dos::kAccessDenied: return "Access denied\r\n";
    default: return "File not found\r\n";
  }
}

pc::Regs CallDos(pc::Regs regs) {
  pc::intr(0x21, regs);
  return regs;
}

// A standard handle led to a file while this lives.
class Redirection {
 public:
  Redirection() = default;
  Redirection(const Redirection&) = delete;
  Redirection& operator=(const Redirection&) = delete;
  ~Redirection() {
    if (!led_) return;
    pc::Regs back;
    back.ax = 0x4600;
    back.bx = saved_;
    back.cx = standard_;
    CallDos(back);
    dos::CloseFile(saved_);
  }

  // Leads `standard` to the file open at `file`, a handle that goes; false when DOS has
  // no handle left to keep the old one in.
  bool Lead(uint16_t standard, uint16_t file) {
    pc::Regs duplicate;
    duplicate.ax = 0x4500;
    duplicate.bx = standard;
    pc::Regs saved = CallDos(duplicate);
    if (!saved.Carry()) {
      pc::Regs force;
      force.ax = 0x4600;
      force.bx = file;
      force.cx = standard;
      CallDos(force);
      standard_ = standard;
      saved_ = saved.ax;
      led_ = true;
    }
    dos::CloseFile(file);
    return led_;
  }

 private:
  uint16_t standard_ = 0, saved_ = 0;
  bool led_ = false;
};

// Standard input from a file; DOS's message, and false, when it cannot be opened.
bool LeadInput(Redirection& input, const std::string& name, std::string_view failure = {}) {
  dos::Result opened{0, dos::kFileNotFound};
  if (!name.empty()) opened = dos::OpenFile(name, dos::Access::kRead, dos::Sharing::kCompatibility);
  if (!opened.Ok()) {
    PrintError(failure.empty() ? OpenMessage(opened.error) : failure);
    return false;
  }
  if (input.Lead(kStandardInput, static_cast<uint16_t>(opened.value))) return true;
  PrintError(OpenMessage(dos::kTooManyOpenFiles));
  return false;
}

// Where ">>" adds to a file, DOS writes over the end-of-file mark (Ctrl+Z) that ends it.
void MoveToTheEnd(uint16_t file) {
  pc::Regs information;
  information.ax = 0x4400;
  information.bx = file;
  if (CallDos(information).dx & 0x80) return;  // a device has no end
  if (!dos::SeekFile(file, -1, dos::SeekFrom::kEnd).Ok()) return;  // empty
  std::array<uint8_t, 1> last{};
  dos::Result got = dos::ReadFile(file, last);
  if (got.Ok() && got.value == 1 && last[0] == 0x1A) dos::SeekFile(file, -1, dos::SeekFrom::kCurrent);
}

// Standard output to a file, made afresh or added to; DOS's message, and false, when it
// cannot be.
bool LeadOutput(Redirection& output, const std::string& name, bool append, std::string_view failure = {}) {
  constexpr std::string_view kCreationError = "File creation error\r\n";
  dos::Result opened{0, dos::kFileNotFound};
  if (append && !name.empty()) {
    opened = dos::OpenFile(name, dos::Access::kReadWrite, dos::Sharing::kCompatibility);
    if (opened.error == dos::kAccessDenied) {
      PrintError(failure.empty() ? OpenMessage(opened.error) : failure);
      return false;
    }
    if (opened.Ok()) MoveToTheEnd(static_cast<uint16_t>(opened.value));
  }
  if (!opened.Ok() && !name.empty()) opened = dos::CreateFile(name, dos::kArchiveAttribute);
  if (!opened.Ok()) {
    PrintError(failure.empty() ? kCreationError : failure);
    return false;
  }
  if (output.Lead(kStandardOutput, static_cast<uint16_t>(opened.value))) return true;
  PrintError(OpenMessage(dos::kTooManyOpenFiles));
  return false;
}

// The two files of a pipe, made by DOS in the folder TEMP names, else in the current
// one, and deleted when it is done.
class PipeFiles {
 public:
  PipeFiles() {
    std::string folder = Variable("TEMP").value_or("");
    if (!folder.empty() && !folder.ends_with('\\') && !folder.ends_with(':')) folder += '\\';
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
      make = CallDos(make);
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
