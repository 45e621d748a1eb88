// Keys struck on the simulated keyboard and delivered through the BIOS keyboard handler,
// and the two ways the programs read them back without waiting: through DOS, as the
// editor does, and through the BIOS, as the chooser does.
#pragma once

#include <vector>

#include "console/keyboard.h"
#include "pc/sim/machine/keyboard.h"
#include "pc/sim/machine/machine.h"

namespace sim_test {

// The key pressed and released with `held` (Shift, Ctrl, Alt) down around it.
inline void Stroke(sim::Machine& machine, sim::Key key, const std::vector<sim::Key>& held = {}) {
  for (sim::Key modifier : held) machine.keyboard().Press(modifier);
  machine.keyboard().Tap(key);
  for (auto it = held.rbegin(); it != held.rend(); ++it) machine.keyboard().Release(*it);
  machine.DeliverInterrupts();
}

struct ReadPath {
  const char* name;
  KeyCode (*read)();
};
inline constexpr ReadPath kReadPaths[] = {{"DOS", console::ReadKeyThroughDos},
                                          {"BIOS", console::ReadKeyThroughBios}};

}  // namespace sim_test
