#include "pc/sim/shell/standard_handles.h"

#include <array>

#include "pc/dos.h"
#include "pc/sim/shell/shell.h"

namespace sim::command {
namespace {

constexpr uint16_t kStandardInput = 0, kStandardOutput = 1;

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

// Makes handle `to` lead where handle `from` does (46h).
void ForceDuplicate(uint16_t from, uint16_t to) {
  pc::Regs force;
  force.ax = 0x4600;
  force.bx = from;
  force.cx = to;
  CallDos(force);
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

}  // namespace

Redirection::~Redirection() {
  if (!led_) return;
  ForceDuplicate(saved_, standard_);
  dos::CloseFile(saved_);
}

bool Redirection::Lead(uint16_t standard, uint16_t file) {
  pc::Regs duplicate;
  duplicate.ax = 0x4500;
  duplicate.bx = standard;
  pc::Regs saved = CallDos(duplicate);
  if (!saved.Carry()) {
    ForceDuplicate(file, standard);
    standard_ = standard;
    saved_ = saved.ax;
    led_ = true;
  }
  dos::CloseFile(file);
  return led_;
}

bool LeadInput(Redirection& input, const std::string& name, std::string_view failure) {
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

bool LeadOutput(Redirection& output, const std::string& name, bool append, std::string_view failure) {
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

}  // namespace sim::command
