// The terminal as curses drives it: taken over for the PC's screen (the alternate
// screen, raw keys so that Ctrl+C reaches the PC, no echo) and given back as it was.
#pragma once

#include <string>

#include "host/colours.h"

struct screen;

namespace host {

class CursesScreen {
 public:
  // Throws std::runtime_error, with words for the user, when standard input and
  // output are not a terminal or terminfo does not know it.
  CursesScreen();
  ~CursesScreen();
  CursesScreen(const CursesScreen&) = delete;
  CursesScreen& operator=(const CursesScreen&) = delete;

  // Gives the terminal back for a while (the program is stopped) and takes it again.
  void Leave();
  void Return();
  // Takes the terminal's new size (after SIGWINCH or a stop).
  void Resize();

  int Rows() const;
  int Columns() const;
  bool unicode() const { return unicode_; }
  ColourDepth depth() const { return depth_; }
  int colourPairs() const { return colourPairs_; }

  // The cursor: hidden, or shown as a block or in the normal shape, through the
  // terminal's cursor style (DECSCUSR, terminfo's Ss) where it has one. Call it after
  // the refresh: the style goes straight to the terminal.
  void ShowCursor(bool visible, bool block);

 private:
  enum class Shape { kUnknown, kNormal, kBlock };
  void ResetCursorShape();

  struct screen* screen_ = nullptr;
  bool unicode_ = false;
  ColourDepth depth_ = ColourDepth::kNone;
  int colourPairs_ = 0;
  bool hasCursorStyle_ = false;
  Shape shape_ = Shape::kUnknown;
};

}  // namespace host
