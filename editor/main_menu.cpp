#include "editor/main_menu.h"

#include <array>
#include <string_view>

#include "console/screen.h"
#include "editor/framed_box.h"
#include "editor/key_poll.h"
#include "editor/title_screen.h"

namespace editor {
namespace {

constexpr std::array<std::string_view, 3> kItems = {
    " (1) Edit Palaver configuration parameters. ",
    " (2) Edit Palaver paging time parameters.   ",
    " (3) End Palaver configuration session.     ",
};
constexpr std::string_view kHint = " Select number or use arrows \x18\x19 ";
constexpr int16_t kItemColumn = 20, kHintRow = 18, kHintColumn = 26;

void WriteItem(int16_t item, TextAttr attr) {
  console::WriteText(kItems[static_cast<size_t>(item - 1)], static_cast<int16_t>(13 + item), kItemColumn, attr);
}

void DrawMenu(Editor& editor) {
  const ColourScheme& scheme = editor.scheme;
  // Sized from its contents: the longest item is 44 wide, three items and the hint.
  FramedBox box;
  box.top = 13;
  box.left = 18;
  box.bottom = box.top + 3 + 2;
  box.right = box.left + 44 + 3;
  box.foreground = scheme.boxForeground;
  box.background = scheme.boxBackground;
  box.explode = -1;
  box.shadow = scheme.boxShadow;
  box.titleColour = scheme.boxTitleColour;
  DrawFramedBox(box);
  for (int16_t item = 1; item <= 3; ++item) WriteItem(item, scheme.menuAttr);
  console::WriteText(kHint, kHintRow, kHintColumn, scheme.menuAttr);
  editor.menuChoice = 1;
  WriteItem(1, scheme.titleAttr);
}

}  // namespace

void MoveHighlight(const Editor& editor, int16_t previous) {
  WriteItem(previous, editor.scheme.menuAttr);
  WriteItem(editor.menuChoice, editor.scheme.titleAttr);
}

int16_t ShowMainMenu(Editor& editor) {
  editor.pageMode = 0;
  if (editor.skipTitle != 1) DrawTitleScreen(editor);
  DrawMenu(editor);
  while (true) {
    KeyCode key = WaitForKey(editor);
    int16_t previous = editor.menuChoice;
    switch (key) {
      case key::kEsc: return kEndChoice;
      case key::kEnter:
        WriteItem(editor.menuChoice, editor.scheme.menuAttr);
        return editor.menuChoice;
      case '1':
      case '2':
      case '3':
        WriteItem(editor.menuChoice, editor.scheme.menuAttr);
        editor.menuChoice = static_cast<int16_t>(key - '0');
        return editor.menuChoice;
      case key::kDown:
        editor.menuChoice = static_cast<int16_t>(editor.menuChoice % 3 + 1);
        MoveHighlight(editor, previous);
        break;
      case key::kUp:
        editor.menuChoice = static_cast<int16_t>((editor.menuChoice + 1) % 3 + 1);
        MoveHighlight(editor, previous);
        break;
      default: break;  // other keys do nothing here
    }
  }
}

}  // namespace editor
