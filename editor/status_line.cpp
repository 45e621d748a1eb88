#include "editor/status_line.h"

#include "console/clock.h"
#include "console/keyboard.h"
#include "console/screen.h"

namespace editor {
namespace {

constexpr int16_t kRow = 25;
constexpr int16_t kInsertColumn = 10, kNumColumn = 21, kCapsColumn = 33, kTimeColumn = 55, kDateColumn = 67;

std::string_view OnOff(bool on) { return on ? "ON " : "OFF"; }

void ShowLock(int16_t state, int16_t& shown, int16_t column) {
  if (state == shown) return;
  console::WriteTextInCurrentColour(OnOff(state != 0), kRow, column);
  shown = state;
}

}  // namespace

void RefreshStatusLine(Editor& editor) {
  StatusLineState& line = editor.statusLine;
  ShowLock(console::CapsLockState(), line.lastCaps, kCapsColumn);
  ShowLock(console::NumLockState(), line.lastNum, kNumColumn);
  console::Date today = console::Today();
  if (uint16_t day = console::DayNumber(today); day != line.lastDate) {
    console::WriteTextInCurrentColour(console::DateText(today), kRow, kDateColumn);
    line.lastDate = day;
  }
  if (uint32_t seconds = console::ClockSeconds(); seconds != line.lastTime) {
    console::WriteTextInCurrentColour(console::TimeText(seconds), kRow, kTimeColumn);
    line.lastTime = seconds;
  }
}

void ShowInsertMode(bool on) { console::WriteTextInCurrentColour(OnOff(on), kRow, kInsertColumn); }

}  // namespace editor
