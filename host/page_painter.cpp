#include "host/page_painter.h"

#include <curses.h>

#include <string>

#include "host/colours.h"
#include "host/cp437.h"

namespace host {
namespace {

constexpr int kRows = 25, kColumns = 80;

}  // namespace

void PagePainter::Paint(const TextPage& page, const CursorLook& cursor) {
  if (screen_.Rows() < kRows || screen_.Columns() < kColumns) {
    if (!tooSmallShown_) ShowTooSmall();
    return;
  }
  bool whole = !shown_;
  if (!whole && *shown_ == page && cursorShown_ == cursor) return;
  if (whole) {
    erase();
    clearok(curscr, TRUE);  // the terminal may show anything: send every cell
  }
  if (!DrawCells(page, whole)) {
    // More colours on the way than the terminal has pairs: start them again with only
    // the colours of this page.
    pairs_.Clear();
    DrawCells(page, true);
  }
  shown_ = page;
  tooSmallShown_ = false;
  // Hidden or not, the cursor stands where the PC has it (where the terminal's own one
  // blinks on screens that cannot hide it).
  if (cursor.row < kRows && cursor.column < kColumns) move(cursor.row, cursor.column);
  refresh();
  screen_.ShowCursor(cursor.visible, cursor.block);
  cursorShown_ = cursor;
}

bool PagePainter::DrawCells(const TextPage& page, bool whole) {
  bool pairsLasted = true;
  for (int cell = 0; cell < kRows * kColumns; ++cell) {
    auto at = static_cast<size_t>(cell * 2);
    if (!whole && (*shown_)[at] == page[at] && (*shown_)[at + 1] == page[at + 1]) continue;
    pairsLasted = DrawCell(cell / kColumns, cell % kColumns, page[at], page[at + 1]) && pairsLasted;
  }
  return pairsLasted;
}

bool PagePainter::DrawCell(int row, int column, uint8_t character, uint8_t attribute) {
  CellStyle style = StyleOf(attribute, screen_.depth());
  attr_t attributes = A_NORMAL;
  if (style.bold) attributes |= A_BOLD;
  if (style.blink) attributes |= A_BLINK;
  if (style.reverse) attributes |= A_REVERSE;
  short pair = 0;
  bool pairFound = true;
  if (screen_.depth() != ColourDepth::kNone) {
    if (auto found = pairs_.Of(style.foreground, style.background)) {
      if (found->fresh) init_pair(found->number, style.foreground, style.background);
      pair = found->number;
    } else {
      pairFound = false;
    }
  }
  uint8_t shown = style.blank ? ' ' : character;
  if (screen_.unicode()) {
    wchar_t text[2] = {static_cast<wchar_t>(UnicodeOf(shown)), 0};
    cchar_t glyph;
    setcchar(&glyph, text, attributes, pair, nullptr);
    mvadd_wch(row, column, &glyph);
  } else {
    char letter = LineDrawingOf(shown);
    chtype glyph = letter ? NCURSES_ACS(letter) : static_cast<chtype>(static_cast<unsigned char>(NearAsciiOf(shown)));
    mvaddch(row, column, glyph | attributes | COLOR_PAIR(pair));
  }
  return pairFound;
}

void PagePainter::ShowTooSmall() {
  const char* times = screen_.unicode() ? " \u00D7 " : " x ";
  std::string message = "The terminal is " + std::to_string(screen_.Columns()) + times + std::to_string(screen_.Rows()) +
                        "; the PC's screen needs " + std::to_string(kColumns) + times + std::to_string(kRows) +
                        ". Please make it larger.";
  erase();
  mvaddstr(0, 0, message.c_str());
  refresh();
  curs_set(0);
  tooSmallShown_ = true;
  shown_.reset();
}

}  // namespace host
