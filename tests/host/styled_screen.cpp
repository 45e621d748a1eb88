#include "tests/host/styled_screen.h"

#include <cstdlib>

#include "encodings/utf8.h"

namespace test {
namespace {

// Applies one SGR sequence's parameters (the text between ESC [ and m).
void ApplySgr(std::string_view parameters, StyledCell& style) {
  std::vector<int> numbers;
  size_t start = 0;
  while (start <= parameters.size()) {
    size_t end = parameters.find(';', start);
    if (end == std::string_view::npos) end = parameters.size();
    numbers.push_back(std::atoi(std::string(parameters.substr(start, end - start)).c_str()));
    start = end + 1;
  }
  for (size_t i = 0; i < numbers.size(); ++i) {
    int n = numbers[i];
    switch (n) {
      case 0: style = StyledCell{}; break;
      case 1: case 22: style.bold = n == 1; break;
      case 5: case 25: style.blink = n == 5; break;
      case 7: case 27: style.reverse = n == 7; break;
      case 39: style.foreground = -1; break;
      case 49: style.background = -1; break;
      case 38: case 48:  // 38;5;n and 48;5;n: one of 256 colours
        if (i + 2 < numbers.size() && numbers[i + 1] == 5) (n == 38 ? style.foreground : style.background) = numbers[i + 2];
        i += 2;
        break;
      default:
        if (n >= 30 && n <= 37) style.foreground = n - 30;
        if (n >= 90 && n <= 97) style.foreground = n - 90 + 8;
        if (n >= 40 && n <= 47) style.background = n - 40;
        if (n >= 100 && n <= 107) style.background = n - 100 + 8;
    }
  }
}

// The VT100 line-drawing set, by the letter that stands for each glyph.
std::string LineDrawing(char letter) {
  static const std::string kLetters = "jklmnqtuvwxah0`~fg-.,+yz{}";
  static const char* kGlyphs[] = {"┘", "┐", "┌", "└", "┼", "─", "├", "┤", "┴", "┬", "│", "▒", "░", "█",
                                  "◆", "·", "°", "±", "↑", "↓", "←", "→", "≤", "≥", "π", "£"};
  size_t at = kLetters.find(letter);
  return at == std::string::npos ? std::string(1, letter) : kGlyphs[at];
}

}  // namespace

StyledScreen::StyledScreen(std::string_view captured) {
  StyledCell style;
  bool lineDrawing = false;
  rows_.emplace_back();
  for (size_t at = 0; at < captured.size();) {
    if (captured[at] == '\n') {
      rows_.emplace_back();
      ++at;
    } else if (captured[at] == '\x0e' || captured[at] == '\x0f') {
      lineDrawing = captured[at] == '\x0e';
      ++at;
    } else if (captured.substr(at, 2) == "\x1b[") {
      size_t end = captured.find('m', at);
      if (end == std::string_view::npos) break;
      ApplySgr(captured.substr(at + 2, end - at - 2), style);
      at = end + 1;
    } else {
      size_t length = std::max<size_t>(host::DecodeUtf8(captured.substr(at)).length, 1);
      StyledCell cell = style;
      cell.glyph = lineDrawing && length == 1 ? LineDrawing(captured[at]) : std::string(captured.substr(at, length));
      rows_.back().push_back(cell);
      at += length;
    }
  }
}

StyledCell StyledScreen::At(int row, int column) const {
  if (row < 1 || row > static_cast<int>(rows_.size())) return {};
  const auto& cells = rows_[static_cast<size_t>(row - 1)];
  if (column < 1 || column > static_cast<int>(cells.size())) return {};
  return cells[static_cast<size_t>(column - 1)];
}

std::string StyledScreen::Text(int row) const {
  std::string text;
  if (row < 1 || row > static_cast<int>(rows_.size())) return text;
  for (const StyledCell& cell : rows_[static_cast<size_t>(row - 1)]) text += cell.glyph;
  return text.erase(text.find_last_not_of(' ') + 1);
}

}  // namespace test
