#include "terminal/screen.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>

#include "terminal/terminfo.h"
#include "encodings/utf8.h"

namespace host {
namespace {

// Raw as curses' raw() and noecho() and nonl() make it, and output without any
// translation, so that the painter's line feed only moves down.
termios RawModes(termios modes) {
  modes.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | BRKINT | PARMRK | ISTRIP);
  modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  modes.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  return modes;
}

void SetModes(const termios& modes) {
  while (tcsetattr(STDIN_FILENO, TCSADRAIN, &modes) != 0 && errno == EINTR) {
  }
}

}  // namespace

TerminalScreen::TerminalScreen() {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
    throw std::runtime_error("the PC's screen needs a terminal, and standard input or output is not one");
  const char* type = std::getenv("TERM");
  if (!type || !*type) throw std::runtime_error("the terminal's type is not known: TERM is not set");
  LoadTerminfo(type);
  capabilities_ = TerminalCapabilities::OfLoadedTerminal();
  unicode_ = LocaleIsUtf8();
  if (tcgetattr(STDIN_FILENO, &found_) != 0) {
    UnloadTerminfo();
    throw std::runtime_error("the terminal's modes cannot be read");
  }
  Take();
}

TerminalScreen::~TerminalScreen() {
  if (taken_) Leave(PagePainter(capabilities_, unicode_).Release());
  UnloadTerminfo();
}

void TerminalScreen::Take() {
  std::string farewell =
      PagePainter(capabilities_, unicode_).Release() + capabilities_.pasteOff + capabilities_.leaveScreen;
  rescue_.emplace(farewell, found_);
  SetModes(RawModes(found_));
  Write(capabilities_.enterScreen + capabilities_.readyLineDrawing + capabilities_.pasteOn);
  taken_ = true;
  Resize();
}

void TerminalScreen::Leave(std::string_view farewell) {
  if (!taken_) return;
  Write(std::string(farewell) + capabilities_.pasteOff + capabilities_.leaveScreen);
  SetModes(found_);
  rescue_.reset();
  taken_ = false;
}

void TerminalScreen::Return() { Take(); }

void TerminalScreen::Resize() {
  winsize window{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &window) == 0 && window.ws_row > 0 && window.ws_col > 0) {
    size_ = {window.ws_row, window.ws_col};
  } else {
    size_ = {TerminfoNumber("lines"), TerminfoNumber("cols")};
  }
}

void TerminalScreen::Write(std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t written = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;  // a terminal that is gone takes nothing more
    done += static_cast<size_t>(written);
  }
}

}  // namespace host
