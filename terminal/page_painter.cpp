#include "terminal/page_painter.h"

#include "encodings/cp437.h"
#include "terminal/terminfo.h"
#include "encodings/utf8.h"

namespace host {
namespace {

constexpr int kRows = 25, kColumns = 80;
// DECSCUSR styles: a blinking block for insert mode, a blinking underline as the PC's
// normal cursor.
constexpr int kBlinkingBlock = 1, kBlinkingUnderline = 3;

std::string Repeated(const std::string& step, int times) {
  std::string steps;
  for (int i = 0; i < times; ++i) steps += step;
  return steps;
}

// The shortest of the ways to go `count` steps: one step repeated, or the step by a
// count; empty when the terminal has neither.
std::string Steps(const std::string& step, const std::string& stepBy, int count) {
  std::string repeated = step.empty() ? "" : Repeated(step, count);
  std::string counted = Filled(stepBy, count);
  if (repeated.empty()) return counted;
  return counted.empty() || repeated.size() <= counted.size() ? repeated : counted;
}

// Whether a string is one select-graphic-rendition sequence with parameters, ESC [ 1;2 m.
bool IsRendition(std::string_view bytes) {
  return bytes.size() > 3 && bytes.starts_with("\x1b[") && bytes.back() == 'm' &&
         bytes.substr(2, bytes.size() - 3).find_first_not_of("0123456789;") == std::string_view::npos;
}

// Adds a rendition to what goes out: joined into the one before it where both are of
// that form (ESC [ 93 m and ESC [ 41 m are ESC [ 93;41 m), as such sequences may be.
void AddRendition(std::string& out, size_t since, const std::string& rendition) {
  size_t last = out.rfind("\x1b[");
  if (last != std::string::npos && last >= since && IsRendition(std::string_view(out).substr(last)) && IsRendition(rendition)) {
    out.pop_back();
    out += ';' + rendition.substr(2);
    return;
  }
  out += rendition;
}

void KeepShorter(std::optional<std::string>& best, std::optional<std::string> candidate) {
  if (candidate && (!best || candidate->size() < best->size())) best = std::move(candidate);
}

}  // namespace

PagePainter::PagePainter(const TerminalCapabilities& terminal, bool unicode)
    : terminal_(terminal), unicode_(unicode), depth_(DepthFor(terminal.colours)) {}

bool PagePainter::Fits(TerminalSize size) { return size.rows >= kRows && size.columns >= kColumns; }

void PagePainter::Invalidate() {
  shown_.reset();
  pen_.reset();
  at_.reset();
  cursorShape_ = CursorShape::kUnknown;
  tooSmallShown_ = false;
}

std::string PagePainter::Release() {
  std::string out;
  if (!terminal_.cursorStyle.empty())
    out += terminal_.resetCursorStyle.empty() ? Filled(terminal_.cursorStyle, 0) : terminal_.resetCursorStyle;
  out += terminal_.showCursor + terminal_.resetAttributes;
  Invalidate();
  return out;
}

std::string PagePainter::Paint(const TextPage& page, const CursorLook& cursor, TerminalSize size) {
  if (!Fits(size)) return tooSmallShown_ ? "" : TooSmall(size);
  tooSmallShown_ = false;
  std::string out;
  drawingWhole_ = !shown_;
  if (drawingWhole_) {
    // The terminal may show anything: clear it in its own colours and draw every cell.
    SetPen(out, Pen{});
    out += terminal_.clear;
    at_ = Place{0, 0};
    shown_ = page;
  }
  for (int cell = 0; cell < kRows * kColumns; ++cell) {
    auto at = static_cast<size_t>(cell * 2);
    if (drawingWhole_ || (*shown_)[at] != page[at] || (*shown_)[at + 1] != page[at + 1])
      DrawCell(out, {cell / kColumns, cell % kColumns}, page[at], page[at + 1], size);
  }
  drawingWhole_ = false;
  // Hidden or not, the cursor stands where the PC has it (where the terminal's own one
  // blinks on screens that cannot hide it).
  if (cursor.row < kRows && cursor.column < kColumns) MoveTo(out, {cursor.row, cursor.column});
  ShowCursor(out, cursor);
  return out;
}

PagePainter::Glyph PagePainter::GlyphOf(uint8_t character, uint8_t attribute) const {
  CellStyle style = StyleOf(attribute, depth_);
  Glyph glyph;
  glyph.pen = {style.foreground, style.background, style.bold, style.blink, style.reverse, false};
  if (depth_ == ColourDepth::kNone) glyph.pen.foreground = glyph.pen.background = -1;
  uint8_t shown = style.blank ? ' ' : character;
  if (unicode_) {
    AppendUtf8(glyph.bytes, UnicodeOf(shown));
    return glyph;
  }
  auto letter = static_cast<unsigned char>(LineDrawingOf(shown));
  if (letter && terminal_.lineDrawing[letter] && !terminal_.enterLineDrawing.empty()) {
    glyph.pen.lineDrawing = true;
    glyph.bytes = terminal_.lineDrawing[letter];
  } else {
    glyph.bytes = NearAsciiOf(shown);
  }
  return glyph;
}

void PagePainter::DrawCell(std::string& out, Place place, uint8_t character, uint8_t attribute, TerminalSize size) {
  auto at = static_cast<size_t>((place.row * kColumns + place.column) * 2);
  (*shown_)[at] = character;
  (*shown_)[at + 1] = attribute;
  bool lastColumn = place.column == size.columns - 1;
  // The last cell of the screen scrolls it on a terminal that wraps at once, unless
  // its margins can be switched off; there it stays as it is.
  bool scrolls = lastColumn && place.row == size.rows - 1 && terminal_.autoMargins && !terminal_.wrapWaits;
  if (scrolls && terminal_.marginsOff.empty()) return;
  Glyph glyph = GlyphOf(character, attribute);
  MoveTo(out, place);
  SetPen(out, glyph.pen);
  out += scrolls ? terminal_.marginsOff + glyph.bytes + terminal_.marginsOn : glyph.bytes;
  // After the last column the cursor waits to wrap, or has wrapped: terminals differ.
  at_ = lastColumn ? std::nullopt : std::optional<Place>(Place{place.row, place.column + 1});
}

void PagePainter::SetPen(std::string& out, const Pen& pen) {
  if (pen_ == pen) return;
  bool reset = !pen_ || (pen_->bold && !pen.bold) || (pen_->blink && !pen.blink) || (pen_->reverse && !pen.reverse) ||
               (pen_->foreground >= 0 && pen.foreground < 0) || (pen_->background >= 0 && pen.background < 0);
  Pen from = reset ? Pen{} : *pen_;
  if (reset) {
    out += terminal_.resetAttributes;
    // Most terminals' sgr0 also leaves the line-drawing set; where it does not say so, leave it here.
    if (!unicode_ && !terminal_.leaveLineDrawing.empty() &&
        terminal_.resetAttributes.find(terminal_.leaveLineDrawing) == std::string::npos)
      out += terminal_.leaveLineDrawing;
  }
  size_t start = out.size();
  if (pen.bold && !from.bold) AddRendition(out, start, terminal_.bold);
  if (pen.blink && !from.blink) AddRendition(out, start, terminal_.blink);
  if (pen.reverse && !from.reverse) AddRendition(out, start, terminal_.reverse);
  if (pen.foreground != from.foreground) AddRendition(out, start, Filled(terminal_.foreground, pen.foreground));
  if (pen.background != from.background) AddRendition(out, start, Filled(terminal_.background, pen.background));
  if (pen.lineDrawing != from.lineDrawing) out += pen.lineDrawing ? terminal_.enterLineDrawing : terminal_.leaveLineDrawing;
  pen_ = pen;
}

void PagePainter::MoveTo(std::string& out, Place place) {
  if (at_ == place) return;
  std::optional<std::string> best = Filled(terminal_.cursorAddress, place.row, place.column);
  if (at_) KeepShorter(best, Across(*at_, place));
  out += *best;
  at_ = place;
}

// The relative ways from one place to another: up or down, then along the row, back to
// its start first, or over the cells between written again where the pen in force is
// theirs.
std::string PagePainter::Across(Place from, Place to) const {
  std::string vertical;
  if (to.row > from.row) vertical = Steps(terminal_.down, terminal_.downBy, to.row - from.row);
  if (to.row < from.row) vertical = Steps(terminal_.up, terminal_.upBy, from.row - to.row);
  if (to.row != from.row && vertical.empty()) return Filled(terminal_.cursorAddress, to.row, to.column);

  std::optional<std::string> horizontal;
  if (to.column == from.column) horizontal = "";
  if (to.column < from.column) {
    std::string back = Steps(terminal_.left, terminal_.leftBy, from.column - to.column);
    if (!back.empty()) horizontal = back;
  }
  if (to.column > from.column) {
    std::string forward = Steps(terminal_.right, terminal_.rightBy, to.column - from.column);
    if (!forward.empty()) horizontal = forward;
    std::string rewritten = Rewritten(to.row, from.column, to.column);
    if (!rewritten.empty()) KeepShorter(horizontal, rewritten);
  }
  if (!terminal_.carriageReturn.empty()) {
    std::string fromStart = to.column == 0 ? "" : Steps(terminal_.right, terminal_.rightBy, to.column);
    if (to.column == 0 || !fromStart.empty()) KeepShorter(horizontal, terminal_.carriageReturn + fromStart);
  }
  std::string column = Filled(terminal_.columnAddress, to.column);
  if (!column.empty()) KeepShorter(horizontal, column);
  if (!horizontal) return Filled(terminal_.cursorAddress, to.row, to.column);
  return vertical + *horizontal;
}

// The cells from `from` up to `to` on a row written again as they are shown, when the
// pen in force draws them all; empty when it does not.
std::string PagePainter::Rewritten(int row, int from, int to) const {
  if (drawingWhole_ || !pen_) return "";
  std::string bytes;
  for (int column = from; column < to; ++column) {
    auto at = static_cast<size_t>((row * kColumns + column) * 2);
    Glyph glyph = GlyphOf((*shown_)[at], (*shown_)[at + 1]);
    if (glyph.pen != *pen_) return "";
    bytes += glyph.bytes;
  }
  return bytes;
}

void PagePainter::ShowCursor(std::string& out, const CursorLook& cursor) {
  CursorShape wanted = !cursor.visible ? CursorShape::kHidden : cursor.block ? CursorShape::kBlock : CursorShape::kNormal;
  if (wanted == cursorShape_) return;
  if (wanted == CursorShape::kHidden) {
    out += terminal_.hideCursor;
  } else if (terminal_.cursorStyle.empty()) {
    // Without a cursor style, the "very visible" cursor is the nearest to a block.
    bool veryVisible = wanted == CursorShape::kBlock && !terminal_.veryVisibleCursor.empty();
    out += veryVisible ? terminal_.veryVisibleCursor : terminal_.showCursor;
  } else {
    if (cursorShape_ == CursorShape::kHidden || cursorShape_ == CursorShape::kUnknown) out += terminal_.showCursor;
    out += Filled(terminal_.cursorStyle, wanted == CursorShape::kBlock ? kBlinkingBlock : kBlinkingUnderline);
  }
  cursorShape_ = wanted;
}

std::string PagePainter::TooSmall(TerminalSize size) {
  const char* times = unicode_ ? " \u00D7 " : " x ";
  std::string message = "The terminal is " + std::to_string(size.columns) + times + std::to_string(size.rows) +
                        "; the PC's screen needs " + std::to_string(kColumns) + times + std::to_string(kRows) +
                        ". Please make it larger.";
  Invalidate();
  std::string out;
  SetPen(out, Pen{});
  out += terminal_.clear + message + terminal_.hideCursor;
  cursorShape_ = CursorShape::kHidden;
  at_.reset();
  tooSmallShown_ = true;
  return out;
}

}  // namespace host
