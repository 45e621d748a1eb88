// Draws the PC's text page on the terminal: the bytes that make the terminal show the
// page and its cursor, as few as it takes. The painter keeps what the terminal shows
// (the cells, the colours and attributes in force, where its cursor stands), so a frame
// writes only the cells that changed, sets only the attributes that differ, and moves
// the cursor the shortest way; the colours stay set from one frame to the next. A
// character typed where the cursor and the colour are right costs the character alone.
// A terminal smaller than 80 × 25 gets a plain message instead, and the page again once
// it is large enough.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "terminal/colours.h"
#include "terminal/cursor_look.h"
#include "terminal/capabilities.h"

namespace host {

using TextPage = std::array<uint8_t, 4000>;

struct TerminalSize {
  int rows = 0, columns = 0;
};

class PagePainter {
 public:
  PagePainter(const TerminalCapabilities& terminal, bool unicode);

  static bool Fits(TerminalSize size);

  // The bytes of a frame; empty when the terminal shows it already.
  std::string Paint(const TextPage& page, const CursorLook& cursor, TerminalSize size);
  // The terminal's contents and modes are not known any more (a resize, a stop): the
  // next frame draws everything.
  void Invalidate();
  // The bytes that give the terminal its own cursor and attributes back; what it shows
  // is not known after them.
  std::string Release();

 private:
  // The colours and attributes in force: ANSI colours, -1 for the terminal's own.
  struct Pen {
    int16_t foreground = -1, background = -1;
    bool bold = false, blink = false, reverse = false;
    bool lineDrawing = false;  // the terminal's line-drawing set (without Unicode)
    friend bool operator==(const Pen&, const Pen&) = default;
  };
  struct Glyph {
    Pen pen;
    std::string bytes;
  };
  struct Place {
    int row = 0, column = 0;
    friend bool operator==(const Place&, const Place&) = default;
  };
  enum class CursorShape { kUnknown, kHidden, kNormal, kBlock };

  Glyph GlyphOf(uint8_t character, uint8_t attribute) const;
  void DrawCell(std::string& out, Place place, uint8_t character, uint8_t attribute, TerminalSize size);
  void SetPen(std::string& out, const Pen& pen);
  void MoveTo(std::string& out, Place place);
  std::string Across(Place from, Place to) const;
  std::string Rewritten(int row, int from, int to) const;
  void ShowCursor(std::string& out, const CursorLook& cursor);
  std::string TooSmall(TerminalSize size);

  const TerminalCapabilities& terminal_;
  bool unicode_;
  ColourDepth depth_;
  std::optional<TextPage> shown_;  // none: the terminal's contents are not known
  bool drawingWhole_ = false;
  std::optional<Pen> pen_;     // none: not known (after sgr0 on a terminal whose sgr0 may keep the line set)
  std::optional<Place> at_;    // none: not known (after the last column, or a message)
  CursorShape cursorShape_ = CursorShape::kUnknown;
  bool tooSmallShown_ = false;
};

}  // namespace host
