// The user's terminal taken over for the PC's screen: its modes raw (every key reaches
// the PC, Ctrl+C too; nothing echoed; output as written), the alternate screen, pastes
// bracketed where the terminal can, and given back as it was found. Written to through terminfo's strings (see PagePainter);
// curses itself is not used, so nothing resets the colours between frames.
#pragma once

#include <termios.h>

#include <optional>
#include <string>
#include <string_view>

#include "terminal/page_painter.h"
#include "terminal/capabilities.h"
#include "terminal/rescue.h"

namespace host {

class TerminalScreen {
 public:
  // Throws std::runtime_error, with words for the user, when standard input and
  // output are not a terminal or terminfo does not know it.
  TerminalScreen();
  ~TerminalScreen();
  TerminalScreen(const TerminalScreen&) = delete;
  TerminalScreen& operator=(const TerminalScreen&) = delete;

  // Gives the terminal back for a while (the program is stopped), after `farewell`
  // (the painter's Release), and takes it again, also when someone else's stop may
  // have changed its modes.
  void Leave(std::string_view farewell);
  void Return();
  // Takes the terminal's new size (after SIGWINCH or a stop).
  void Resize();

  TerminalSize size() const { return size_; }
  bool unicode() const { return unicode_; }
  const TerminalCapabilities& capabilities() const { return capabilities_; }

  void Write(std::string_view bytes);

 private:
  void Take();

  TerminalCapabilities capabilities_;
  bool unicode_ = false;
  termios found_{};
  bool taken_ = false;
  TerminalSize size_;
  std::optional<TerminalRescue> rescue_;
};

}  // namespace host
