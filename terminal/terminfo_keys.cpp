#include "terminal/terminfo_keys.h"

#include <string>

#include "terminal/terminfo.h"

namespace host {
namespace {

using sim::Key;

struct Capability {
  const char* name;
  HostKey key;
};

constexpr Capability kStandardKeys[] = {
    {"kcuu1", HostKey::Named(Key::kUp)},        {"kcud1", HostKey::Named(Key::kDown)},
    {"kcub1", HostKey::Named(Key::kLeft)},      {"kcuf1", HostKey::Named(Key::kRight)},
    {"khome", HostKey::Named(Key::kHome)},      {"kend", HostKey::Named(Key::kEnd)},
    {"kpp", HostKey::Named(Key::kPgUp)},        {"knp", HostKey::Named(Key::kPgDn)},
    {"kich1", HostKey::Named(Key::kIns)},       {"kdch1", HostKey::Named(Key::kDel)},
    {"kf1", HostKey::Named(Key::kF1)},          {"kf2", HostKey::Named(Key::kF2)},
    {"kf3", HostKey::Named(Key::kF3)},          {"kf4", HostKey::Named(Key::kF4)},
    {"kf5", HostKey::Named(Key::kF5)},          {"kf6", HostKey::Named(Key::kF6)},
    {"kf7", HostKey::Named(Key::kF7)},          {"kf8", HostKey::Named(Key::kF8)},
    {"kf9", HostKey::Named(Key::kF9)},          {"kf10", HostKey::Named(Key::kF10)},
    {"kf11", HostKey::Named(Key::kF11)},        {"kf12", HostKey::Named(Key::kF12)},
    {"kcbt", HostKey::Named(Key::kTab).Shift()}, {"kent", HostKey::Named(Key::kEnter)},
    {"kri", HostKey::Named(Key::kUp).Shift()},  {"kind", HostKey::Named(Key::kDown).Shift()},
};

// The shifted keys' names; with a digit after them they are the extended names of the
// same key with other modifiers, numbered as xterm's modifier parameter.
constexpr Capability kModifiedKeys[] = {
    {"kUP", HostKey::Named(Key::kUp)},     {"kDN", HostKey::Named(Key::kDown)}, {"kLFT", HostKey::Named(Key::kLeft)},
    {"kRIT", HostKey::Named(Key::kRight)}, {"kHOM", HostKey::Named(Key::kHome)}, {"kEND", HostKey::Named(Key::kEnd)},
    {"kPRV", HostKey::Named(Key::kPgUp)},  {"kNXT", HostKey::Named(Key::kPgDn)}, {"kIC", HostKey::Named(Key::kIns)},
    {"kDC", HostKey::Named(Key::kDel)},
};

void AddIfPresent(KeyTable& table, const std::string& name, HostKey key) {
  std::string bytes = TerminfoString(name.c_str());
  if (!bytes.empty()) table.Add(bytes, key);
}

}  // namespace

void AddTerminfoKeys(KeyTable& table) {
  for (const Capability& capability : kStandardKeys) AddIfPresent(table, capability.name, capability.key);
  for (const Capability& capability : kModifiedKeys) {
    AddIfPresent(table, capability.name, capability.key.Shift());
    for (int parameter = 3; parameter <= 8; ++parameter)
      AddIfPresent(table, capability.name + std::to_string(parameter), WithModifierParameter(capability.key, parameter));
  }
}

}  // namespace host
