#include "editor/help_viewer.h"

#include <array>

#include "console/screen.h"
#include "editor/field_editor.h"
#include "pc/dos.h"

namespace editor {
namespace {

constexpr uint8_t kEndOfTopic = 219;
constexpr int16_t kFirstRow = 3, kLastRow = 22, kHeadingRows = 4, kTextColumn = 5;

struct HelpColours {
  TextAttr frame, body, prompt, hidden;
};
constexpr HelpColours kColourHelp{0x71, 0x70, 0x4E, 0x44};
constexpr HelpColours kMonochromeHelp{0x70, 0x70, 0x07, 0x00};

Text<80> Line(char first, char fill, char last) {
  Text<80> line;
  line.Append(first);
  line.Resize(75, fill);
  line.Append(last);
  return line;
}

void DrawWindow(TextAttr frame) {
  console::WriteText(Line('\xD6', '\xC4', '\xB7'), 2, 3, frame);
  Text<80> side = Line('\xBA', ' ', '\xBA');
  for (int16_t row = 3; row <= 24; ++row) console::WriteText(side, row, 3, frame);
  console::WriteText(Line('\xD3', '\xC4', '\xBD'), 24, 3, frame);
}

// Reads the topic's lines into rows 3 to 22: one length byte and that many bytes a
// line, up to twenty lines or the end byte. A read that finds nothing shows nothing.
void ShowTopic(const Editor& editor, int16_t topic, const HelpColours& colours) {
  const auto& header = editor.helpHeader;
  auto entry = static_cast<int16_t>(header[static_cast<size_t>(2 * topic)] | header[static_cast<size_t>(2 * topic + 1)] << 8);
  // An offset before the start of the file leads nowhere: the window stays blank.
  if (!dos::SeekFile(editor.helpFile, entry, dos::SeekFrom::kStart).Ok()) return;
  for (int16_t row = kFirstRow; row <= kLastRow; ++row) {
    std::array<uint8_t, 1> length{0};
    dos::ReadFile(editor.helpFile, length);
    if (length[0] == kEndOfTopic) return;
    std::array<uint8_t, 255> bytes;
    dos::Result got = dos::ReadFile(editor.helpFile, std::span(bytes).first(length[0]));
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), got.Ok() ? got.value : 0);
    console::WriteText(text, row, kTextColumn, row < kFirstRow + kHeadingRows ? colours.frame : colours.body);
  }
}

}  // namespace

void ShowHelp(Editor& editor) {
  const HelpColours& colours = editor.scheme.textAttr == 0x1F ? kColourHelp : kMonochromeHelp;
  // Held while the window is open; in the program's data rather than on its stack.
  static std::array<uint8_t, console::kPageBytes> saved;
  console::SaveScreen(saved);
  DrawWindow(colours.frame);
  switch (editor.helpStatus) {
    case kHelpReady:
      ShowTopic(editor, editor.currentPage == 1 ? editor.currentField : kPagingHoursTopic, colours);
      break;
    case kHelpNotFound: console::WriteText("PVSETUP.HLP was not found!", 4, 26, colours.frame); break;
    default: console::WriteText("Wrong version of PVSETUP.HLP!", 4, 25, colours.frame); break;
  }
  console::WriteText(" Press ESC to exit help ", 23, 28, colours.prompt);

  // A hidden one-character field on the prompt's last blank waits for Esc; what is
  // typed there stays invisible, and the page's keys do nothing meanwhile.
  editor.pageMode = 0;
  KeyCode endKey = key::kNone;
  while (endKey != key::kEsc) {
    FieldText hidden(" ");
    int16_t length = 0;
    EditField(editor, hidden, length, endKey, 0, 1, colours.hidden, colours.hidden, 23, 51);
  }
  editor.pageMode = 1;
  console::RestoreScreen(saved);
}

}  // namespace editor
