// The script of a DOS run: what a person does at the keyboard and when, in a text
// file of one step a line, which the typist program follows in DOSBox and the
// simulated PC's session runner follows on the sim, so that both see the same keys.
//
//   type TEXT      each character of TEXT as a key of its own
//   key NAME ...   named keys: Enter, Esc, Space, Tab, Backspace, Up, Down, Left,
//                  Right, Home, End, PgUp, PgDn, Ins, Del, F1 to F10
//   wait TEXT      until the screen shows TEXT (a run that never sees it fails)
//   ticks N        N timer ticks pass
//   snap NAME      the text page is kept as NAME.SCR
//   # ...          a comment; blank lines are skipped
//
// Compiled, a step is its kind, the length of its data and the data: a key word
// (character in the low byte, scan code in the high one), a text, or a count.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace keyscript {

enum Kind : uint8_t { kKey = 'K', kWait = 'W', kTicks = 'T', kSnap = 'S' };

inline constexpr uint16_t kStepHeader = 2;
inline constexpr uint8_t kNameLength = 8;

struct Compiled {
  uint16_t length = 0;     // bytes of steps
  uint16_t badLine = 0;    // the first line that is not a step, 0 when all are
  uint16_t snapshots = 0;  // snap steps
};

Compiled Compile(std::string_view text, std::span<uint8_t> steps);

// The BIOS key word of a named key, 0 for an unknown name.
uint16_t NamedKey(std::string_view name);

}  // namespace keyscript
