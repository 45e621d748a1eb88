// Critical errors as DOS meets them: drive A:, whose diskette is out, is not ready. DOS
// asks its critical-error handler (interrupt 24h) what to do, with its critical-error
// flag set and counted as not busy (InDOS 0) while the handler runs, so that the handler
// may ask the user through the console functions. The answer: ignore or fail (the call
// fails), retry (asked again, as the drive stays empty), or abort (DOS ends the program).
// DOS's own handler is the command interpreter's question, "Abort, Retry, Fail?",
// answered through function 01h.
#include <cctype>

#include "pc/sim/dos/dos.h"

namespace sim {
namespace {

constexpr uint16_t kFailedOnCriticalError = 83;
constexpr uint8_t kRetry = 1, kAbort = 2, kFail = 3;
// What a disk error lets the handler answer (AH): fail, retry or ignore.
constexpr uint8_t kAllowed = 0x38, kWriting = 0x01;
constexpr uint16_t kDriveNotReady = 0x0002;

}  // namespace

void Dos::InstallCriticalErrorHandler() {
  m_.SetVector(0x24, m_.PlaceCode(kCodeSegment, [this](pc::Regs& r) {
    auto say = [this](std::string_view text) {
      for (char c : text) {
        pc::Regs out;
        out.ax = 0x0200;
        out.dx = static_cast<uint8_t>(c);
        m_.Interrupt(0x21, out);
      }
    };
    say(std::string("\r\nNot ready ") + (r.ah() & kWriting ? "writing" : "reading") + " drive " +
        static_cast<char>('A' + r.al()) + "\r\n");
    while (true) {
      say("Abort, Retry, Fail?");
      pc::Regs key;
      key.ax = 0x0100;
      m_.Interrupt(0x21, key);
      say("\r\n");
      switch (std::toupper(key.al())) {
        case 'A': r.SetAl(kAbort); return pc::kReturnFromInterrupt;
        case 'R': r.SetAl(kRetry); return pc::kReturnFromInterrupt;
        case 'F': r.SetAl(kFail); return pc::kReturnFromInterrupt;
        default: break;
      }
    }
  }));
}

bool Dos::NotReady(const std::string& name) const { return name.size() >= 2 && name[1] == ':' && std::toupper(name[0]) == 'A'; }

void Dos::FailNotReady(pc::Regs& r, bool writing) {
  Memory& mem = m_.memory();
  pc::FarPtr inDos{kDataSegment, kInDos}, critical{kDataSegment, kCriticalErrorFlag};
  uint8_t answer = kRetry;
  while (answer == kRetry) {
    uint8_t busy = mem.Byte(inDos);
    mem.SetByte(inDos, 0);
    mem.SetByte(critical, 1);
    pc::Regs ask;
    ask.SetAh(static_cast<uint8_t>(kAllowed | (writing ? kWriting : 0)));
    ask.SetAl(0);  // drive A:
    ask.di = kDriveNotReady;
    m_.Interrupt(0x24, ask);
    mem.SetByte(critical, 0);
    mem.SetByte(inDos, busy);
    answer = ask.al();
  }
  if (answer == kAbort) End(0, Ending::kCriticalError);
  // Failed or ignored alike: nothing was done.
  r.ax = kFailedOnCriticalError;
  r.SetCarry(true);
}

}  // namespace sim
