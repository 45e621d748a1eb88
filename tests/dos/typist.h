// TYPIST.COM, the DOS harness's typist: a resident program that follows a key
// script (tests/dos/key_script.h) from the timer interrupt while the program under
// test runs, putting keys into the BIOS keyboard buffer one at a time, as a person
// types them, and keeping snapshots of the text page. "TYPIST file" installs it with
// a script; "TYPIST /D" writes the snapshots of the resident copy as files and
// removes it. A wait that times out writes FAILED.SCR and FAILED.TXT at once.
//
// It is also the harness's check of the seam's resident parts: its timer handler
// passes the interrupt on, the failure dump runs on a stack of its own, it stays
// resident with its installing code left behind, and the removing run finds the
// resident copy's data at its own data's offset.
#pragma once

#include <cstdint>

#include "pc/pc.h"

namespace typist {

inline constexpr uint16_t kMark = 0x5954;  // "TY"
inline constexpr uint16_t kWaitLimit = 273;  // ticks: 15 seconds
inline constexpr uint16_t kPageBytes = 4000;
inline constexpr uint16_t kPageParagraphs = kPageBytes / 16;

// The resident copy's state, in its program data.
struct State {
  uint16_t mark = 0;
  pc::FarPtr previousTimer{};
  pc::FarPtr ownStack{};      // the stack top its installing run started with
  uint16_t keptStackOffset = 0;  // the interrupted stack while a failure is written, as
  uint16_t keptStackSegment = 0;  // pc::RunOnStack keeps it: offset first
  uint16_t ownPsp = 0;
  uint16_t script = 0;        // segment of the compiled steps
  uint16_t scriptLength = 0;
  uint16_t next = 0;          // offset of the next step
  uint16_t snapshots = 0;     // segment of the snapshot pages
  uint16_t snapshotsTaken = 0;
  uint16_t ticks = 0;         // ticks spent in the current step
  uint8_t failed = 0;
};
static_assert(sizeof(State) <= pc::kProgramDataSize);

State LoadState(pc::FarPtr data);
void StoreState(pc::FarPtr data, const State& state);

// The timer handler: follows the script and passes the tick on.
pc::HandlerEnd Timer(pc::Regs& regs);

}  // namespace typist
