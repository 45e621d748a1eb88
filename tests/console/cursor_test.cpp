// The BIOS cursor: its place, its scan lines, and hiding it without losing its shape.
#include "console/cursor.h"

#include <gtest/gtest.h>

#include "pc/pc.h"
#include "pc/sim/machine/machine.h"

namespace {

constexpr pc::FarPtr kCursorPosition{0x40, 0x50};  // column, then row, from 0
constexpr pc::FarPtr kCursorShape{0x40, 0x60};     // stop line, then start line

TEST(Cursor, PlaceAndReadBackThroughTheBios) {
  sim::Machine machine;
  struct Case {
    int16_t row, column;
  };
  constexpr Case kCases[] = {{1, 1}, {5, 10}, {25, 80}, {12, 1}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.row << "," << c.column);
    console::PlaceCursor(c.row, c.column);
    EXPECT_EQ(pc::PeekByte(kCursorPosition), c.column - 1);
    EXPECT_EQ(pc::PeekByte(kCursorPosition.Plus(1)), c.row - 1);
    console::CursorState cursor = console::ReadCursor();
    EXPECT_EQ(cursor.row, c.row);
    EXPECT_EQ(cursor.column, c.column);
  }
}

TEST(Cursor, ShownWithItsScanLines) {
  sim::Machine machine;
  console::PlaceCursor(3, 4, 0, 7);  // a block, as for insert mode
  EXPECT_EQ(pc::PeekWord(kCursorShape), 0x0007);
  console::PlaceCursor(3, 5, 6, 7);  // a line
  EXPECT_EQ(pc::PeekWord(kCursorShape), 0x0607);
  console::CursorState cursor = console::ReadCursor();
  EXPECT_EQ(cursor.row, 3);
  EXPECT_EQ(cursor.column, 5);
  EXPECT_EQ(cursor.startLine, 6);
  EXPECT_EQ(cursor.stopLine, 7);
  EXPECT_FALSE(cursor.hidden);
}

TEST(Cursor, HiddenKeepsItsShapeForWhenItShowsAgain) {
  sim::Machine machine;
  console::PlaceCursor(10, 20, 11, 12);
  console::HideCursor();
  console::HideCursor();  // twice changes nothing more
  EXPECT_EQ(pc::PeekByte(kCursorShape.Plus(1)), 0x20 | 11);
  console::CursorState cursor = console::ReadCursor();
  EXPECT_TRUE(cursor.hidden);
  EXPECT_EQ(cursor.startLine, 11);
  EXPECT_EQ(cursor.stopLine, 12);
  EXPECT_EQ(cursor.row, 10);
  EXPECT_EQ(cursor.column, 20);

  console::PlaceCursor(cursor.row, cursor.column, cursor.startLine, cursor.stopLine);
  cursor = console::ReadCursor();
  EXPECT_FALSE(cursor.hidden);
  EXPECT_EQ(pc::PeekWord(kCursorShape), 0x0B0C);
}

TEST(Cursor, PlacingAHiddenCursorLeavesItHidden) {
  sim::Machine machine;
  console::HideCursor();
  console::PlaceCursor(2, 2);
  EXPECT_TRUE(console::ReadCursor().hidden);
}

}  // namespace
