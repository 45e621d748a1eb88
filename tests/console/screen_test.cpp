// The text screen operations, read back from the adapter's text page.
#include "console/screen.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "console/cursor.h"
#include "pc/pc.h"
#include "pc/sim/machine/machine.h"
#include "tests/support/text_page.h"

namespace {

using test::TextAt;

using sim::Machine;

struct ScreenTest : testing::Test {
  Machine machine;
  ScreenTest() { console::Begin(); }

  // Every cell a letter of its own in an attribute of its own, to see what moved.
  void FillWithPattern() {
    for (int16_t row = 1; row <= 25; ++row)
      for (int16_t column = 1; column <= 80; ++column)
        console::WriteText(std::string(1, static_cast<char>('A' + (row + column) % 26)), row, column,
                           static_cast<TextAttr>(row * 8 + column));
  }
};

TEST_F(ScreenTest, WriteTextPutsCellsAtTheirOffsetAndLeavesTheCursor) {
  struct Case {
    int16_t row, column;
    size_t offset;
  };
  constexpr Case kCases[] = {{1, 1, 0}, {2, 3, 164}, {13, 41, 2000}, {25, 79, 3996}};
  console::PlaceCursor(7, 9);
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "row " << c.row << " column " << c.column);
    console::WriteText("Hi", c.row, c.column, 0x1F);
    auto page = machine.TextPage();
    EXPECT_EQ(page[c.offset], 'H');
    EXPECT_EQ(page[c.offset + 1], 0x1F);
    EXPECT_EQ(page[c.offset + 2], 'i');
    EXPECT_EQ(page[c.offset + 3], 0x1F);
  }
  console::CursorState cursor = console::ReadCursor();
  EXPECT_EQ(cursor.row, 7);
  EXPECT_EQ(cursor.column, 9);
}

TEST_F(ScreenTest, TextKeepsItsCodePageBytes) {
  console::WriteText("\xC9\xCD\xBB\x01", 1, 1, 0x07);
  EXPECT_EQ(TextAt(machine, 1, 1, 4), "\xC9\xCD\xBB\x01");
}

TEST_F(ScreenTest, ColourPairRule) {
  struct Case {
    int16_t foreground, background;
    TextAttr attr;
  };
  constexpr Case kCases[] = {
      {7, 0, 0x07},  {15, 1, 0x1F}, {0, 7, 0x70},  {14, 4, 0x4E},
      {16, 0, 0x80},  // 16 and up blink
      {31, 7, 0xFF}, {20, 2, 0xA4},
      {3, 9, 0x13},  // the background keeps its low three bits
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "foreground " << c.foreground << " background " << c.background);
    EXPECT_EQ(console::ColourPair(c.foreground, c.background), c.attr);
    console::SetColour(c.foreground, c.background);
    EXPECT_EQ(console::CurrentColour(), c.attr);
  }
}

TEST_F(ScreenTest, WriteInCurrentColour) {
  EXPECT_EQ(console::CurrentColour(), 0x07);  // light grey on black from the start
  console::SetColour(14, 1);
  console::WriteTextInCurrentColour("Menu", 4, 10);
  EXPECT_EQ(TextAt(machine, 4, 10, 4), "Menu");
  EXPECT_EQ(test::AttrAt(machine, 4, 10), 0x1E);
  EXPECT_EQ(test::AttrAt(machine, 4, 13), 0x1E);
  EXPECT_EQ(test::AttrAt(machine, 4, 14), 0x07);
}

TEST_F(ScreenTest, WriteInCurrentColourOnACgaWaitsForTheRetraceAndStillWrites) {
  machine.SetAdapter(3);
  console::Begin();
  console::SetColour(12, 0);
  console::WriteTextInCurrentColour("No snow", 25, 1);
  EXPECT_EQ(TextAt(machine, 25, 1, 7), "No snow");
  EXPECT_EQ(test::AttrAt(machine, 25, 7), 0x0C);
}

TEST_F(ScreenTest, ClearScreenBlanksInTheCurrentColourAndHomesTheCursor) {
  FillWithPattern();
  console::PlaceCursor(12, 40);
  console::SetColour(15, 1);
  console::ClearScreen();
  auto page = machine.TextPage();
  for (size_t cell = 0; cell < 2000; ++cell) {
    ASSERT_EQ(page[cell * 2], ' ') << "cell " << cell;
    ASSERT_EQ(page[cell * 2 + 1], 0x1F) << "cell " << cell;
  }
  console::CursorState cursor = console::ReadCursor();
  EXPECT_EQ(cursor.row, 1);
  EXPECT_EQ(cursor.column, 1);
}

TEST_F(ScreenTest, FillRectangleBlanksOnlyInside) {
  struct Case {
    TextAttr attr;
    bool keepsAttributes;
  };
  constexpr Case kCases[] = {{0x4E, false}, {console::kCharactersOnly, true}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "attribute " << int{c.attr});
    FillWithPattern();
    auto before = machine.TextPage();
    console::FillRectangle(3, 5, 6, 70, c.attr);
    auto after = machine.TextPage();
    for (int row = 1; row <= 25; ++row) {
      for (int column = 1; column <= 80; ++column) {
        size_t at = test::CellOffset(row, column);
        bool inside = row >= 3 && row <= 6 && column >= 5 && column <= 70;
        ASSERT_EQ(after[at], inside ? ' ' : before[at]) << row << "," << column;
        ASSERT_EQ(after[at + 1], inside && !c.keepsAttributes ? c.attr : before[at + 1]) << row << "," << column;
      }
    }
  }
}

TEST_F(ScreenTest, FillRectangleWritesTheAdaptersOwnMemoryNotAShadowBuffer) {
  constexpr uint16_t kShadow = 0x9E00;
  console::UseScreenSegment(kShadow);
  console::WriteText("shadow", 2, 2, 0x07);
  console::FillRectangle(2, 1, 2, 80, 0x70);
  EXPECT_EQ(pc::PeekByte({kShadow, static_cast<uint16_t>(test::CellOffset(2, 2))}), 's');
  EXPECT_EQ(pc::PeekByte({0xB800, static_cast<uint16_t>(test::CellOffset(2, 80) + 1)}), 0x70);
}

TEST_F(ScreenTest, SaveAndRestoreARectangleRowByRow) {
  FillWithPattern();
  std::array<uint8_t, 2 * 4 * 2> saved{};
  console::SaveRectangle(3, 5, 4, 8, saved);
  for (int row = 0; row < 2; ++row) {
    for (int column = 0; column < 4; ++column) {
      size_t at = static_cast<size_t>(row * 8 + column * 2);
      EXPECT_EQ(saved[at], static_cast<uint8_t>(test::TextAt(machine, 3 + row, 5 + column, 1)[0]));
      EXPECT_EQ(saved[at + 1], test::AttrAt(machine, 3 + row, 5 + column));
    }
  }
  auto before = machine.TextPage();
  console::SetColour(7, 0);
  console::ClearScreen();
  console::RestoreRectangle(3, 5, 4, 8, saved);
  auto after = machine.TextPage();
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      size_t at = test::CellOffset(row, column);
      bool inside = row >= 3 && row <= 4 && column >= 5 && column <= 8;
      ASSERT_EQ(after[at], inside ? before[at] : ' ') << row << "," << column;
      ASSERT_EQ(after[at + 1], inside ? before[at + 1] : 0x07) << row << "," << column;
    }
  }
}

TEST_F(ScreenTest, ARectangleLargerThanItsBufferTakesOnlyWholeRowsThatFit) {
  FillWithPattern();
  // Room for one row of three cells and a little more: the second row does not fit.
  std::array<uint8_t, 10> saved;
  saved.fill(0xEE);
  console::SaveRectangle(1, 1, 5, 3, saved);
  EXPECT_EQ(saved[0], static_cast<uint8_t>(test::TextAt(machine, 1, 1, 1)[0]));
  EXPECT_EQ(saved[5], test::AttrAt(machine, 1, 3));
  EXPECT_EQ(saved[6], 0xEE);

  console::RestoreRectangle(10, 1, 20, 3, std::span<const uint8_t>(saved).first(6));
  EXPECT_EQ(static_cast<uint8_t>(test::TextAt(machine, 10, 1, 1)[0]), static_cast<uint8_t>(test::TextAt(machine, 1, 1, 1)[0]));
  EXPECT_NE(static_cast<uint8_t>(test::TextAt(machine, 11, 1, 1)[0]), static_cast<uint8_t>(test::TextAt(machine, 1, 1, 1)[0]));
}

TEST_F(ScreenTest, SaveAndRestoreTheWholePage) {
  FillWithPattern();
  auto before = machine.TextPage();
  std::array<uint8_t, console::kPageBytes> saved{};
  console::SaveScreen(saved);
  EXPECT_EQ(saved, before);
  console::ClearScreen();
  console::RestoreScreen(saved);
  EXPECT_EQ(machine.TextPage(), before);
}

TEST_F(ScreenTest, WholePageFollowsTheScreenSegment) {
  constexpr uint16_t kShadow = 0x9E00;
  console::UseScreenSegment(kShadow);
  EXPECT_EQ(console::ScreenSegment(), kShadow);
  EXPECT_EQ(console::AdapterSegment(), 0xB800);
  std::array<uint8_t, console::kPageBytes> page;
  page.fill('x');
  console::RestoreScreen(page);
  EXPECT_EQ(pc::PeekByte({kShadow, 3999}), 'x');
  EXPECT_EQ(pc::PeekByte({0xB800, 0}), ' ');
  console::UseScreenSegment(0);
  EXPECT_EQ(console::ScreenSegment(), 0xB800);
}

}  // namespace
