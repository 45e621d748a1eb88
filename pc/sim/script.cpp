#include "pc/sim/script.h"

#include <stdexcept>
#include <string>

#include "pc/sim/bios/keymap.h"

namespace sim {

Script::Script(Machine& machine) : machine_(machine) { machine_.SetIdler(this); }

Script::~Script() { machine_.SetIdler(nullptr); }

Script& Script::Tap(Key key, std::initializer_list<Key> held) {
  std::vector<Key> modifiers(held);
  steps_.push_back([this, key, modifiers] {
    for (Key modifier : modifiers) machine_.keyboard().Press(modifier);
    machine_.keyboard().Tap(key);
    for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) machine_.keyboard().Release(*it);
    return true;
  });
  return *this;
}

Script& Script::Type(std::string_view text) {
  for (char character : text) {
    auto stroke = KeystrokeFor(character);
    if (!stroke) throw std::invalid_argument(std::string("no key types '") + character + "'");
    if (stroke->shift) {
      Tap(stroke->key, {Key::kLeftShift});
    } else {
      Tap(stroke->key);
    }
  }
  return *this;
}

Script& Script::Wait(uint64_t ticks) {
  auto left = std::make_shared<uint64_t>(ticks);
  steps_.push_back([this, left] {
    if (*left == 0) return true;
    machine_.PassToNextTick();
    return --*left == 0;
  });
  return *this;
}

Script& Script::Then(std::function<void()> step) {
  steps_.push_back([step = std::move(step)] {
    step();
    return true;
  });
  return *this;
}

void Script::WaitForKey(Machine&) {
  // Checks and other steps that press nothing run one after the other; the wait ends
  // with the first step that gives the program something to do.
  while (!steps_.empty()) {
    auto step = steps_.front();
    bool done = step();
    if (done) steps_.pop_front();
    if (!machine_.keyboard().Idle() || !done) return;
  }
  throw NoMoreInput();
}

}  // namespace sim
