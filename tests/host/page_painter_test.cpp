// What the painter sends a terminal (xterm's terminfo entry) for a frame: what changed
// and no more, in the colours already set where they are right.
#include "terminal/page_painter.h"

#include <gtest/gtest.h>

#include <string>

#include "terminal/terminfo.h"

namespace host {
namespace {

constexpr TerminalSize kExact{25, 80};
constexpr uint8_t kField = 0x4E, kText = 0x1F;

class PagePainterTest : public testing::Test {
 protected:
  void SetUp() override {
    LoadTerminfo("xterm-256color");
    terminal_ = TerminalCapabilities::OfLoadedTerminal();
    UnloadTerminfo();
    page_.fill(0);
    for (size_t cell = 0; cell < 2000; ++cell) page_[cell * 2 + 1] = kText;
    for (int column = 10; column < 15; ++column) Put(5, column, '1', kField);
  }

  void Put(int row, int column, char character, uint8_t attribute) {
    auto at = static_cast<size_t>((row * 80 + column) * 2);
    page_[at] = static_cast<uint8_t>(character);
    page_[at + 1] = attribute;
  }

  TerminalCapabilities terminal_;
  TextPage page_;
};

CursorLook At(int row, int column) { return {true, row, column, false}; }

TEST_F(PagePainterTest, ACharacterTypedWhereCursorAndColourAreRightIsTheCharacterAlone) {
  PagePainter painter(terminal_, true);
  ASSERT_FALSE(painter.Paint(page_, At(5, 10), kExact).empty());
  Put(5, 10, '2', kField);  // the first one sets the field's colour
  EXPECT_EQ(painter.Paint(page_, At(5, 11), kExact), "\x1b[93;41m2");
  Put(5, 11, '3', kField);
  EXPECT_EQ(painter.Paint(page_, At(5, 12), kExact), "3") << "the cursor moves on as the terminal's does";
  Put(5, 12, '4', kField);
  EXPECT_EQ(painter.Paint(page_, At(5, 12), kExact), "4\b") << "the cursor stays at the field's end";
  EXPECT_EQ(painter.Paint(page_, At(5, 12), kExact), "") << "nothing changed";
}

TEST_F(PagePainterTest, ColoursAreSetOnlyWhereTheyDifferAndJoinedInOneSequence) {
  PagePainter painter(terminal_, true);
  painter.Paint(page_, At(5, 10), kExact);
  Put(24, 70, '9', 0x2E);  // yellow on green
  Put(24, 71, '9', 0x2E);
  std::string bytes = painter.Paint(page_, At(5, 10), kExact);
  EXPECT_EQ(bytes, "\x1b[25;71H\x1b[93;42m99\x1b[6;11H") << testing::PrintToString(bytes);
  Put(24, 72, '8', 0x2E);
  bytes = painter.Paint(page_, At(5, 10), kExact);
  EXPECT_EQ(bytes, "\x1b[25;73H8\x1b[6;11H") << "the colours are still set: " << testing::PrintToString(bytes);
}

TEST_F(PagePainterTest, CellsBetweenInTheSameColourAreWrittenAgainRatherThanSkipped) {
  PagePainter painter(terminal_, true);
  painter.Paint(page_, At(5, 10), kExact);
  Put(5, 10, 'a', kField);
  Put(5, 13, 'b', kField);
  EXPECT_EQ(painter.Paint(page_, At(5, 14), kExact), "\x1b[93;41ma11b") << "two cells again are shorter than a move";
}

TEST_F(PagePainterTest, ATerminalTooSmallGetsTheMessageOnceAndThePageWholeAfter) {
  PagePainter painter(terminal_, true);
  painter.Paint(page_, At(5, 10), kExact);
  std::string message = painter.Paint(page_, At(5, 10), {20, 70});
  EXPECT_NE(message.find("The terminal is 70 × 20; the PC's screen needs 80 × 25. Please make it larger."), std::string::npos);
  EXPECT_EQ(painter.Paint(page_, At(5, 10), {20, 70}), "");
  std::string whole = painter.Paint(page_, At(5, 10), kExact);
  EXPECT_NE(whole.find(terminal_.clear), std::string::npos);
  EXPECT_NE(whole.find("11111"), std::string::npos);
}

TEST_F(PagePainterTest, TheLastCellIsLeftAloneWhereWritingItWouldScroll) {
  terminal_.wrapWaits = false;
  terminal_.marginsOff.clear();
  PagePainter painter(terminal_, true);
  Put(24, 79, 'Z', kText);
  Put(24, 78, 'Y', kText);
  std::string bytes = painter.Paint(page_, At(0, 0), kExact);
  EXPECT_NE(bytes.find('Y'), std::string::npos);
  EXPECT_EQ(bytes.find('Z'), std::string::npos);
  // One column more, and it is not the last cell of the terminal.
  PagePainter wider(terminal_, true);
  EXPECT_NE(wider.Paint(page_, At(0, 0), {25, 81}).find('Z'), std::string::npos);
}

TEST_F(PagePainterTest, WithoutUnicodeLinesComeFromTheTerminalsOwnSet) {
  PagePainter painter(terminal_, false);
  Put(0, 0, '\xC9', kText);  // ╔
  Put(0, 1, '\xCD', kText);  // ═
  Put(0, 2, 'e', kText);
  Put(0, 3, '\x82', kText);  // é
  std::string bytes = painter.Paint(page_, At(0, 0), kExact);
  EXPECT_NE(bytes.find(terminal_.enterLineDrawing + "lq" + terminal_.leaveLineDrawing + "ee"), std::string::npos)
      << testing::PrintToString(bytes);
}

}  // namespace
}  // namespace host
