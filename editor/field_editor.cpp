/*
 * Reads one line of input in place. EditField redraws the field and cursor, waits for a key
 * through WaitForKey, and either ends on one of kEndingKeys or hands the key to a Field, which
 * keeps the cursor offset and the insert flag. The field's width never changes while editing:
 * removing shifts the tail left and pads a blank, and inserting shifts it right and drops the last
 * character. On return the text is trimmed, and length is what is left.
 */
#include "editor/field_editor.h"

#include <algorithm>

#include "console/cursor.h"
#include "console/sound.h"
#include "editor/key_poll.h"
#include "editor/status_line.h"
#include "editor/time_check.h"

namespace editor {
namespace {

struct EndingKey {
  KeyCode key;
  bool onlyOnPages;  // ends the input only while a page is edited; otherwise ignored
};

// Tab, F1 and F2 end the input only when pageMode is 1; elsewhere IsPageKey drops them before
// Field sees them.
constexpr EndingKey kEndingKeys[] = {
    {key::kEnter, false}, {key::kEsc, false}, {key::kUp, false}, {key::kDown, false}, {key::kPgUp, false},
    {key::kPgDn, false},  {key::kTab, true},  {key::kF1, true},  {key::kF2, true},
};

constexpr uint8_t kInsertCursorTaller = 4;

bool IsBlank(char c) { return c == ' ' || c == '\0'; }

class Field {
 public:
  // With digitsOnly 1, typed keys are limited to '0' to '9'; otherwise to codes 32 to 254. With
  // upperCase 1, a to z are folded to capitals.
  Field(Editor& editor, FieldText& text, int16_t digitsOnly, int16_t upperCase)
      : editor_(editor),
        text_(text),
        width_(static_cast<int16_t>(text.size())),
        lowest_(digitsOnly == 1 ? '0' : 32),
        highest_(digitsOnly == 1 ? '9' : 254),
        upperCase_(upperCase == 1) {}

  int16_t offset() const { return offset_; }
  bool insert() const { return insert_; }

  // Acts on a key that does not end the input.
  void Edit(KeyCode key) {
    switch (key) {
      case key::kIns:
        // Insert mode can be toggled only on a page; elsewhere every field stays in overtype.
        if (editor_.pageMode == 1) {
          insert_ = !insert_;
          ShowInsertMode(insert_);
        }
        break;
      case key::kBackspace:
        if (offset_ > 0) RemoveAt(--offset_);
        break;
      case key::kDel: RemoveAt(offset_); break;
      case key::kLeft:
        if (offset_ > 0) --offset_;
        break;
      case key::kRight:
        if (offset_ < width_ - 1) ++offset_;
        break;
      case key::kHome: offset_ = 0; break;
      case key::kEnd: {
        auto trimmed = static_cast<int16_t>(Trimmed(text_).size());
        // End goes to the trimmed text's length, or onto the last cell when the text fills the
        // field; e.g. width 5 with "ab   " puts the offset at 2.
        offset_ = trimmed == width_ ? static_cast<int16_t>(width_ - 1) : trimmed;
        break;
      }
      default: Type(key);
    }
  }

 private:
  void RemoveAt(int16_t at) {
    for (int16_t i = at; i < width_ - 1; ++i) text_[static_cast<size_t>(i)] = text_[static_cast<size_t>(i + 1)];
    // The freed last cell becomes a blank; at width 0 nothing is touched.
    if (at < width_) text_[static_cast<size_t>(width_ - 1)] = ' ';
  }

  void Type(KeyCode key) {
    // Extended keys are negative and so always below the range.
    if (key < lowest_ || key > highest_ || width_ == 0) {
      console::Bell();
      return;
    }
    auto c = static_cast<char>(key);
    if (upperCase_ && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    // Inserting pushes the tail right by one, and the character in the last cell is lost.
    if (insert_) {
      for (int16_t i = static_cast<int16_t>(width_ - 1); i > offset_; --i)
        text_[static_cast<size_t>(i)] = text_[static_cast<size_t>(i - 1)];
    }
    text_[static_cast<size_t>(offset_)] = c;
    // The cursor stays on the last cell once it gets there, so further typing overwrites that
    // cell.
    if (offset_ < width_ - 1) ++offset_;
  }

  Editor& editor_;
  FieldText& text_;
  int16_t width_;
  KeyCode lowest_, highest_;
  bool upperCase_;
  int16_t offset_ = 0;
  bool insert_ = false;
};

bool EndsInput(const Editor& editor, KeyCode key) {
  return std::any_of(std::begin(kEndingKeys), std::end(kEndingKeys), [&](const EndingKey& ending) {
    return ending.key == key && (!ending.onlyOnPages || editor.pageMode == 1);
  });
}

// Tab, F1 and F2 belong to the pages: elsewhere they are ignored without a sound.
bool IsPageKey(KeyCode key) { return key == key::kTab || key == key::kF1 || key == key::kF2; }

}  // namespace

std::string_view Trimmed(std::string_view text) {
  size_t from = 0, to = text.size();
  while (from < to && IsBlank(text[from])) ++from;
  while (to > from && IsBlank(text[to - 1])) --to;
  return text.substr(from, to - from);
}

void EditField(Editor& editor, FieldText& text, int16_t& length, KeyCode& endKey, int16_t digitsOnly, int16_t upperCase,
               TextAttr normalAttr, TextAttr editAttr, int16_t row, int16_t column) {
  auto width = static_cast<int16_t>(text.size());
  length = width;
  Field field(editor, text, digitsOnly, upperCase);
  // Every field starts in overtype mode, and the status line says so.
  if (editor.pageMode == 1) ShowInsertMode(false);
  bool ended = false;
  while (!ended) {
    console::WriteText(text, row, column, editAttr);
    uint8_t startLine = editor.cursorStartLine;
    // A taller cursor marks insert mode: its start line moves up four scan lines, not below 0,
    // e.g. 6 becomes 2.
    if (field.insert()) startLine = static_cast<uint8_t>(std::max(startLine - kInsertCursorTaller, 0));
    console::PlaceCursor(row, static_cast<int16_t>(column + field.offset()), startLine, editor.cursorStopLine);

    KeyCode key = WaitForKey(editor);
    if (EndsInput(editor, key)) {
      endKey = key;
      ended = true;
    } else if (!IsPageKey(key)) {
      field.Edit(key);
    }

    // On the paging hours page a time that cannot be read never leaves the field.
    if (ended && editor.currentPage == 2 && editor.pageMode == 1 && !TimeReadable(text)) {
      console::Bell();
      endKey = 0;
      ended = false;
      text.Assign("00:00");
      text.Resize(static_cast<size_t>(width));
    }
  }
  console::WriteText(text, row, column, normalAttr);
  // The trimmed view points into text itself, so it is copied out before being assigned back.
  FieldText trimmed(Trimmed(text));
  text = trimmed;
  length = static_cast<int16_t>(text.size());
}

}  // namespace editor
