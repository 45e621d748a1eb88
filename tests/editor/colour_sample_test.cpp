#include "editor/colour_sample.h"

#include <gtest/gtest.h>

#include <string>

#include "console/cursor.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "pc/sim/machine/machine.h"
#include "pc/sim/script.h"
#include "tests/support/text_page.h"

using namespace test;

namespace {

const std::string kDoubleLine = "\xCD";

std::string Repeated(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

class ColourSample : public ::testing::Test {
 protected:
  // Shows the sample over a page; `key` ends it. Gives what the screen showed while
  // the sample waited.
  Page Show(sim::Key key) {
    sim::Script script(machine);
    Page shown{};
    script.Then([&] {
      shown = machine.TextPage();
      cursorWhileShown = console::ReadCursor();
    });
    script.Tap(key);
    machine.Run([&] {
      console::Begin();
      DrawSomePage();
      pageBefore = machine.TextPage();
      editor::ShowColourSample(editor);
      keyAfter = console::ReadKeyThroughDos();
    });
    EXPECT_TRUE(script.Finished());
    return shown;
  }

  // Every cell from `first` to `last` of the row is in the attribute.
  static void ExpectAttr(const Page& page, int row, int first, int last, uint8_t attr) {
    for (int column = first; column <= last; ++column)
      EXPECT_EQ(AttrAt(page, row, column), attr) << "row " << row << ", column " << column;
  }

  // A name line to column 79: brackets and line in one colour, the name in another.
  static void ExpectNameLineAttrs(const Page& page, int row, int nameLength, uint8_t line, uint8_t name) {
    ExpectAttr(page, row, 1, 2, line);
    ExpectAttr(page, row, 3, 2 + nameLength, name);
    ExpectAttr(page, row, 3 + nameLength, 79, line);
  }

  sim::Machine machine;
  editor::Editor editor;
  Page pageBefore{};
  console::CursorState cursorWhileShown;
  KeyCode keyAfter = -1;
};

TEST_F(ColourSample, DefaultsShowTheChatScreenInTheirColours) {
  Page page = Show(sim::Key::kEsc);

  const std::string blocks = "\xDB\xDB\xDB";
  EXPECT_EQ(RowText(page, 1), Padded("        Color choices: " + Repeated(blocks + " ", 7)));
  EXPECT_EQ(RowText(page, 2), Padded("                        1   2   3   4   5   6   7"));
  EXPECT_EQ(RowText(page, 3), Padded(" Hello, Sysop here..."));
  EXPECT_EQ(RowText(page, 4), Padded(""));
  EXPECT_EQ(RowText(page, 5), Padded(" These are the current colors for chat text, lines, names and position arrow."));
  EXPECT_EQ(RowText(page, 6), Padded(" Below is the selected postiton arrow character."));
  EXPECT_EQ(RowText(page, 7), Padded(">Press any key to exit this sampling mode"));
  EXPECT_EQ(RowText(page, 12), Padded("[ Sysop ]" + Repeated(kDoubleLine, 70)));
  EXPECT_EQ(RowText(page, 13), Padded(" Remember, Sysop, that you may select from seven colors for"));
  EXPECT_EQ(RowText(page, 14), Padded(" the chat text, line, name, and position arrow colors..."));
  EXPECT_EQ(RowText(page, 15), Padded(" Below is the selected postiton arrow character."));
  EXPECT_EQ(RowText(page, 17), Padded(">Press any key to exit color sampling mode"));
  EXPECT_EQ(RowText(page, 24), Padded("[ John ]" + Repeated(kDoubleLine, 71)));
  EXPECT_EQ(RowText(page, 25), "1 (9600E) JOHN DOE - ANYTOWN, USA                     ALT-H=Help 456K 120 09:59 ");
  for (int row : {8, 9, 10, 11, 16, 18, 19, 20, 21, 22, 23}) EXPECT_EQ(RowText(page, row), Padded("")) << row;

  // The legend: each colour's blocks in its bright colour, the digits and title in grey.
  for (int colour = 1; colour <= 7; ++colour)
    ExpectAttr(page, 1, 20 + 4 * colour, 22 + 4 * colour, static_cast<uint8_t>(colour + 8));
  ExpectAttr(page, 1, 9, 22, 0x07);
  ExpectAttr(page, 2, 1, 80, 0x07);
  // Texts bright cyan (3), lines yellow (6), names bright white (7), arrows bright red (4).
  for (int row : {3, 5, 6, 13, 14, 15})
    ExpectAttr(page, row, 2, static_cast<int>(RowText(page, row).find_last_not_of(' ')) + 1, 11);
  for (int row : {7, 17}) {
    EXPECT_EQ(AttrAt(page, row, 1), 12);
    ExpectAttr(page, row, 2, static_cast<int>(RowText(page, row).find_last_not_of(' ')) + 1, 11);
  }
  ExpectNameLineAttrs(page, 12, 5, 14, 15);
  ExpectNameLineAttrs(page, 24, 4, 14, 15);
  // The host's status line: yellow on red, black on grey.
  ExpectAttr(page, 25, 1, 2, 0x4E);
  ExpectAttr(page, 25, 3, 65, 0x70);
  ExpectAttr(page, 25, 66, 69, 0x4E);
  ExpectAttr(page, 25, 70, 80, 0x70);
  // The rest was cleared in light grey on black.
  ExpectAttr(page, 4, 1, 80, 0x07);
  ExpectAttr(page, 12, 80, 80, 0x07);

  EXPECT_EQ(cursorWhileShown.row, 7);
  EXPECT_EQ(cursorWhileShown.column, 49);
  EXPECT_FALSE(cursorWhileShown.hidden);
}

TEST_F(ColourSample, ALongestSysopNameWidensItsBracketsOverTheLine) {
  const std::string name = "Abcdefghijklmnopqrstuvwxy";
  ASSERT_EQ(name.size(), 25u);
  editor.config.sysopName = std::string_view(name);
  editor.config.lineColor = 2;
  editor.config.nameColor = 5;
  Page page = Show(sim::Key::kEsc);
  EXPECT_EQ(RowText(page, 12), Padded("[ " + name + " ]" + Repeated(kDoubleLine, 50)));
  ExpectNameLineAttrs(page, 12, 25, 10, 13);
  EXPECT_EQ(RowText(page, 3), Padded(" Hello, " + name + " here..."));
  EXPECT_EQ(RowText(page, 13), Padded(" Remember, " + name + ", that you may select from seven colors for"));
}

class ColourSampleKey : public ColourSample, public ::testing::WithParamInterface<sim::Key> {};

TEST_P(ColourSampleKey, AnyKeyEndsItIsUsedUpAndThePageIsBack) {
  Show(GetParam());
  EXPECT_EQ(keyAfter, key::kNone);
  EXPECT_EQ(machine.TextPage(), pageBefore);
  EXPECT_EQ(console::CurrentColour(), 0x1F);
}

INSTANTIATE_TEST_SUITE_P(OrdinaryAndExtended, ColourSampleKey,
                         ::testing::Values(sim::Key::kF1, sim::Key::kUp, sim::Key::kEnter, sim::Key::kSpace));

TEST_F(ColourSample, OnAMonochromeSchemeTheDefaultColourIsWhiteOnBlack) {
  editor.scheme = editor::kMonochromeScheme;
  Show(sim::Key::kF2);
  EXPECT_EQ(machine.TextPage(), pageBefore);
  EXPECT_EQ(console::CurrentColour(), 0x0F);
}

}  // namespace
