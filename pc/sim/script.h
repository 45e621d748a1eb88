// A test's script of what a person does at the simulated PC: keys pressed, time
// passing, and checks of what the screen shows. Each step happens when the program
// waits for a key, so a check sees the screen as a person would between keystrokes.
#pragma once

#include <deque>
#include <functional>
#include <initializer_list>
#include <string_view>

#include "pc/sim/machine/machine.h"

namespace sim {

class Script : public Idler {
 public:
  explicit Script(Machine& machine);
  ~Script() override;

  // One key pressed and released, with the keys of `held` (Shift, Ctrl, Alt) held down.
  Script& Tap(Key key, std::initializer_list<Key> held = {});
  // Each character typed as a key of its own, with Shift where the US layout needs it.
  Script& Type(std::string_view text);
  // The program waits through this many timer ticks, polling all the while.
  Script& Wait(uint64_t ticks);
  // A check (or any action) run at that point.
  Script& Then(std::function<void()> step);

  bool Finished() const { return steps_.empty(); }
  void WaitForKey(Machine& machine) override;

 private:
  // A step returns false when it wants to be run again at the next wait.
  std::deque<std::function<bool()>> steps_;
  Machine& machine_;
};

}  // namespace sim
