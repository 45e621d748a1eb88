#include "editor/title_screen.h"

#include <array>
#include <string_view>

#include "console/screen.h"

namespace editor {
namespace {

constexpr int16_t kLogoColumn = 6;
constexpr size_t kLogoWidth = 68;

// The letters of PALAVER, four cells of two characters each, five rows high.
constexpr std::array<std::array<std::string_view, 5>, 7> kLetters{{
    {"XXX.", "X..X", "XXX.", "X...", "X..."},  // P
    {".XX.", "X..X", "XXXX", "X..X", "X..X"},  // A
    {"X...", "X...", "X...", "X...", "XXXX"},  // L
    {".XX.", "X..X", "XXXX", "X..X", "X..X"},  // A
    {"X..X", "X..X", "X..X", "X..X", ".XX."},  // V
    {"XXXX", "X...", "XXX.", "X...", "XXXX"},  // E
    {"XXX.", "X..X", "XXX.", "X.X.", "X..X"},  // R
}};

constexpr std::string_view kNotice = "  Palaver 2.1 chat configuration -- choose a number below, or use arrows  ";
static_assert(kNotice.size() == 74);

Text<80> Repeated(char c, size_t count) {
  Text<80> text;
  text.Resize(count, c);
  return text;
}

Text<80> Framed(char left, const Text<80>& inside, char right) {
  Text<80> line;
  line.Append(left);
  line.Append(inside);
  line.Append(right);
  return line;
}

// A row of the logo: four blanks, then the letters with one blank between them; the
// middle row is drawn in a lighter shade.
Text<80> LogoRow(size_t row) {
  char block = row == 2 ? '\xB1' : '\xB2';
  Text<80> line("    ");
  for (size_t letter = 0; letter < kLetters.size(); ++letter) {
    if (letter > 0) line.Append(' ');
    for (char cell : kLetters[letter][row]) {
      line.Append(cell == 'X' ? block : ' ');
      line.Append(cell == 'X' ? block : ' ');
    }
  }
  line.Resize(kLogoWidth);
  return line;
}

void DrawBackground(const Editor& editor) {
  if (editor.scheme.colorDisplay == 0) {
    for (int16_t row = 1; row <= 25; ++row) console::WriteText(Repeated('\xB0', 80), row, 1, 0x07);
    return;
  }
  TextAttr frame = editor.scheme.frameAttr;
  console::WriteText(Framed('\xDA', Repeated('\xC4', 78), '\xBF'), 1, 1, frame);
  for (int16_t row = 2; row <= 24; ++row) console::WriteText(Framed('\xB3', Repeated(' ', 78), '\xB3'), row, 1, frame);
  console::WriteText(Framed('\xC0', Repeated('\xC4', 78), '\xD9'), 25, 1, frame);
}

}  // namespace

void DrawTitleScreen(const Editor& editor) {
  DrawBackground(editor);
  TextAttr title = editor.scheme.titleAttr;
  console::WriteText(Framed('\xD6', Repeated('\xC4', kLogoWidth), '\xB7'), 2, kLogoColumn, title);
  Text<80> empty = Framed('\xBA', Repeated(' ', kLogoWidth), '\xBA');
  console::WriteText(empty, 3, kLogoColumn, title);
  for (size_t row = 0; row < 5; ++row)
    console::WriteText(Framed('\xBA', LogoRow(row), '\xBA'), static_cast<int16_t>(4 + row), kLogoColumn, title);
  console::WriteText(empty, 9, kLogoColumn, title);
  console::WriteText(Framed('\xD3', Repeated('\xC4', kLogoWidth), '\xBD'), 10, kLogoColumn, title);
  console::WriteText(kNotice, 23, 4, title);
}

}  // namespace editor
