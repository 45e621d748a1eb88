// Turns the bytes that come from the terminal into keys: the strings of the key table,
// a lone ESC as the Esc key, ESC before a key as Alt with it, and characters (UTF-8
// where the locale says so) as the characters of code page 437 they are. A text pasted
// where the terminal brackets pastes (between its paste marks, xterm's ESC [ 200 ~ and
// ESC [ 201 ~) is only typed characters: a line end in it is Enter, a tab Tab, and its
// other control bytes, Esc among them, press nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "terminal/host_key.h"
#include "terminal/key_table.h"

namespace host {

// The strings a terminal sends before and after a pasted text; empty when it does not.
struct PasteMarks {
  std::string start, end;
};

class KeyDecoder {
 public:
  KeyDecoder(KeyTable table, bool utf8, PasteMarks paste = {})
      : table_(std::move(table)), utf8_(utf8), paste_(std::move(paste)) {}

  struct Decoded {
    size_t length = 0;            // bytes taken; 0 to wait for more
    std::optional<HostKey> key;   // none for bytes that stand for no key of the PC's
    bool pasting = false;         // the bytes after these are inside a paste
  };
  // The first key of `bytes`, which lie inside a paste when `pasting`. `complete` says
  // that no more bytes came within the escape delay, so what begins like a longer
  // string is taken as it stands.
  Decoded Decode(std::string_view bytes, bool complete, bool pasting = false) const;

 private:
  Decoded DecodeEscape(std::string_view bytes, bool complete) const;
  Decoded DecodeCharacter(std::string_view bytes, bool complete) const;
  Decoded DecodePasted(std::string_view bytes, bool complete) const;

  KeyTable table_;
  bool utf8_;
  PasteMarks paste_;
};

}  // namespace host
