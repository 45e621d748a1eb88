// The script of a DOS run: what a person does at the keyboard and when, in a text
// file of one step a line, which the typist program follows in DOSBox and the
// simulated PC's session runner follows on the sim, so that both see the same keys.
//
//   type TEXT      each character of TEXT as a key of its own
//   key NAME ...   named keys: Enter, Esc, Space, Tab, Backspace, Up, Down, Left,
//                  Right, Home, End, PgUp, PgDn, Ins, Del, F1 to F10, CtrlC, and
//                  CtrlBreak where the keyboard is the PC's own or the sim's (the BIOS
//                  turns it into interrupt 1Bh, not a key)
//   wait TEXT      until the screen shows TEXT (a run that never sees it fails)
//   ticks N        N timer ticks pass
//   snap NAME      the text page is kept as NAME.SCR
//   pace HOW       how the keys that follow are pressed: "person", each when the PC
//                  has taken the one before (where every script starts); N, N keys
//                  a second whether taken or not; "burst", the keys of each run of
//                  key steps at once, as they reach a PC that answers its keyboard late
//   hold KEY N     a character or named key held down until it has come N times:
//                  pressed, then repeated by the keyboard
//   busy on|off    the machine that runs the PC is kept busy from here, or no longer
//   # ...          a comment; blank lines are skipped
//
// Only a keyboard of the PC's own (FreeDOS on QEMU's PC) feels pace, hold and busy:
// the typist and the simulated PC take each key in turn, a held key as N keys.
//
// Compiled, a step is its kind, the length of its data and the data: a key word
// (character in the low byte, scan code in the high one), a text, or a count.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace keyscript {

enum Kind : uint8_t { kKey = 'K', kWait = 'W', kTicks = 'T', kSnap = 'S', kPace = 'P', kBusy = 'B' };

// A pace step's word: keys a second, or one of these. A held key is its run of key
// steps between a kHeldPace step and the pace in force again.
inline constexpr uint16_t kPersonPace = 0;
inline constexpr uint16_t kBurstPace = 0xFFFF;
inline constexpr uint16_t kHeldPace = 0xFFFE;
inline constexpr uint16_t kFastestPace = 100;

// Ctrl+Break's word in a script: Ctrl with Scroll Lock, which no key word of the BIOS
// is.
inline constexpr uint16_t kCtrlBreak = 0x4600;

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
// The name of a named key's word, empty for any other word.
std::string_view KeyName(uint16_t word);

}  // namespace keyscript
