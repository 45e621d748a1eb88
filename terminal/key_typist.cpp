#include "terminal/key_typist.h"

#include <vector>

#include "pc/sim/bios/data_area.h"
#include "pc/sim/bios/keymap.h"

namespace host {
namespace {

using sim::Key;

constexpr uint8_t kCapsLock = 0x40;

void TypeWithModifiers(sim::KeyboardController& keyboard, Key key, bool shift, bool ctrl, bool alt) {
  std::vector<Key> held;
  if (shift) held.push_back(Key::kLeftShift);
  if (ctrl) held.push_back(Key::kCtrl);
  if (alt) held.push_back(Key::kAlt);
  for (Key modifier : held) keyboard.Press(modifier);
  keyboard.Tap(key);
  for (auto modifier = held.rbegin(); modifier != held.rend(); ++modifier) keyboard.Release(*modifier);
}

void TypeOnKeypad(sim::KeyboardController& keyboard, uint8_t character) {
  static constexpr Key kDigits[10] = {Key::kPad0, Key::kPad1, Key::kPad2, Key::kPad3, Key::kPad4,
                                      Key::kPad5, Key::kPad6, Key::kPad7, Key::kPad8, Key::kPad9};
  keyboard.Press(Key::kAlt);
  if (character >= 100) keyboard.Tap(kDigits[character / 100]);
  if (character >= 10) keyboard.Tap(kDigits[character / 10 % 10]);
  keyboard.Tap(kDigits[character % 10]);
  keyboard.Release(Key::kAlt);
}

bool IsLetter(uint8_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

void TypeKey(sim::Machine& machine, const HostKey& key) {
  sim::KeyboardController& keyboard = machine.keyboard();
  if (key.character == 0) return TypeWithModifiers(keyboard, key.key, key.shift, key.ctrl, key.alt);
  auto stroke = key.character < 0x80 ? sim::KeystrokeFor(static_cast<char>(key.character)) : std::nullopt;
  if (!stroke) return TypeOnKeypad(keyboard, key.character);
  bool shift = stroke->shift || key.shift;
  // With Caps Lock on, the BIOS turns Shift round for letters: a capital wants no Shift.
  bool capsLock = machine.memory().Byte(sim::bda::At(sim::bda::kShiftFlags)) & kCapsLock;
  if (capsLock && IsLetter(key.character) && !key.ctrl && !key.alt) shift = !shift;
  TypeWithModifiers(keyboard, stroke->key, shift, key.ctrl, key.alt);
}

int KeyBufferRoom(sim::Machine& machine) {
  sim::Memory& memory = machine.memory();
  auto word = [&memory](uint16_t offset) { return static_cast<int>(memory.Word(sim::bda::At(offset))); };
  int slots = (word(sim::bda::kBufferEnd) - word(sim::bda::kBufferStart)) / 2;
  int used = ((word(sim::bda::kBufferTail) - word(sim::bda::kBufferHead)) / 2 + slots) % slots;
  return slots - 1 - used;
}

}  // namespace host
