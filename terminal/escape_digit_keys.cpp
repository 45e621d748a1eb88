#include "terminal/escape_digit_keys.h"

#include <string>

namespace host {
namespace {

using sim::Key;

struct EscapeDigit {
  char digit;
  Key key;
};

constexpr EscapeDigit kEscapeDigits[] = {
    {'1', Key::kF1}, {'2', Key::kF2}, {'3', Key::kF3}, {'4', Key::kF4}, {'5', Key::kF5},
    {'6', Key::kF6}, {'7', Key::kF7}, {'8', Key::kF8}, {'9', Key::kF9}, {'0', Key::kF10},
};

}  // namespace

void AddEscapeDigitKeys(KeyTable& table) {
  for (const EscapeDigit& form : kEscapeDigits) table.Add(std::string("\x1b") + form.digit, HostKey::Named(form.key));
}

}  // namespace host
