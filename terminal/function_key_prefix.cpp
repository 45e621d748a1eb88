#include "terminal/function_key_prefix.h"

#include <string>

namespace host {
namespace {

using sim::Key;

struct PrefixedDigit {
  char digit;
  Key key;
};

constexpr PrefixedDigit kPrefixedDigits[] = {
    {'1', Key::kF1}, {'2', Key::kF2}, {'3', Key::kF3}, {'4', Key::kF4}, {'5', Key::kF5},
    {'6', Key::kF6}, {'7', Key::kF7}, {'8', Key::kF8}, {'9', Key::kF9}, {'0', Key::kF10},
};

}  // namespace

void AddFunctionKeyPrefix(KeyTable& table) {
  std::string prefix(kFunctionKeyPrefix);
  for (const PrefixedDigit& form : kPrefixedDigits) table.Add(prefix + form.digit, HostKey::Named(form.key));
  table.Add(prefix + prefix, HostKey::Typed('f').Ctrl());
}

}  // namespace host
