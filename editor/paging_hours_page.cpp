#include "editor/paging_hours_page.h"

#include <array>
#include <string_view>

#include "console/screen.h"
#include "editor/field_editor.h"
#include "editor/help_viewer.h"

namespace editor {
namespace {

constexpr int16_t kCells = 42;
constexpr int16_t kCellsPerPeriod = 14;
constexpr std::array<std::string_view, 7> kDayLabels = {"Monday ---", "Tuesday --", "Wednesday ", "Thursday -",
                                                        "Friday ---", "Saturday -", "Sunday ---"};
constexpr std::array<int16_t, 3> kStartColumns = {24, 46, 68};
constexpr int16_t kStopOffset = 6;

// Cells run down the first period's column (Monday start, Monday stop, Tuesday
// start, ...), then down the second and the third.
struct Cell {
  int16_t day, period;
  bool start;

  static Cell Numbered(int16_t n) {
    auto inPeriod = static_cast<int16_t>((n - 1) % kCellsPerPeriod);
    return {static_cast<int16_t>(inPeriod / 2 + 1), static_cast<int16_t>((n - 1) / kCellsPerPeriod + 1), inPeriod % 2 == 0};
  }
  int16_t Row() const { return static_cast<int16_t>(3 + 2 * day); }
  int16_t Column() const {
    return static_cast<int16_t>(kStartColumns[static_cast<size_t>(period - 1)] + (start ? 0 : kStopOffset));
  }
  ConfigText& Time(ChatConfig& config) const {
    int16_t slot = PagingSlot(day, period);
    return start ? config.pagingStart(slot) : config.pagingStop(slot);
  }
};

void Draw(Editor& editor) {
  editor.currentPage = 2;
  editor.pageMode = 1;
  ClearPageInterior(editor);
  for (int16_t column : kStartColumns) console::WriteText("Start Stop ", 3, column, editor.scheme.headingAttr);
  // Each row is joined from the stored texts, so a time that is not five characters
  // long shifts the rest of its row.
  static constexpr std::array<std::string_view, 3> kPeriods = {"- Period 1 ", "\xB3 Period 2 ", "\xB3 Period 3 "};
  static constexpr std::array<int16_t, 3> kPeriodColumns = {3, 35, 57};
  for (int16_t day = 1; day <= 7; ++day) {
    for (int16_t period = 1; period <= 3; ++period) {
      Text<180> piece(period == 1 ? kDayLabels[static_cast<size_t>(day - 1)] : "");
      piece.Append(kPeriods[static_cast<size_t>(period - 1)]);
      int16_t slot = PagingSlot(day, period);
      piece.Append(editor.config.pagingStart(slot));
      piece.Append(" ");
      piece.Append(editor.config.pagingStop(slot));
      console::WriteTextInCurrentColour(piece, static_cast<int16_t>(3 + 2 * day), kPeriodColumns[static_cast<size_t>(period - 1)]);
    }
  }
  console::WriteText("(F1=Help, ESC when finished, PgUp for more)", 20, 19, editor.scheme.highlightAttr);
  editor.currentField = 1;
}

}  // namespace

Text<80> RightAlign5(std::string_view time) {
  Text<80> text;
  if (time.size() < 5) text.Resize(5 - time.size());
  text.Append(time);
  return text;
}

PageExit EditPagingHours(Editor& editor) {
  Draw(editor);
  while (true) {
    Cell cell = Cell::Numbered(editor.currentField);
    FieldText text = RightAlign5(cell.Time(editor.config));
    int16_t length = 0;
    KeyCode endKey = key::kNone;
    EditField(editor, text, length, endKey, 0, 0, editor.scheme.textAttr, editor.scheme.highlightAttr, cell.Row(),
              cell.Column());
    if (length > 0) cell.Time(editor.config) = ConfigText(text);

    int16_t& n = editor.currentField;
    switch (endKey) {
      case key::kUp: n = n == 1 ? kCells : static_cast<int16_t>(n - 1); break;
      case key::kDown:
      case key::kEnter: n = n == kCells ? 1 : static_cast<int16_t>(n + 1); break;
      case key::kTab: n = n <= 2 * kCellsPerPeriod ? static_cast<int16_t>(n + kCellsPerPeriod) : static_cast<int16_t>(n - 2 * kCellsPerPeriod); break;
      case key::kEsc: return PageExit::kLeave;
      case key::kF1: ShowHelp(editor); break;
      case key::kPgUp: return PageExit::kOtherPage;
      default: break;  // PgDn and F2 open the same cell again
    }
  }
}

}  // namespace editor
