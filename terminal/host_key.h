// A key that the terminal reported: a key of the PC's keyboard or a character typed,
// with the Shift, Ctrl and Alt keys held around it.
#pragma once

#include <cstdint>

#include "pc/sim/machine/keyboard.h"

namespace host {

struct HostKey {
  sim::Key key = sim::Key::kSpace;  // when `character` is 0
  uint8_t character = 0;            // a character of code page 437, typed with whatever key types it
  bool shift = false, ctrl = false, alt = false;

  static constexpr HostKey Named(sim::Key named) { return {named, 0}; }
  static constexpr HostKey Typed(uint8_t character) { return {sim::Key::kSpace, character}; }
  constexpr HostKey Shift() const { return With(&HostKey::shift); }
  constexpr HostKey Ctrl() const { return With(&HostKey::ctrl); }
  constexpr HostKey Alt() const { return With(&HostKey::alt); }

  friend constexpr bool operator==(const HostKey&, const HostKey&) = default;

 private:
  constexpr HostKey With(bool HostKey::*modifier) const {
    HostKey modified = *this;
    modified.*modifier = true;
    return modified;
  }
};

// A key with the modifiers of xterm's parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl, 8 Meta,
// which the PC takes as Alt). ESC [ 1 ; 5 A is Ctrl+Up.
constexpr HostKey WithModifierParameter(HostKey key, int parameter) {
  int bits = parameter - 1;
  if (bits & 1) key = key.Shift();
  if (bits & (2 | 8)) key = key.Alt();
  if (bits & 4) key = key.Ctrl();
  return key;
}

}  // namespace host
