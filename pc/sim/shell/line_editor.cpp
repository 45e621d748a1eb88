#include "pc/sim/shell/line_editor.h"

#include <algorithm>

#include "pc/bios.h"
#include "pc/sim/shell/shell.h"

namespace sim::command {
namespace {

constexpr int kCells = 80 * 25;

// Extended keys, by scan code.
constexpr uint8_t kF3 = 0x3D, kHome = 0x47, kUp = 0x48, kLeft = 0x4B, kRight = 0x4D, kEnd = 0x4F, kDown = 0x50,
                  kDel = 0x53;
constexpr uint8_t kBackspace = 0x08, kEnter = 0x0D, kEsc = 0x1B;

int CursorCell() {
  bios::Cursor cursor = bios::ReadCursor();
  return cursor.row * 80 + cursor.column;
}

void PlaceCursor(int cell) {
  cell = std::clamp(cell, 0, kCells - 1);
  bios::SetCursorPosition(static_cast<uint8_t>(cell / 80), static_cast<uint8_t>(cell % 80));
}

// The line as it stands on the screen: from the cell `start` on, `shown` characters
// long, with the cursor at `at`.
class EditedLine {
 public:
  EditedLine() : start_(CursorCell()) {}

  const std::string& text() const { return text_; }
  size_t at() const { return at_; }

  void MoveTo(size_t at) {
    at_ = std::min(at, text_.size());
    PlaceCursor(start_ + static_cast<int>(at_));
  }
  void Insert(char c) {
    text_.insert(at_, 1, c);
    Show(at_, at_ + 1);
  }
  void Erase(size_t at) {
    if (at >= text_.size()) return;
    text_.erase(at, 1);
    Show(at, at);
  }
  void Replace(std::string text) {
    text_ = std::move(text);
    Show(0, text_.size());
  }

 private:
  // Writes the line from `from` on over what was there, then puts the cursor at `at`.
  // A line that runs past the last row scrolls the screen, and its start with it.
  void Show(size_t from, size_t at) {
    PlaceCursor(start_ + static_cast<int>(from));
    std::string tail = text_.substr(from);
    if (shown_ > text_.size()) tail.append(shown_ - text_.size(), ' ');
    Print(tail);
    int end = start_ + static_cast<int>(std::max(shown_, text_.size()));
    int scrolled = end - CursorCell();
    if (scrolled > 0) start_ -= scrolled;
    shown_ = text_.size();
    MoveTo(at);
  }

  std::string text_;
  size_t at_ = 0;
  size_t shown_ = 0;
  int start_;
};

}  // namespace

std::string LineEditor::Read() {
  EditedLine line;
  size_t recalled = history_.size();  // the line of the history on show; its size for a new one
  // The bell rings for the first key that finds the line full, not for each one after
  // it: the bell holds the PC for half a second, so a key held down or a pasted text
  // would otherwise queue up a bell for every key and take minutes to pass.
  bool rungFull = false;
  while (true) {
    uint16_t key = ReadKey();
    auto character = static_cast<uint8_t>(key);
    uint8_t scan = static_cast<uint8_t>(key >> 8);
    bool typesIntoFullLine = character >= 0x20 && character != 0x7F && line.text().size() >= kLongest;
    if (typesIntoFullLine) {
      if (!rungFull) Print("\a");
      rungFull = true;
      continue;
    }
    rungFull = false;
    if (character == kEnter) break;
    if (character == kBackspace) {
      if (line.at() > 0) line.Erase(line.at() - 1);
    } else if (character == kEsc) {
      line.Replace({});
    } else if (character >= 0x20 && character != 0x7F) {
      line.Insert(static_cast<char>(character));
    } else if (character == 0) {
      switch (scan) {
        case kLeft: line.MoveTo(line.at() == 0 ? 0 : line.at() - 1); break;
        case kRight: line.MoveTo(line.at() + 1); break;
        case kHome: line.MoveTo(0); break;
        case kEnd: line.MoveTo(line.text().size()); break;
        case kDel: line.Erase(line.at()); break;
        case kUp:
          if (recalled > 0) line.Replace(history_[--recalled]);
          break;
        case kDown:
          if (recalled < history_.size()) line.Replace(++recalled < history_.size() ? history_[recalled] : std::string());
          break;
        case kF3:
          if (!history_.empty()) line.Replace(history_.back());
          break;
        default: break;
      }
    }
  }
  line.MoveTo(line.text().size());
  Print("\r\n");
  std::string text = line.text();
  if (!Trim(text).empty() && (history_.empty() || history_.back() != text)) {
    history_.push_back(text);
    if (history_.size() > kRemembered) history_.erase(history_.begin());
  }
  return text;
}

}  // namespace sim::command
