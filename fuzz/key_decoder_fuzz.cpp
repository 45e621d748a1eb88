// Any bytes from the terminal, as the presenter takes them: decoded into keys as they
// come, in pieces, pastes among them, and typed on the PC's keyboard. Whatever comes, decoding moves on
// (once no more bytes come, every byte is taken), never takes more than it was given,
// and the keys it makes reach the PC's BIOS.
#include <cstdint>
#include <string>

#include "terminal/function_key_prefix.h"
#include "terminal/key_decoder.h"
#include "terminal/key_typist.h"
#include "pc/pc.h"
#include "pc/sim/machine/machine.h"

namespace {

void Require(bool holds) {
  if (!holds) __builtin_trap();
}

host::KeyTable TerminalKeys() {
  host::KeyTable keys = host::KeyTable::CommonForms();
  host::AddFunctionKeyPrefix(keys);
  return keys;
}

const host::PasteMarks kPasteMarks{"\x1b[200~", "\x1b[201~"};

struct Rig {
  sim::Machine machine;
  host::KeyDecoder utf8{TerminalKeys(), true, kPasteMarks};
  host::KeyDecoder latin1{TerminalKeys(), false, kPasteMarks};
};

// Takes what the decoder can from `input`; with `complete`, no more bytes are coming.
void Decode(Rig& rig, const host::KeyDecoder& decoder, std::string& input, bool complete, bool& pasting) {
  while (!input.empty()) {
    host::KeyDecoder::Decoded decoded = decoder.Decode(input, complete, pasting);
    Require(decoded.length <= input.size());
    Require(decoded.length > 0 || !complete);
    if (decoded.length == 0) return;
    input.erase(0, decoded.length);
    pasting = decoded.pasting;
    if (!decoded.key) continue;
    // As the terminal types keys: as many as the BIOS's buffer has room for; the
    // program reads them (here at once, through the BIOS).
    if (host::KeyBufferRoom(rig.machine) == 0) {
      pc::Regs read;
      read.ax = 0x1000;
      rig.machine.Run([&] { pc::intr(0x16, read); });
    }
    host::TypeKey(rig.machine, *decoded.key);
    rig.machine.DeliverInterrupts();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Rig rig;
  if (size == 0) return 0;
  // The first byte: the locale (bit 0), and where the bytes come apart: after every
  // n-th byte, n from its other bits (0: all at once).
  const host::KeyDecoder& decoder = data[0] & 1 ? rig.utf8 : rig.latin1;
  size_t piece = data[0] >> 1;
  std::string input;
  bool pasting = false;
  for (size_t at = 1; at < size; ++at) {
    input.push_back(static_cast<char>(data[at]));
    if (piece != 0 && at % piece == 0) Decode(rig, decoder, input, false, pasting);
  }
  Decode(rig, decoder, input, false, pasting);
  Decode(rig, decoder, input, true, pasting);
  Require(input.empty());
  return 0;
}
