// The interpreter's command line. Its keys come through DOS (so that DOS raises
// interrupt 28h while it waits, and a resident program may pop up at the prompt) and its
// echo goes out through DOS; only the cursor's place is the BIOS's. Typing inserts at
// the cursor; Backspace and Del take a character back; Left, Right, Home and End move;
// Esc clears the line; Up and Down bring back the lines typed before, F3 the last one.
// Ctrl+C is DOS's: the read gives up, and the interpreter starts afresh at its prompt.
// A line holds 127 characters, as DOS's buffer for it does; the keys typed past its end
// are dropped, with one bell until another key comes.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace sim::command {

class LineEditor {
 public:
  static constexpr size_t kLongest = 127;
  static constexpr size_t kRemembered = 32;

  // Reads a line from the cursor on and ends it with CR LF.
  std::string Read();

 private:
  std::vector<std::string> history_;  // oldest first
};

}  // namespace sim::command
