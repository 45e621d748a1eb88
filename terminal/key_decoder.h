// Turns the bytes that come from the terminal into keys: the strings of the key table,
// a lone ESC as the Esc key, ESC before a key as Alt with it, and characters (UTF-8
// where the locale says so) as the characters of code page 437 they are.
#pragma once

#include <optional>
#include <string_view>

#include "terminal/host_key.h"
#include "terminal/key_table.h"

namespace host {

class KeyDecoder {
 public:
  KeyDecoder(KeyTable table, bool utf8) : table_(std::move(table)), utf8_(utf8) {}

  struct Decoded {
    size_t length = 0;            // bytes taken; 0 to wait for more
    std::optional<HostKey> key;   // none for bytes that stand for no key of the PC's
  };
  // The first key of `bytes`. `complete` says that no more bytes came within the
  // escape delay, so what begins like a longer string is taken as it stands.
  Decoded Decode(std::string_view bytes, bool complete) const;

 private:
  Decoded DecodeEscape(std::string_view bytes, bool complete) const;
  Decoded DecodeCharacter(std::string_view bytes, bool complete) const;

  KeyTable table_;
  bool utf8_;
};

}  // namespace host
