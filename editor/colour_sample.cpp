#include "editor/colour_sample.h"

#include <algorithm>
#include <string_view>

#include "console/cursor.h"
#include "console/key_code.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "console/text.h"
#include "editor/sample_screen.h"
#include "pc/pc.h"

namespace editor {
namespace {

constexpr char kDoubleLine = static_cast<char>(205);
constexpr size_t kNameLineLength = 79;
constexpr TextAttr kGreyOnBlack = 0x07;
constexpr std::string_view kArrowBelow = "Below is the selected postiton arrow character.";

// The mock of the host's status line fills row 25.
struct StatusPiece {
  int16_t column;
  std::string_view text;
  TextAttr attr;
};
constexpr StatusPiece kStatusLine[] = {
    {1, "1 ", 0x4E},
    {3, "(9600E) JOHN DOE - ANYTOWN, USA                     ALT-H=Help ", 0x70},
    {66, "456K", 0x4E},
    {70, " 120 09:59 ", 0x70},
};

constexpr int16_t kChatColours = 7;
constexpr int16_t kLegendColumn = 24;  // the first colour's blocks; one colour every 4 columns
constexpr std::string_view kBlocks = "\xDB\xDB\xDB";

// The chat colours 1 to 7 are the bright colours on black.
TextAttr ChatAttr(int16_t colour) { return static_cast<TextAttr>(colour + 8); }

Text<160> Joined(std::string_view a, std::string_view b, std::string_view c) {
  Text<160> text(a);
  text.Append(b);
  text.Append(c);
  return text;
}

// A window's closing line with its owner's name: "[ name ]" drawn over a double line of
// 79 characters (longer only when the name needs it).
void DrawNameLine(int16_t row, std::string_view name, TextAttr lineAttr, TextAttr nameAttr) {
  Text<4 + ConfigText::kCapacity + kNameLineLength> line("[ ");
  line.Resize(line.size() + name.size());
  line.Append(" ]");
  line.Resize(std::max(line.size(), kNameLineLength), kDoubleLine);
  console::WriteText(line, row, 1, lineAttr);
  console::WriteText(name, row, 3, nameAttr);
}

void DrawLegend() {
  for (int16_t colour = 1; colour <= kChatColours; ++colour)
    console::WriteText(kBlocks, 1, static_cast<int16_t>(kLegendColumn + 4 * (colour - 1)), ChatAttr(colour));
  for (int16_t colour = 1; colour <= kChatColours; ++colour) {
    char digit = static_cast<char>('0' + colour);
    console::WriteText({&digit, 1}, 2, static_cast<int16_t>(kLegendColumn + 1 + 4 * (colour - 1)), kGreyOnBlack);
  }
  console::WriteText("Color choices:", 1, 9, kGreyOnBlack);
}

void DrawSample(const ChatConfig& config) {
  TextAttr text = ChatAttr(config.textColor), line = ChatAttr(config.lineColor);
  TextAttr name = ChatAttr(config.nameColor), arrow = ChatAttr(config.arrowColor);
  DrawNameLine(12, config.sysopName, line, name);
  DrawNameLine(24, "John", line, name);
  // The sysop's half of the chat screen.
  console::WriteText(Joined("Hello, ", config.sysopName, " here..."), 3, 2, text);
  console::WriteText("These are the current colors for chat text, lines, names and position arrow.", 5, 2, text);
  console::WriteText(kArrowBelow, 6, 2, text);
  console::WriteText("Press any key to exit this sampling mode", 7, 2, text);
  console::WriteText(config.arrowChar, 7, 1, arrow);
  console::PlaceCursor(7, 49);
  // The caller's half.
  console::WriteText(Joined("Remember, ", config.sysopName, ", that you may select from seven colors for"), 13, 2,
                     text);
  console::WriteText("the chat text, line, name, and position arrow colors...", 14, 2, text);
  console::WriteText(kArrowBelow, 15, 2, text);
  console::WriteText("Press any key to exit color sampling mode", 17, 2, text);
  console::WriteText(config.arrowChar, 17, 1, arrow);
  for (const StatusPiece& piece : kStatusLine) console::WriteText(piece.text, 25, piece.column, piece.attr);
  DrawLegend();
}

}  // namespace

void ShowColourSample(const Editor& editor) {
  SampleScreen sample(editor);
  DrawSample(editor.config);
  // The key that ends the sample is used up here, both halves of an extended one, so
  // it has no effect on the page.
  while (console::ReadKeyThroughDos() == key::kNone) pc::idle();
}

}  // namespace editor
