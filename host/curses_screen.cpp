#include "host/curses_screen.h"

#include <curses.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>

#include "host/terminfo.h"
#include "host/utf8.h"

namespace host {
namespace {

// DECSCUSR styles: a blinking block for insert mode, a blinking underline as the PC's
// normal cursor.
constexpr int kBlinkingBlock = 1, kBlinkingUnderline = 3;
// Pairs for 16 × 8 colours at the most; more would go unused.
constexpr int kMostPairs = 128;

void WriteToTerminal(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t written = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;  // a terminal that is gone takes nothing more
    done += static_cast<size_t>(written);
  }
}

}  // namespace

CursesScreen::CursesScreen() {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
    throw std::runtime_error("the PC's screen needs a terminal, and standard input or output is not one");
  const char* type = std::getenv("TERM");
  if (!type || !*type) throw std::runtime_error("the terminal's type is not known: TERM is not set");
  if (std::string unfit = TerminalUnfitness(type); !unfit.empty()) throw std::runtime_error(unfit);
  screen_ = newterm(type, stdout, stdin);
  if (!screen_) throw std::runtime_error(std::string("the terminal of type \"") + type + "\" cannot be used");
  unicode_ = LocaleIsUtf8();
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  leaveok(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  if (has_colors() && start_color() == OK) {
    depth_ = DepthFor(COLORS);
    colourPairs_ = std::min(COLOR_PAIRS - 1, kMostPairs);
  }
  hasCursorStyle_ = !TerminfoString("Ss", kBlinkingBlock).empty();
}

CursesScreen::~CursesScreen() {
  Leave();
  delscreen(screen_);
}

void CursesScreen::Leave() {
  if (isendwin()) return;
  ResetCursorShape();
  curs_set(1);
  endwin();
}

void CursesScreen::Return() {
  reset_prog_mode();
  refresh();
  Resize();
}

void CursesScreen::Resize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
    resizeterm(size.ws_row, size.ws_col);
}

int CursesScreen::Rows() const { return LINES; }
int CursesScreen::Columns() const { return COLS; }

void CursesScreen::ShowCursor(bool visible, bool block) {
  if (!visible) {
    curs_set(0);
    return;
  }
  if (!hasCursorStyle_) {
    // Without a cursor style, the "very visible" cursor is the nearest to a block.
    curs_set(block ? 2 : 1);
    return;
  }
  curs_set(1);
  Shape wanted = block ? Shape::kBlock : Shape::kNormal;
  if (shape_ == wanted) return;
  WriteToTerminal(TerminfoString("Ss", block ? kBlinkingBlock : kBlinkingUnderline));
  shape_ = wanted;
}

void CursesScreen::ResetCursorShape() {
  if (shape_ == Shape::kUnknown) return;
  std::string reset = TerminfoString("Se");
  WriteToTerminal(reset.empty() ? TerminfoString("Ss", 0) : reset);
  shape_ = Shape::kUnknown;
}

}  // namespace host
