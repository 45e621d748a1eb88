// The screen as `tmux capture-pane -e` gives it: each cell's glyph with the colours
// and attributes the terminal shows it in, so that a test can check the colours that a
// person sees. Cells drawn in the terminal's line-drawing set (shifted out with SO)
// read as the lines they show.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace test {

struct StyledCell {
  std::string glyph = " ";  // UTF-8
  int foreground = -1;      // terminal colour 0-255, -1 for the terminal's default
  int background = -1;
  bool bold = false, blink = false, reverse = false;
};

class StyledScreen {
 public:
  // The lines of capture-pane -p -e.
  explicit StyledScreen(std::string_view captured);
  // Rows and columns from 1, like the PC's; a cell past a row's end is a default blank.
  StyledCell At(int row, int column) const;
  // A row's glyphs, without trailing blanks.
  std::string Text(int row) const;

 private:
  std::vector<std::vector<StyledCell>> rows_;
};

}  // namespace test
