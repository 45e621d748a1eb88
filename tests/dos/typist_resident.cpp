// The typist's resident part: what runs on each timer tick.
#include <cstddef>

#include "pc/dos.h"
#include "tests/dos/key_script.h"
#include "tests/dos/typist.h"

namespace typist {
namespace {

constexpr uint16_t kBiosData = 0x0040;
constexpr uint16_t kBufferHead = 0x1A, kBufferTail = 0x1C, kBufferStart = 0x80, kBufferEnd = 0x82;
constexpr uint16_t kTextPage = 0xB800;

pc::FarPtr Page() { return {kTextPage, 0}; }

// A key into the BIOS buffer, when it is empty: the program has taken the last one.
bool PutKey(uint16_t word) {
  uint16_t head = pc::PeekWord({kBiosData, kBufferHead});
  uint16_t tail = pc::PeekWord({kBiosData, kBufferTail});
  if (head != tail) return false;
  auto next = static_cast<uint16_t>(tail + 2);
  if (next == pc::PeekWord({kBiosData, kBufferEnd})) next = pc::PeekWord({kBiosData, kBufferStart});
  pc::PokeWord({kBiosData, tail}, word);
  pc::PokeWord({kBiosData, kBufferTail}, next);
  return true;
}

// Whether the page shows the text that lies at `text` in far memory, anywhere.
bool PageShows(pc::FarPtr text, uint8_t length) {
  for (uint16_t cell = 0; cell + length <= kPageBytes / 2; ++cell) {
    uint16_t i = 0;
    while (i < length && pc::PeekByte(Page().Plus(static_cast<uint16_t>((cell + i) * 2))) == pc::PeekByte(text.Plus(i))) ++i;
    if (i == length) return true;
  }
  return false;
}

// Writes bytes at a far address as a new file; the name is a zero-ended text in the
// program's own data.
void WriteFile(const char* name, pc::FarPtr from, uint16_t count) {
  pc::Regs create;
  create.ax = 0x3C00;
  create.ds = pc::ProgramData().segment;
  create.dx = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(name));
  pc::intr(0x21, create);
  if (create.Carry()) return;
  pc::Regs write;
  write.ax = 0x4000;
  write.bx = create.ax;
  write.cx = count;
  write.ds = from.segment;
  write.dx = from.offset;
  pc::intr(0x21, write);
  dos::CloseFile(create.ax);
}

// Runs on the typist's own stack, as its own process, so that the files it writes
// belong to it and not to the program under test.
void WriteFailure() {
  pc::EnableInterrupts();
  State state = LoadState(pc::ProgramData());
  uint16_t current = dos::GetProcess();
  dos::SetProcess(state.ownPsp);
  WriteFile("FAILED.SCR", Page(), kPageBytes);
  // The step that failed: its text follows its two header bytes.
  uint8_t length = pc::PeekByte({state.script, static_cast<uint16_t>(state.next + 1)});
  WriteFile("FAILED.TXT", {state.script, static_cast<uint16_t>(state.next + keyscript::kStepHeader)}, length);
  dos::SetProcess(current);
  pc::ReturnToStack({state.keptStackSegment, state.keptStackOffset});
}

// One step, if it can be done now; false while it has to wait.
bool Step(State& state) {
  pc::FarPtr step{state.script, state.next};
  auto kind = static_cast<keyscript::Kind>(pc::PeekByte(step));
  uint8_t length = pc::PeekByte(step.Plus(1));
  pc::FarPtr data = step.Plus(keyscript::kStepHeader);
  switch (kind) {
    case keyscript::kKey:
      if (state.ticks++ == 0 || !PutKey(pc::PeekWord(data))) return false;  // a tick between keys
      break;
    case keyscript::kWait:
      if (!PageShows(data, length)) {
        if (++state.ticks <= kWaitLimit) return false;
        state.failed = 1;
        StoreState(pc::ProgramData(), state);
        pc::RunOnStack(state.ownStack, pc::ProgramData().Plus(offsetof(State, keptStackOffset)), WriteFailure);
        return false;
      }
      break;
    case keyscript::kTicks:
      if (state.ticks++ < pc::PeekWord(data)) return false;
      break;
    case keyscript::kSnap: {
      pc::FarPtr slot{static_cast<uint16_t>(state.snapshots + state.snapshotsTaken++ * kPageParagraphs), 0};
      for (uint16_t at = 0; at < kPageBytes; at += 2) pc::PokeWord(slot.Plus(at), pc::PeekWord(Page().Plus(at)));
      break;
    }
    case keyscript::kPace:
    case keyscript::kBusy:
      break;  // the keys come as the program takes them, whatever the pace
  }
  state.next = static_cast<uint16_t>(state.next + keyscript::kStepHeader + length);
  state.ticks = 0;
  return true;
}

}  // namespace

State LoadState(pc::FarPtr data) {
  State state;
  pc::ReadFar(data, {reinterpret_cast<uint8_t*>(&state), sizeof state});
  return state;
}

void StoreState(pc::FarPtr data, const State& state) {
  pc::WriteFar(data, {reinterpret_cast<const uint8_t*>(&state), sizeof state});
}

pc::HandlerEnd Timer(pc::Regs&) {
  State state = LoadState(pc::ProgramData());
  while (!state.failed && state.next < state.scriptLength && Step(state)) {
  }
  StoreState(pc::ProgramData(), state);
  return pc::PassOn(state.previousTimer);
}

}  // namespace typist
