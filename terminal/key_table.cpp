#include "terminal/key_table.h"

#include <algorithm>

namespace host {
namespace {

using sim::Key;

constexpr int kFirstModifier = 2, kLastModifier = 16;

struct FinalKey {
  char final;
  Key key;
};

// ESC [ x, ESC O x and ESC [ 1 ; m x.
constexpr FinalKey kFinalKeys[] = {
    {'A', Key::kUp},   {'B', Key::kDown}, {'C', Key::kRight}, {'D', Key::kLeft}, {'H', Key::kHome},
    {'F', Key::kEnd},  {'P', Key::kF1},   {'Q', Key::kF2},    {'R', Key::kF3},   {'S', Key::kF4},
};

struct NumberedKey {
  int number;
  Key key;
};

// ESC [ n ~ and ESC [ n ; m ~. Home and End come as 1 and 4 from VT220s, the Linux
// console and screen, as 7 and 8 from rxvt.
constexpr NumberedKey kTildeKeys[] = {
    {1, Key::kHome},  {2, Key::kIns},  {3, Key::kDel},  {4, Key::kEnd},  {5, Key::kPgUp},
    {6, Key::kPgDn},  {7, Key::kHome}, {8, Key::kEnd},  {11, Key::kF1},  {12, Key::kF2},
    {13, Key::kF3},   {14, Key::kF4},  {15, Key::kF5},  {17, Key::kF6},  {18, Key::kF7},
    {19, Key::kF8},   {20, Key::kF9},  {21, Key::kF10}, {23, Key::kF11}, {24, Key::kF12},
};

struct Form {
  const char* bytes;
  HostKey key;
};

constexpr Form kOtherForms[] = {
    // The Linux console's F1 to F5.
    {"\x1b[[A", HostKey::Named(Key::kF1)},
    {"\x1b[[B", HostKey::Named(Key::kF2)},
    {"\x1b[[C", HostKey::Named(Key::kF3)},
    {"\x1b[[D", HostKey::Named(Key::kF4)},
    {"\x1b[[E", HostKey::Named(Key::kF5)},
    // rxvt's Shift and Ctrl with the arrows.
    {"\x1b[a", HostKey::Named(Key::kUp).Shift()},
    {"\x1b[b", HostKey::Named(Key::kDown).Shift()},
    {"\x1b[c", HostKey::Named(Key::kRight).Shift()},
    {"\x1b[d", HostKey::Named(Key::kLeft).Shift()},
    {"\x1bOa", HostKey::Named(Key::kUp).Ctrl()},
    {"\x1bOb", HostKey::Named(Key::kDown).Ctrl()},
    {"\x1bOc", HostKey::Named(Key::kRight).Ctrl()},
    {"\x1bOd", HostKey::Named(Key::kLeft).Ctrl()},
    {"\x1b[Z", HostKey::Named(Key::kTab).Shift()},
    {"\x1bOM", HostKey::Named(Key::kEnter)},
    // Control characters that are keys of their own; the other ones are Ctrl and a letter.
    {"\x08", HostKey::Named(Key::kBackspace)},
    {"\x7f", HostKey::Named(Key::kBackspace)},
    {"\t", HostKey::Named(Key::kTab)},
    {"\r", HostKey::Named(Key::kEnter)},
    {"\x1c", HostKey::Typed('\\').Ctrl()},
    {"\x1d", HostKey::Typed(']').Ctrl()},
    {"\x1e", HostKey::Typed('6').Ctrl()},
    {"\x1f", HostKey::Typed('-').Ctrl()},
};

}  // namespace

KeyTable KeyTable::CommonForms() {
  KeyTable table;
  for (const FinalKey& form : kFinalKeys) {
    HostKey key = HostKey::Named(form.key);
    table.Add(std::string("\x1b[") + form.final, key);
    table.Add(std::string("\x1bO") + form.final, key);
    for (int m = kFirstModifier; m <= kLastModifier; ++m) {
      table.Add("\x1b[1;" + std::to_string(m) + form.final, WithModifierParameter(key, m));
      table.Add("\x1bO" + std::to_string(m) + form.final, WithModifierParameter(key, m));
    }
  }
  for (const NumberedKey& form : kTildeKeys) {
    HostKey key = HostKey::Named(form.key);
    std::string start = "\x1b[" + std::to_string(form.number);
    table.Add(start + '~', key);
    for (int m = kFirstModifier; m <= kLastModifier; ++m) table.Add(start + ';' + std::to_string(m) + '~', WithModifierParameter(key, m));
    table.Add(start + '$', key.Shift());
    table.Add(start + '^', key.Ctrl());
    table.Add(start + '@', key.Ctrl().Shift());
  }
  for (const Form& form : kOtherForms) table.Add(form.bytes, form.key);
  // NUL is Ctrl+2 (Ctrl+@); 01h-1Ah are Ctrl+A to Ctrl+Z, less the ones above.
  table.Add(std::string(1, '\0'), HostKey::Typed('2').Ctrl());
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    std::string bytes(1, static_cast<char>(letter - 'a' + 1));
    if (!table.keys_.contains(bytes)) table.Add(bytes, HostKey::Typed(static_cast<uint8_t>(letter)).Ctrl());
  }
  return table;
}

void KeyTable::Add(std::string bytes, HostKey key) {
  longest_ = std::max(longest_, bytes.size());
  keys_[std::move(bytes)] = key;
}

KeyTable::Match KeyTable::Find(std::string_view bytes) const {
  Match match;
  for (size_t length = 1; length <= std::min(longest_, bytes.size()); ++length) {
    if (auto found = keys_.find(bytes.substr(0, length)); found != keys_.end()) {
      match.key = found->second;
      match.length = length;
    }
  }
  auto next = keys_.upper_bound(bytes);
  match.longer = next != keys_.end() && next->first.size() > bytes.size() && next->first.starts_with(bytes);
  return match;
}

}  // namespace host
