#include "console/printer.h"

#include "pc/bios.h"

namespace console {
namespace {

// Not busy forced on and acknowledge forced off, the status must read selected with
// no paper-out, I/O error or time-out.
bool Accepted(uint8_t status) { return ((status | 0x80) & ~0x40) == 0x90; }

bool Send(int16_t port, char c) { return Accepted(bios::PrintCharacter(static_cast<uint8_t>(port - 1), static_cast<uint8_t>(c))); }

}  // namespace

bool PrinterReady(int16_t port) { return Send(port, ' ') && Send(port, '\b'); }

int16_t PrinterSend(int16_t port, std::string_view text) {
  int16_t sent = 0;
  for (char c : text) {
    if (!Send(port, c) && !Send(port, c)) break;
    ++sent;
  }
  return sent;
}

}  // namespace console
