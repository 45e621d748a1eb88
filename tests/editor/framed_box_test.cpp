#include "editor/framed_box.h"

#include <gtest/gtest.h>

#include "console/screen.h"
#include "pc/sim/machine/machine.h"
#include "tests/support/text_page.h"

namespace {

using editor::DrawFramedBox;
using editor::FramedBox;
using test::AttrAt;
using test::TextAt;

// The interiors an exploding box is drawn with, in order, found from the top-left
// and bottom-right corners written into the text page.
struct Interior {
  int top, left, bottom, right;
  friend bool operator==(const Interior&, const Interior&) = default;
};

std::vector<Interior> ExplodingDrawings(sim::Machine& machine, FramedBox box) {
  std::vector<Interior> drawings;
  constexpr uint32_t kPage = 0xB8000;
  machine.memory().Watch(kPage, kPage + 4000, [&](uint32_t linear, uint8_t value) {
    uint32_t cell = (linear - kPage) / 2;
    int row = static_cast<int>(cell / 80) + 1, column = static_cast<int>(cell % 80) + 1;
    if ((linear - kPage) % 2 != 0) return;
    if (value == 0xD6) drawings.push_back({row + 1, column + 1, 0, 0});
    if (value == 0xBD) {
      drawings.back().bottom = row - 1;
      drawings.back().right = column - 1;
    }
  });
  box.explode = -1;
  DrawFramedBox(box);
  machine.memory().Watch(0, 0, nullptr);
  return drawings;
}

class FramedBoxTest : public ::testing::Test {
 protected:
  sim::Machine machine;
  void SetUp() override { console::Begin(); }
};

TEST_F(FramedBoxTest, DrawnAtOnceWithFrameInteriorAndShadow) {
  FramedBox box{.top = 5, .left = 10, .bottom = 6, .right = 14, .foreground = 1, .background = 7, .explode = 0, .shadow = 1};
  DrawFramedBox(box);
  EXPECT_EQ(TextAt(machine, 4, 9, 7), "\xD6\xC4\xC4\xC4\xC4\xC4\xB7");
  EXPECT_EQ(TextAt(machine, 5, 9, 7), "\xBA     \xBA");
  EXPECT_EQ(TextAt(machine, 6, 9, 7), "\xBA     \xBA");
  EXPECT_EQ(TextAt(machine, 7, 9, 7), "\xD3\xC4\xC4\xC4\xC4\xC4\xBD");
  EXPECT_EQ(AttrAt(machine, 4, 9), 0x71);
  EXPECT_EQ(AttrAt(machine, 5, 12), 0x71);
  // The shadow: two columns to the left from the top row down to the bottom border,
  // then a row below it from there n + 2 wide.
  for (int row = 5; row <= 7; ++row) EXPECT_EQ(TextAt(machine, row, 7, 2), "\xB0\xB0") << row;
  EXPECT_EQ(TextAt(machine, 8, 7, 7), std::string(7, '\xB0'));
  EXPECT_EQ(AttrAt(machine, 8, 7), 0x01);
  EXPECT_EQ(TextAt(machine, 8, 14, 1), " ");
  EXPECT_EQ(box.shadow, 0);
  EXPECT_EQ(box.explode, 0);
}

TEST_F(FramedBoxTest, ShadowAttributes) {
  struct Case {
    int16_t shadow;
    uint8_t attr;
  };
  for (Case c : {Case{-1, 0x00}, Case{-2, 0x08}, Case{0x4E, 0x4E}}) {
    FramedBox box{.top = 5, .left = 10, .bottom = 5, .right = 12, .shadow = c.shadow};
    DrawFramedBox(box);
    EXPECT_EQ(TextAt(machine, 7, 7, 1), "\xB0") << c.shadow;
    EXPECT_EQ(AttrAt(machine, 7, 7), c.attr) << c.shadow;
  }
  machine.SetAdapter(7);  // a clean page
  FramedBox none{.top = 5, .left = 10, .bottom = 5, .right = 12, .shadow = 0};
  DrawFramedBox(none);
  EXPECT_EQ(TextAt(machine, 7, 7, 1), " ");
}

TEST_F(FramedBoxTest, TitleShownOnlyWhenItFitsInWidthLessThree) {
  // Interior 10 wide: a title of 7 shows, bracketed from the second character on;
  // one of 8 does not show at all.
  FramedBox fits{.top = 3, .left = 11, .bottom = 3, .right = 20, .titleColour = -1, .title = Text<78>("SEVEN.7")};
  DrawFramedBox(fits);
  EXPECT_EQ(TextAt(machine, 2, 10, 12), "\xD6[SEVEN.7]\xC4\xB7");
  EXPECT_TRUE(fits.title.empty());

  FramedBox tooLong{.top = 6, .left = 11, .bottom = 6, .right = 20, .titleColour = -1, .title = Text<78>("EIGHT..8")};
  DrawFramedBox(tooLong);
  EXPECT_EQ(TextAt(machine, 5, 10, 12), "\xD6" + std::string(10, '\xC4') + "\xB7");
}

TEST_F(FramedBoxTest, TitleInItsOwnColour) {
  FramedBox box{.top = 3, .left = 11, .bottom = 3, .right = 20, .foreground = 1, .background = 7, .titleColour = 4,
                .title = Text<78>("MENU")};
  DrawFramedBox(box);
  EXPECT_EQ(AttrAt(machine, 2, 11), 0x71);  // the bracket keeps the frame's colour
  EXPECT_EQ(AttrAt(machine, 2, 12), 0x74);
  EXPECT_EQ(AttrAt(machine, 2, 15), 0x74);
  EXPECT_EQ(AttrAt(machine, 2, 16), 0x71);
}

TEST_F(FramedBoxTest, ExplodesFromTheCentreThreeColumnsAndOneRowAStep) {
  std::vector<Interior> drawings = ExplodingDrawings(machine, {.top = 5, .left = 20, .bottom = 9, .right = 60});
  std::vector<Interior> expected = {{6, 37, 8, 43}, {5, 34, 9, 46}, {5, 31, 9, 49}, {5, 28, 9, 52},
                                    {5, 25, 9, 55}, {5, 22, 9, 58}, {5, 20, 9, 60}};
  EXPECT_EQ(drawings, expected);
}

TEST_F(FramedBoxTest, EvenWidthGrowsFromAnEmptyCentre) {
  std::vector<Interior> drawings = ExplodingDrawings(machine, {.top = 5, .left = 10, .bottom = 9, .right = 69});
  ASSERT_EQ(drawings.size(), 10u);
  EXPECT_EQ(drawings.front(), (Interior{6, 37, 8, 42}));
  EXPECT_EQ(drawings.back(), (Interior{5, 10, 9, 69}));
}

TEST_F(FramedBoxTest, SingleCellAndUpsideDownBoxesEnd) {
  EXPECT_EQ(ExplodingDrawings(machine, {.top = 5, .left = 10, .bottom = 5, .right = 10}).size(), 1u);
  EXPECT_LE(ExplodingDrawings(machine, {.top = 9, .left = 40, .bottom = 5, .right = 20}).size(), 1u);
}

TEST_F(FramedBoxTest, HidesTheCursor) {
  FramedBox box{.top = 3, .left = 11, .bottom = 3, .right = 20};
  DrawFramedBox(box);
  EXPECT_TRUE(machine.memory().Byte({0x40, 0x61}) & 0x20);
}

}  // namespace
