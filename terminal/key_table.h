// The byte strings a terminal sends for its keys, and the keys they stand for.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "terminal/host_key.h"

namespace host {

class KeyTable {
 public:
  // The forms that xterm and its kin, VT220s, rxvt and the Linux console send: the
  // cursor and editing keys, F1 to F12, each with the modifier forms (ESC [ 1 ; 5 A is
  // Ctrl+Up), and the control characters.
  static KeyTable CommonForms();

  // A later string for the same bytes replaces the earlier one.
  void Add(std::string bytes, HostKey key);

  struct Match {
    std::optional<HostKey> key;  // the longest string that `bytes` begins with
    size_t length = 0;
    bool longer = false;  // `bytes` could also be the start of a longer string
  };
  Match Find(std::string_view bytes) const;

 private:
  std::map<std::string, HostKey, std::less<>> keys_;
  size_t longest_ = 0;
};

}  // namespace host
