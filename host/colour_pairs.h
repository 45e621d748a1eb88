// Curses colour pairs, handed out as the screen needs them. A terminal of eight colours
// often has 63 pairs besides its default one, and the PC's attributes can ask for all
// 64 combinations of eight colours, so pairs are given to the colours on the screen
// rather than fixed in advance.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <utility>

namespace host {

class ColourPairs {
 public:
  // Pairs 1 to `capacity` (pair 0 is the terminal's own default colours).
  explicit ColourPairs(int capacity) : capacity_(capacity) {}

  struct Pair {
    int16_t number = 0;
    bool fresh = false;  // new to these colours: to be defined before it is used
  };
  // The pair of two colours, or nothing when every pair is taken.
  std::optional<Pair> Of(int16_t foreground, int16_t background);
  // Forgets every pair, for a screen drawn afresh with only the colours it shows.
  void Clear() { pairs_.clear(); }

 private:
  int capacity_;
  std::map<std::pair<int16_t, int16_t>, int16_t> pairs_;
};

}  // namespace host
